/*
 * Login dialog: it builds its controls in code with German default texts, fills the client list
 * when created and reports why that list is empty. The login button or Enter runs the sign-in
 * through TJEXClients. The steps are SetConnect, Connect, a DBDeprecated check and Login, and only
 * success closes with mrOk. Every cancel path ends in done(mrCancel), where FormClose sets the
 * closing state, passed on through FInCloseSink, and the termination request. Keys are handled by
 * an event filter on the input controls and by keyPressEvent for the dialog itself.
 */
#include "signin/forms/TfrmLogin.h"

#include "GUX/TGUXComboBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/EDatabaseError.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TTranslation.h"
#include "signin/TranslateText.h"
#include "ui/TGUXDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Line break placed between a heading and the error detail in the messages of btnLoginClick.
const QString crlf = QStringLiteral("\r\n");
}

TfrmLogin::TfrmLogin(TJEXClients& clients, TGUXDialog& dialog, QWidget* parent)
    : QDialog(parent)
    , Clients(clients)
    , Dialog(dialog)
{
    // The object name is the table name TTranslation reads this form's rows from, so it must match
    // the language database.
    setObjectName(QStringLiteral("frmLogin"));
    TGUXScreenFit::fitWhenShown(*this);
    // Controls are built before FormCreate because it fills cboClient.
    BuildControls();
    FormCreate(this);
}

void TfrmLogin::BuildControls()
{
    QFont formFont(QStringLiteral("Segoe UI"), 9);
    setFont(formFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The layout below is sized for 428 by 258 pixels, and setFixedSize keeps the user from
    // resizing the dialog.
    setFixedSize(428, 258);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlMain = new TGUXInfoPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setHeaderHeight(60);
    pnlMain->setHeadline(QStringLiteral("<FONT color=\"#3E79B2\">Willkommen bei JEX-Tempalo</FONT>"));
    pnlMain->setHeadtext(QStringLiteral("Anmeldung mit Benutzername und Kennwort"));
    pnlMain->setHeaderImageIndex(7);
    layout->addWidget(pnlMain, 1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 12, 8);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedWidth(73);
    imgLogo->setScaledContents(false);
    body->addWidget(imgLogo);

    auto* fields = new QFormLayout;
    // Object names are the keys of the translation rows and these German texts are what
    // WriteFormTranslations records, so a renamed control no longer finds its translated row.
    lblUserName = new QLabel(QStringLiteral("Benutzername:"), this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    edUserName = new QLineEdit(this);
    edUserName->setObjectName(QStringLiteral("edUserName"));
    lblPassWord = new QLabel(QStringLiteral("Kennwort:"), this);
    lblPassWord->setObjectName(QStringLiteral("lblPassWord"));
    edPassWord = new QLineEdit(this);
    edPassWord->setObjectName(QStringLiteral("edPassWord"));
    edPassWord->setEchoMode(QLineEdit::Password);
    lblClient = new QLabel(QStringLiteral("Mandant:"), this);
    lblClient->setObjectName(QStringLiteral("lblClient"));
    cboClient = new TGUXComboBox(this);
    cboClient->setObjectName(QStringLiteral("cboClient"));
    cboClient->setEditable(false);
    cbSave = new QCheckBox(QStringLiteral("Anmeldedaten speichern"), this);
    cbSave->setObjectName(QStringLiteral("cbSave"));
    // The labels of the two line edits take their translated text from the edit's row; lblClient,
    // buddy of a combo box, is translated through its own row.
    lblUserName->setBuddy(edUserName);
    lblPassWord->setBuddy(edPassWord);
    lblClient->setBuddy(cboClient);
    fields->addRow(lblUserName, edUserName);
    fields->addRow(lblPassWord, edPassWord);
    fields->addRow(lblClient, cboClient);
    fields->addRow(QString(), cbSave);
    body->addLayout(fields, 1);
    layout->addLayout(body);

    auto* buttonBar = new QHBoxLayout;
    buttonBar->setContentsMargins(8, 4, 8, 8);
    buttonBar->addStretch(1);
    btnClose = new TGUXToolbutton(QStringLiteral("Schließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("(ESC)"));
    btnLogin = new TGUXToolbutton(QStringLiteral("Anmelden"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setToolTip(QStringLiteral("(ENTER)"));
    // Stays disabled until InputComplete holds; it is re-checked on each change of user name or
    // password.
    btnLogin->setEnabled(false);
    buttonBar->addWidget(btnClose);
    buttonBar->addWidget(btnLogin);
    layout->addLayout(buttonBar);

    setTabOrder(edUserName, edPassWord);
    setTabOrder(edPassWord, cboClient);
    setTabOrder(cboClient, cbSave);
    setTabOrder(cbSave, btnClose);
    setTabOrder(btnClose, btnLogin);

    connect(btnLogin, &QAbstractButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnClose, &QAbstractButton::clicked, this, &TfrmLogin::btnCloseClick);
    connect(edUserName, &QLineEdit::textChanged, this, &TfrmLogin::edUserNameChange);
    connect(edPassWord, &QLineEdit::textChanged, this, &TfrmLogin::edUserNameChange);
    // Key preview: Enter and Esc are seen before the controls handle them.
    for (QWidget* control : std::initializer_list<QWidget*>{edUserName, edPassWord, cboClient, cbSave, btnLogin, btnClose})
        control->installEventFilter(this);
}

void TfrmLogin::FormCreate(QObject* /*Sender*/)
{
    // The dialog gets a task-bar entry of its own: no transient parent tie.
    setWindowFlag(Qt::Window, true);
    setWindowFlag(Qt::Dialog, true);
    // Cleared first so the combo holds only what GetClientNames adds.
    cboClient->clear();
    // GetClientNames leaves the first client chosen.
    const bool hasClients = Clients.GetClientNames(cboClient);
    // With at least one client nothing is reported.
    if (hasClients)
        return;
    // Why the list is empty (file, entry, reason) goes under the message.
    const QStringList problems = Clients.ClientListProblems();
    if (problems.isEmpty())
        Dialog.Show(Clients.LastError());
    else
        Dialog.Show(Clients.LastError(), QStringLiteral("Gründe anzeigen"), problems.join(QLatin1Char('\n')));
}

void TfrmLogin::Init(TInitStage /*Stage*/)
{
}

void TfrmLogin::Translate()
{
    try {
        // Makes this dialog the current form of the shared translation, creating it on first use,
        // and applies the rows of table frmLogin; an EDatabaseError that escapes is shown as a
        // plain message.
        TTranslation::GetInstance(this)->Translate();
    } catch (const EDatabaseError& error) {
        Dialog.setErrorType(TGUXErrorType::etEmpty);
        Dialog.Show(error.userText());
    }
}

void TfrmLogin::setChooseClient(bool value)
{
    // Disabling cboClient keeps the preselected client; the flag itself is only stored.
    FChooseClient = value;
    cboClient->setEnabled(value);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, e.g. restoring a minimized window; only
    // a show requested by the program runs FormShow again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmLogin::FormShow()
{
    // Showing resets the closing state, so a dialog shown again after a cancel starts afresh.
    SetInClose(false);
    SetFormCaption(this, TranslateText(QStringLiteral("USER_LOGIN"), QStringLiteral("Benutzer anmelden")));
    // Ensures a client is selected whenever the list has any, which InputComplete requires.
    if (cboClient->currentIndex() < 0 && cboClient->count() > 0)
        cboClient->setCurrentIndex(0);
    // A user name that is already filled sends the cursor straight to the password.
    if (!edUserName->text().isEmpty())
        edPassWord->setFocus();
    else
        edUserName->setFocus();
}

bool TfrmLogin::InputComplete() const
{
    // All three must hold: e.g. user name and password typed with an empty client list still keeps
    // the login unavailable.
    return !edUserName->text().isEmpty() && !edPassWord->text().isEmpty() && cboClient->currentIndex() >= 0;
}

// Choosing a client alone does not re-evaluate the button.
void TfrmLogin::edUserNameChange()
{
    btnLogin->setEnabled(InputComplete());
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are intercepted; everything else goes to the base filter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Esc on any filtered control closes at once and is consumed, so the control never sees
        // it.
        if (key == Qt::Key_Escape) {
            btnCloseClick();
            return true;
        }
        const bool enterField = watched == edUserName || watched == edPassWord || watched == cboClient;
        // Enter in a field either signs in or, with input incomplete, moves focus onward: e.g.
        // user name typed and password empty, Enter goes to the password field. Returning true
        // keeps the field from handling the key as well; on the check box and buttons Enter passes
        // through.
        if (enterField && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (InputComplete())
                btnLoginClick();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::keyPressEvent(QKeyEvent* event)
{
    // Esc reaching the dialog itself closes the same way as the close button.
    if (event->key() == Qt::Key_Escape) {
        btnCloseClick();
        return;
    }
    // Enter outside the fields presses nothing (no default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void TfrmLogin::RequestTerminate()
{
    FTerminateRequested = true;
}

void TfrmLogin::SetInClose(bool value)
{
    FInClose = value;
    // Each change is passed to the sink when one is set, so an outside listener follows the
    // closing state.
    if (FInCloseSink)
        FInCloseSink(value);
}

void TfrmLogin::btnCloseClick()
{
    // The closing state and termination request are set before done; FormClose sets them again for
    // mrCancel, which changes nothing.
    SetInClose(true);
    RequestTerminate();
    done(mrCancel);
}

void TfrmLogin::reject()
{
    // Routes QDialog's own cancel paths through this class's done, so FormClose sets the closing
    // state and requests termination.
    done(mrCancel);
}

void TfrmLogin::done(int result)
{
    // FormClose runs before the base class hides the dialog and ends exec, so the state is already
    // set when exec returns.
    FormClose(result);
    QDialog::done(result);
}

void TfrmLogin::FormClose(int modalResult)
{
    // Only a cancel requests termination; mrOk leaves the closing state and termination request
    // untouched.
    if (modalResult == mrCancel) {
        SetInClose(true);
        RequestTerminate();
    }
}

void TfrmLogin::btnLoginClick()
{
    // Clears the closing state, then runs the sign-in steps in order; each failing step decides
    // whether the dialog stays open.
    SetInClose(false);
    FsClientName = cboClient->currentText();
    // With no database parameters for the chosen client the error is shown, then the dialog
    // requests termination and cancels.
    if (!Clients.SetConnect(FsClientName)) {
        Dialog.Error(TranslateText(QStringLiteral("LOGIN_ERROR_PARAM"),
                                   QStringLiteral("Datenbankparamter nicht zuweisbar, oder kein Mandant vorhanden!")));
        RequestTerminate();
        done(mrCancel);
        return;
    }
    // A failed connection is reported and the dialog stays open for another try.
    if (!Clients.Connect()) {
        Dialog.Error(TranslateText(QStringLiteral("DB_ERROR"), QStringLiteral("Datenbankfehler!") + crlf + Clients.LastError()));
        return;
    }
    // A deprecated database cancels without a message from this form.
    if (Clients.DBDeprecated()) {
        done(mrCancel);
        return;
    }
    try {
        // The save check box is handed to Login with the credentials; success closes with mrOk.
        if (Clients.Login(edUserName->text(), edPassWord->text(), cbSave->isChecked())) {
            done(mrOk);
            return;
        }
        // A rejected login keeps the dialog open and shows the reason from LastError.
        Dialog.Error(QStringLiteral("Loginfehler!") + crlf + Clients.LastError());
    } catch (const EDatabaseError& error) {
        // The sign-in lets database errors pass; the form reports them and stays open.
        Dialog.Error(TranslateText(QStringLiteral("DB_ERROR"), QStringLiteral("Datenbankfehler!") + crlf + error.userText()));
    }
}
