#pragma once

#include "GUX/TGUXComboBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "signin/IJEXInterface.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TGUXDialog;
class TGUXToolbutton;
class TJEXClients;

// The sign-in dialog: choose a client, type user name and password, sign in.
// Every attempt reconnects (SetConnect, Connect, DBDeprecated, Login).
//
// Modal results: 1 signed in; 2 not signed in (Schließen, Esc, close box,
// a deprecated database, a client that cannot be selected). After 2,
// TerminateRequested() tells main to end the program (the event loop is not
// running yet, so quitting the application here would do nothing).
class TfrmLogin : public QDialog, public IJEXInterface {
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // dialog: the program's dialog service (of its UI context).
    TfrmLogin(TJEXClients& clients, TGUXDialog& dialog, QWidget* parent = nullptr);

    QString ClientName() const { return FsClientName; }
    bool ChooseClient() const { return FChooseClient; }
    void setChooseClient(bool value);
    QString LoginPlace() const { return {}; }

    // True once the user closed the dialog or the database is deprecated:
    // the caller skips further sign-in and ends.
    bool InClose() const { return FInClose; }
    bool TerminateRequested() const { return FTerminateRequested; }
    // The data module's InClose flag, which the main window reads: every change
    // of the form's flag is written through this setter as well.
    void SetInCloseSink(std::function<void(bool)> sink) { FInCloseSink = std::move(sink); }

    // IJEXInterface
    void Translate() override;
    void FormCreate(QObject* Sender) override;
    void Init(TInitStage Stage) override;

    TGUXInfoPanel* pnlMain = nullptr;
    QLabel* imgLogo = nullptr;
    // The edits carry their label as buddy (an edit with label: translation
    // rows name the edit and set its label).
    QLabel* lblUserName = nullptr;
    QLineEdit* edUserName = nullptr;
    QLabel* lblPassWord = nullptr;
    QLineEdit* edPassWord = nullptr;
    QLabel* lblClient = nullptr;
    TGUXComboBox* cboClient = nullptr;
    QCheckBox* cbSave = nullptr;
    TGUXToolbutton* btnLogin = nullptr;
    TGUXToolbutton* btnClose = nullptr;

public slots:
    void btnLoginClick();
    void btnCloseClick();
    void edUserNameChange();
    void reject() override;  // close box and Esc: modal result 2
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void FormClose(int modalResult);
    bool InputComplete() const;
    void RequestTerminate();
    void SetInClose(bool value);

    TJEXClients& Clients;
    TGUXDialog& Dialog;
    QString FsClientName;
    bool FChooseClient = true;
    bool FInClose = false;
    bool FTerminateRequested = false;
    std::function<void(bool)> FInCloseSink;
};
