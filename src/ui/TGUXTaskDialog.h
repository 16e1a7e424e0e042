#pragma once

#include "ui/TGUXDialogRequest.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QToolButton;

// The Qt task dialog that the dialog service shows: icon and heading, the
// message, an optional expandable text, radio buttons, the check box
// "Nicht erneut nachfragen" and the custom and common buttons. Pressing a
// button closes it with that button's id.
class TGUXTaskDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGUXTaskDialog(const TGUXDialogRequest& request, QWidget* parent = nullptr);

    TGUXDialogAnswer answer() const;
    QAbstractButton* button(int id) const { return m_buttons.value(id); }
    QAbstractButton* radioButton(int index) const;
    QCheckBox* verificationBox() const { return m_verification; }
    QLabel* contentLabel() const { return m_content; }
    QLabel* expandedLabel() const { return m_expanded; }
    QToolButton* expandButton() const { return m_expandButton; }

public slots:
    void reject() override;

private:
    QWidget* buildMessageArea();
    QWidget* buildFooter();
    void addButton(class QHBoxLayout* layout, int id);
    void pressButton(int id);
    void toggleExpanded();

    TGUXDialogRequest m_request;
    int m_pressed = 0;
    QMap<int, QAbstractButton*> m_buttons;
    QButtonGroup* m_radios = nullptr;
    QCheckBox* m_verification = nullptr;
    QLabel* m_content = nullptr;
    QLabel* m_expanded = nullptr;
    QToolButton* m_expandButton = nullptr;
};
