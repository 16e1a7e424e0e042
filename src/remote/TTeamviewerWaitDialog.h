#pragma once

#include <QDialog>

class QLabel;
class TGUXButton;
class TJEXTeamviewer;

// Shown while a call of the remote-support web service takes longer than a
// moment: says what the program waits for and offers "Abbrechen". Modal, so
// the rest of the program takes no input meanwhile; Esc cancels as well.
class TTeamviewerWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTeamviewerWaitDialog(QWidget* owner);

    // Shows itself while the client's calls wait and cancels them on request.
    void attach(TJEXTeamviewer& client);

    TGUXButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_text = nullptr;
    bool m_cursorSet = false;
};
