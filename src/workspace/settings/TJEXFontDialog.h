#pragma once

#include "GUX/GUXColor.h"

#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

// Font name, size and colour in one dialog, like the system font dialog the
// rich-text default font is chosen with.
class TJEXFontDialog : public QDialog {
    Q_OBJECT

public:
    explicit TJEXFontDialog(QWidget* parent = nullptr);

    QFont Font() const;
    void setFont(const QFont& font);
    TColor Color() const { return FColor; }
    void setColor(TColor color);
    void setVisible(bool visible) override;

private:
    void ChooseColor();
    void BuildFontList();

    QFont FFont;
    QFontDialog* FFonts = nullptr;
    QPushButton* FColorButton;
    TColor FColor = clWindowText;
};
