/*
 * Opens the ERP link's dialogs with the page set by an Asking guard as their parent. Asking
 * remembers the page before it and restores it on destruction, so nested guards unwind in order.
 * With no guard alive, m_page is null.
 */
#include "workspace/project/TProjectErpDialogs.h"

#include "billing/TfrmFinish.h"
#include "billing/TfrmSelectProcess.h"
#include "workspace/address/TfrmAddress.h"
#include "workspace/project/core/TJEXProjectErpLink.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"

TProjectErpDialogs::TProjectErpDialogs(TDM1& dm, TJEXUiContext& ui, TfrmAddress* addressPicker)
    : m_dm(dm), m_ui(ui), m_addressPicker(addressPicker)
{
}

TProjectErpDialogs::Asking::Asking(TProjectErpDialogs& dialogs, QWidget& page)
    : m_dialogs(dialogs), m_before(dialogs.m_page)
{
    m_dialogs.m_page = &page;
}

TProjectErpDialogs::Asking::~Asking()
{
    m_dialogs.m_page = m_before;
}

// Made for this one choice.
TJEXProcessChoice TProjectErpDialogs::chooseDocument(const TJEXProcessRequest& request)
{
    // A fresh selection form is made on each call, parented to m_page.
    TfrmSelectProcess form(m_dm, m_ui, m_page);
    form.SetProjectId(request.projectId);
    form.SetAddrId(request.addrId);
    form.SetJournalId(request.journalId);
    // A source of 0 or less leaves the form's own default in place.
    if (request.source > 0)
        form.SetSource(request.source);
    TJEXProcessChoice choice;
    // The other fields are copied whether or not the dialog was accepted; callers must check ok.
    choice.ok = form.exec() == QDialog::Accepted;
    choice.articleAdded = form.ArticleAdded();
    choice.projectOnly = form.ProjectOnly();
    choice.addrId = form.AddrId();
    choice.foreignKey = form.ForeignKey();
    choice.sourceId = form.SourceId();
    choice.project = form.Project();
    choice.dueDate = form.DueDate();
    return choice;
}

int TProjectErpDialogs::pickAddress()
{
    // With no picker, one already destroyed (the QPointer then reads null) or a cancelled pick,
    // the result is 0.
    if (!m_addressPicker || m_addressPicker->exec() != QDialog::Accepted)
        return 0;
    return m_addressPicker->CustomerId();
}

bool TProjectErpDialogs::runBilling(int projectId)
{
    TfrmFinish dialog(m_dm, m_ui, m_page);
    dialog.SetProjectId(projectId);
    dialog.ShowModal();
    // The result says whether everything was billed, not whether the dialog was accepted.
    return dialog.AllesBerechnet();
}
