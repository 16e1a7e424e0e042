/*
 * Builds the window services in a fixed order: the message dialog first, then the grid service
 * that borrows it, the rich-text actions and the rich-text style. While the context lives, the
 * TGUXReport channel routes errors and yes/no questions from lower controls to the dialog, and the
 * destructor removes that channel again. RunReported and ShowDatabaseError turn database
 * exceptions into messages, and ShowServerNotices does the same for notices from the client
 * manager.
 */
#include "ui/TJEXUiContext.h"

#include "GUX/TGUXReport.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"

TJEXUiContext::TJEXUiContext(TJEXClients* clients)
    : m_dialog(std::make_unique<TGUXDialog>()), m_actionList(std::make_unique<TJEXRichEditActions>())
{
    m_dialog->setButtons(cbNone);
    m_dialog->setDefaultButton(TGUXButtonId::None);
    m_dialog->setDefaultRadioButton(TGUXButtonId::FirstRadio);
    m_gridHelper = std::make_unique<TJEXGridHelper>(*m_dialog, clients);
    // The lambda reads the member at call time, so a later SetScaleFontFaktor reaches the grid
    // service without setting it up again.
    m_gridHelper->setScaleFontFaktorSource([this] { return m_scaleFontFaktor; });
    m_rvStyle = TJEXRichEditStyle::standard();
    m_rvStyle.fontName = QStringLiteral("Tahoma");
    m_rvStyle.fontSize = 8;
    // The controls below the dialog service report refused writes and ask
    // their questions through this seam.
    TGUXReport::install(this, {[this](const QString& text) { m_dialog->Error(text); },
                               [this](const QString& question) {
                                   return m_dialog->Question(question) == TGUXButtonId::Yes;
                               }});
}

TJEXUiContext::~TJEXUiContext()
{
    // Runs in the destructor body, before the dialog is destroyed, so no installed lambda can
    // reach a deleted dialog.
    TGUXReport::uninstall(this);
}

void TJEXUiContext::ShowDatabaseError(const EDatabaseError& error)
{
    m_dialog->Error(error.userText());
}

bool TJEXUiContext::RunReported(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const EDatabaseError& error) {
        ShowDatabaseError(error);
        return false;
    }
}

void TJEXUiContext::ShowServerNotices(TJEXClients& clients)
{
    clients.SetServerNoticeHook([this](TJEXClients::ServerNotice kind, const QString& text) {
        // Only the notice that the MySQL server's support has ended is shown as an error; every
        // other kind is shown as a warning.
        if (kind == TJEXClients::ServerNotice::MySqlEnded)
            m_dialog->Error(text);
        else
            m_dialog->Warning(text);
    });
}

void TJEXUiContext::SetRichTextDefaults(const QString& font, int size, quint32 storedColor)
{
    m_richTextFont = font;
    m_richTextSize = size;
    // Read like the stored value: the window-text colour stays the palette's.
    m_richTextColor = TJEXRichEditStyle::colorFromStored(storedColor);
}
