/*
 * Builds the Datei, hidden Bearbeiten, Extras and Hilfe menus on the window's menu bar at
 * construction and turns window-level actions into signals. The two settings forms are reached
 * through frmSettings and frmUserSettings, and their actions do nothing while those are null.
 * Deleting user locks asks for confirmation first and then runs the data module's call inside the
 * UI context's RunReported.
 */
#include "workspace/frame/TWorkspaceMenus.h"

#include "data/TDM1.h"
#include "ui/TGUXDialog.h"
#include "workspace/frame/TfrmAbout.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"
#include "workspace/times/TTimeList.h"
#include "ui/TJEXUiContext.h"

#include <QMenu>
#include <QMenuBar>

const char* const TWorkspaceMenus::DeleteLocksText =
    "Es werden allle Nutzersperren gelöscht!\r\nStellen Sie sicher, dass kein anderer Benutzer mit dem Programm "
    "arbeitet. Ansonsten kann es zu Fehler im Programm kommen!";

TWorkspaceMenus::TWorkspaceMenus(TDM1& dm, TJEXUiContext& ui, QMenuBar& bar, QWidget& window)
    : QObject(&window), m_dm(dm), m_ui(ui), m_window(window)
{
    QMenu* file = bar.addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("Mandant- / Benutzerwechsel"), this, &TWorkspaceMenus::changeClientRequested)
        ->setObjectName(QStringLiteral("miChangeClient"));
    file->addAction(QStringLiteral("allgemeine Einstellungen"), this, [this] {
            if (!frmSettings)
                return;
            // The signal follows every exec, whatever button closed the form.
            frmSettings->exec();
            emit globalSettingsClosed();
        })->setObjectName(QStringLiteral("miSettings"));
    file->addAction(QStringLiteral("benutzerdefinierte Einstellungen"), this, [this] { openUserSettings(); })
        ->setObjectName(QStringLiteral("miUserSettings"));
    file->addSeparator();
    file->addAction(QStringLiteral("B&eenden"), this, &TWorkspaceMenus::closeRequested)
        ->setObjectName(QStringLiteral("miClose"));
    // Invisible, and without a letter: the menu bar would take Alt+B from the
    // "Bearbeiten" buttons of the pages even for a hidden entry.
    bar.addMenu(QStringLiteral("Bearbeiten"))->menuAction()->setVisible(false);
    QMenu* extras = bar.addMenu(QStringLiteral("&Extras"));
    m_extras = extras->menuAction();
    extras->addAction(QStringLiteral("Nutzersperre löschen"), this, [this] { deleteUserLocks(); })
        ->setObjectName(QStringLiteral("miDeleteUserLocks"));
    QMenu* help = bar.addMenu(QStringLiteral("Hilfe"));
    help->addAction(QStringLiteral("Info"), this, [this] {
            // The about box lives on the stack and is destroyed when exec returns.
            TfrmAbout about(&m_window);
            about.exec();
        })->setObjectName(QStringLiteral("miInfo"));
}

void TWorkspaceMenus::openUserSettings()
{
    if (!frmUserSettings)
        return;
    // The three rich-text defaults are read before the form opens and compared after it. Accepting
    // a change of size from 10 to 12 emits richTextDefaultsChanged; accepting unchanged values, or
    // cancelling, does not.
    const QString font = m_ui.RichTextFont();
    const int size = m_ui.RichTextSize();
    const QColor color = m_ui.RichTextColor();
    const bool accepted = frmUserSettings->exec() == QDialog::Accepted;
    if (accepted && (font != m_ui.RichTextFont() || size != m_ui.RichTextSize() || color != m_ui.RichTextColor()))
        emit richTextDefaultsChanged();
    // Whatever the result: the remote-support import follows the integration setting.
    for (TTimeList* times : m_window.findChildren<TTimeList*>())
        times->qryTimeAfterScroll();
}

void TWorkspaceMenus::deleteUserLocks()
{
    TGUXDialog& dialog = m_ui.Dialog();
    dialog.setErrorType(TGUXErrorType::etWarning);
    dialog.setDialogType(TGUXDialogTyp::dtOKCancel);
    // Any answer but OK leaves the locks untouched.
    if (dialog.Show(QString::fromUtf8(DeleteLocksText)) != TGUXButtonId::OK)
        return;
    // The deletion runs inside RunReported rather than with a local catch.
    m_ui.RunReported([this] { m_dm.DeleteUserLock(); });
}
