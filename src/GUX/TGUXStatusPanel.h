#pragma once

#include <QLabel>

// A field of the status bar: it asks for its own width, gives up room when
// the window is narrower, but never below the width of its text (a value
// without bound is shown through TGUXElidedText, which sets a width of its own).
class TGUXStatusPanel : public QLabel {
public:
    TGUXStatusPanel(int preferredWidth, QWidget* parent);

    QSize sizeHint() const override;

private:
    int m_preferredWidth;
};
