#include "workspace/frame/TWorkspaceSignIn.h"

#include "GUX/TGUXInfoPanel.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"
#include "workspace/TJEXTimeCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

const char* const TWorkspaceSignIn::NoRightText = "Sie haben keine Berechtigung die Tempalo zu nutzen!";

bool TWorkspaceSignIn::run(QWidget* window)
{
    TJEXClients& clients = *m_dm.Clients;
    TfrmLogin form(clients, m_ui.Dialog(), window);
    form.SetInCloseSink([this](bool value) { m_dm.SetInClose(value); });
    if (dmImages)
        form.pnlMain->setHeaderImageCollection(dmImages->imgCollect48);
    form.edUserName->setText(clients.Settings.RegUser);
    form.edPassWord->setText(clients.Settings.RegPassword);
    form.cbSave->setChecked(!clients.Settings.RegPassword.isEmpty());
    if (const int remembered = form.cboClient->findText(clients.Settings.RegClient); remembered >= 0)
        form.cboClient->setCurrentIndex(remembered);
    if (!form.edPassWord->text().isEmpty()) {
        switch (signInSilently()) {
        case Silent::SignedIn: return hasModuleRight();
        case Silent::EndProgram: return false;
        case Silent::Failed: break;
        }
    }
    const int result = form.exec();
    // Whatever the form's result: without the right to the projects module
    // (also when nobody signed in) the user is told and the program ends.
    if (!hasModuleRight() || result != TfrmLogin::mrOk || form.TerminateRequested())
        return false;
    clients.Settings.RegUser = clients.Settings.ActiveUser;
    clients.Settings.RegClient = clients.ActiveClient().sName;
    clients.Settings.RegPassword = form.cbSave->isChecked() ? form.edPassWord->text() : QString();
    clients.Settings.RegAutoLogin = !clients.Settings.RegPassword.isEmpty();
    clients.UpdateUserConfigRegistry();  // the sign-in stored these values already
    return true;
}

// A database flagged as deprecated ends the program as the sign-in form does:
// it runs without ERP settings and VAT rates.
TWorkspaceSignIn::Silent TWorkspaceSignIn::signInSilently()
{
    TJEXClients& clients = *m_dm.Clients;
    bool signedIn = false;
    try {
        signedIn = clients.SetConnect(clients.Settings.RegClient) && clients.Connect() && !clients.DBDeprecated()
                   && clients.Login(clients.Settings.RegUser, clients.Settings.RegPassword, true);
    } catch (const EDatabaseError&) {
        // Any failure leads to the sign-in form, which reports what goes wrong there.
        signedIn = false;
    }
    if (clients.DBDeprecated())
        return Silent::EndProgram;
    return signedIn ? Silent::SignedIn : Silent::Failed;
}

bool TWorkspaceSignIn::hasModuleRight()
{
    if (m_dm.Clients->CanOpenModul(TJEXTimeCodes::ModuleProjects))
        return true;
    TGUXDialog& dialog = m_ui.Dialog();
    dialog.setErrorType(TGUXErrorType::etFatal);
    dialog.setDialogType(TGUXDialogTyp::dtCustom);
    dialog.setCustomButton(QStringLiteral("Schade"));
    dialog.Show(QString::fromUtf8(NoRightText));
    return false;
}
