/*
 * Builds and runs the archive page: a tool row with billing, print, delete, info, status, priority
 * and progress, over a read-only field block and the time pane, with the task pane beside them.
 * showRow fills the whole page from the current project row and its enable flags. showFinish
 * recomputes billing alone whenever the time list's rules change, because billing depends on
 * whether stamps exist. Status changes, deletion and billing report their outcome through
 * pageRequested, so the window switches pages. leaving saves or drops an open edit and never
 * blocks the switch.
 */
#include "workspace/project/TArchivePage.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXSharedLetters.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXRichEditBinding.h"
#include "signin/TJEXUserSettings.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectErpLink.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/project/TProjectRowTexts.h"
#include "workspace/project/core/TJEXOpenProject.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/TJEXTimeCodes.h"
#include "workspace/project/TArchiveProjectFields.h"
#include "workspace/project/TProjectErpDialogs.h"
#include "workspace/project/TProjectPageParts.h"
#include "workspace/project/TProjectPaneLayout.h"
#include "workspace/times/TTimeList.h"
#include "workspace/times/TTimePane.h"
#include "workspace/todos/TTodoPane.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

using namespace TProjectPageParts;

TArchivePage::TArchivePage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TJEXOpenProject& openProject,
                           TProjectErpDialogs& erpDialogs, TTimeList& times, TTodoList& todos, QWidget* parent)
    : TWorkspacePageWidget(TWorkspacePage::Archive, parent),
      m_dm(dm),
      m_ui(ui),
      m_projects(projects),
      m_record(openProject.record()),
      m_erpLink(openProject.erpLink()),
      m_erpDialogs(erpDialogs),
      m_times(times)
{
    setObjectName(QStringLiteral("pArchive"));
    auto* column = new QVBoxLayout(this);
    // buildTools must run first: it creates m_todoSwitch, which the pane layout at the end of the
    // constructor dereferences.
    column->addWidget(buildTools());
    m_timePane = new TTimePane(times, TTimePane::Use::Archive, this);
    // The fields are built here as the splitter's first part, so the time pane sits below the
    // name, customer and description.
    m_timeSplitter = new TJEXPaneSplitter(Qt::Vertical, buildFields(), m_timePane, TJEXPaneSplitter::PanePlace::First,
                                          this);
    m_timeSplitter->setObjectName(QStringLiteral("splTimeArchiv"));
    m_todoPane = new TTodoPane(todos, TTodoPane::Use::Archive, this);
    m_todoSplitter = new TJEXPaneSplitter(Qt::Horizontal, m_timeSplitter, m_todoPane,
                                          TJEXPaneSplitter::PanePlace::Second, this);
    m_todoSplitter->setObjectName(QStringLiteral("splTodoArchiv"));
    column->addWidget(m_todoSplitter, 1);
    m_timeSplitter->setRestToItsHint(true);
    // Takes both splitters and both panes by reference; loadLayout and storeLayout go through this
    // object.
    m_layout = new TProjectPaneLayout(*m_todoSwitch, *m_todoPane, *m_todoSplitter, *m_timePane, *m_timeSplitter, this);
    new TGUXSharedLetters({m_timePane, m_todoPane}, this);  // "Bearbeiten", "Drucken", … of both lists
    connectTools();
    connectPanes();
}

QWidget* TArchivePage::buildTools()
{
    auto* tools = new TGUXPanel(this);
    m_todoSwitch = toolButton(QStringLiteral("A&ufgaben an/aus"), "btnProjectArchivTodoOnOff", tools);
    m_print = toolButton(QStringLiteral("&Projekt drucken"), "btnPrintArchiv", tools);
    m_delete = toolButton(QStringLiteral("Pro&jekt löschen"), "btnDeleteArchivProject", tools);
    m_info = toolButton(QStringLiteral("&Kunden/Beleg Info"), "btnArchivInfo", tools);
    // Billing is for a project in status "Abrechnen", which always opens on this page.
    m_finish = toolButton(QStringLiteral("Abrech&nen"), "btnFinish", tools);
    m_finish->setHint(QStringLiteral("Zeiten des Projekts abrechnen"));
    tools->addControl(m_todoSwitch);
    // Print, delete, info and billing start disabled; showRow and showFinish enable them once a
    // row is shown.
    for (TGUXToolbutton* button : {m_print, m_delete, m_info, m_finish}) {
        button->setEnabled(false);
        tools->addControl(button);
    }
    m_status = codeBox("cbStatusArchiv", TJEXTimeCodes::ProjectStatusItems(), TJEXProjectImages::StatusImages(), tools);
    // Stays disabled until showRow applies the row's statusArchive flag.
    m_status->setEnabled(false);
    m_priority = codeBox("cbPriorityArchiv", TJEXTimeCodes::PriorityItems(), TJEXProjectImages::PriorityImages(), tools);
    m_priority->setEnabled(false);  // shown only: the archive keeps its priority
    m_progress = progressBar("Progress2", tools);
    m_progress->setFixedWidth(120);
    tools->addControlRight(m_status);
    tools->addControlRight(m_priority);
    tools->addControlRight(m_progress);
    return tools;
}

// Name and customer above the document and the description, all read-only.
QWidget* TArchivePage::buildFields()
{
    auto* fields = new QWidget(this);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TArchiveProjectFields(m_projects.projects(), fields));
    auto* description = new TGUXGroupBox(QStringLiteral("Beschreibung"), fields);
    description->setObjectName(QStringLiteral("grpArchivDescription"));
    auto* inner = new QVBoxLayout(description);
    m_receipt = new QLabel(description);
    m_receipt->setObjectName(QStringLiteral("lblArchivReceipt"));
    inner->addWidget(m_receipt);
    m_description = new QTextEdit(description);
    m_description->setObjectName(QStringLiteral("rvArchivDescription"));
    m_description->setReadOnly(true);
    inner->addWidget(m_description);
    connect(m_description->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TArchivePage::fitDescriptionHeight);
    fitDescriptionHeight();
    column->addWidget(description, 1);
    return fields;
}

// Read-only, the description asks for no more height than its text (at least two lines): the time list
// above it takes the rest of the page.
void TArchivePage::fitDescriptionHeight()
{
    const int frame = 2 * m_description->frameWidth();
    // Example: line spacing 16 and frame width 1 give frame 2 and least 16*2 + 2 + 8 = 42.
    const int least = 2 * m_description->fontMetrics().lineSpacing() + frame + 8;
    const int text = qCeil(m_description->document()->size().height()) + frame;
    m_description->setMinimumHeight(least);
    // Continuing the example: a document height of 20.3 gives text 21 + 2 = 23, so the maximum is
    // 42 and the box is fixed at 42; a height of 100 gives a maximum of 102.
    m_description->setMaximumHeight(qMax(least, text));
}

void TArchivePage::connectTools()
{
    connect(m_print, &QAbstractButton::clicked, this, [this] { printProject(m_projects.CurrentProjectId()); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { deleteProject(); });
    connect(m_info, &QAbstractButton::clicked, this,
            [this] { showCustomerInfo(m_dm, m_ui, m_projects.projects(), this); });
    connect(m_finish, &QAbstractButton::clicked, this, &TArchivePage::finish);
    connect(m_status, &QComboBox::activated, this, &TArchivePage::changeStatus);
    const TJEXDataSet* list = &m_projects.projects();
    // Edits to other rows are ignored; only the row on screen refreshes the description and
    // progress.
    connect(list, &TJEXDataSet::rowValuesChanged, this, [this, list](int row) {
        if (row == list->currentRow())
            showRowValues();
    });
}

void TArchivePage::connectPanes()
{
    connect(m_todoPane, &TTodoPane::pageRequested, this, &TArchivePage::pageRequested);
    // The time list is read after the row is shown: billing follows its rows.
    connect(&m_times, &TTimeList::rulesChanged, this, &TArchivePage::showFinish);
}

void TArchivePage::showRow(const TJEXProjectEnables& e)
{
    const TJEXDataSet& list = m_projects.projects();
    // Both combos show the stored codes; only status can be changed here, and only when the row
    // allows it.
    showIndex(m_priority, rowInt(list, "PRIORITAET"));
    showIndex(m_status, rowInt(list, "STATUS"));
    m_print->setEnabled(e.printList);
    m_delete->setEnabled(e.deleteArchive);
    m_info->setEnabled(e.info);
    m_status->setEnabled(e.statusArchive);
    // trimmed drops the separator when either part is empty, and yields an empty string when both
    // are.
    const QString receipt = (rowText(list, "VRENUM") + QLatin1Char(' ') + rowText(list, "BELEGART")).trimmed();
    // The receipt text follows the label only when the row has document panels; otherwise only the
    // label is shown.
    m_receipt->setText(TProjectRowTexts::documentLabel(e.documentPanels) + (e.documentPanels ? QLatin1Char(' ') + receipt : QString()));
    m_timePane->setToolsEnabled(e.detailTools);
    m_todoPane->setToolsEnabled(e.detailTools);
    showRowValues();
    // Runs last because billing needs the time list's current state, not only the row's.
    showFinish();
}

void TArchivePage::showFinish()
{
    TJEXProjectRowState row = m_projects.CurrentRowState();
    const TJEXDataSet& stamps = m_times.qryTime();
    // A closed time query counts as no stamps, so billing stays disabled until the list is open
    // and has rows.
    row.hasTimes = stamps.isOpen() && !stamps.isEmpty();
    const TJEXProjectEnables e = ProjectRowEnables(row, m_projects.Rights());
    m_finish->setEnabled(e.finish);
    // The hint is set even when billing is allowed, from whatever refusal the enable check
    // reports.
    m_finish->setBlockedReason(TProjectRowTexts::finishHint(e.finishRefusal));
}

// A project set active again because times stay open belongs on the project
// page: the window opens it there. The billing dialog opens over this page.
void TArchivePage::finish()
{
    // The Asking object lives until finish returns, so it spans the whole Finish call below.
    const TProjectErpDialogs::Asking asking(m_erpDialogs, *this);
    bool reactivated = false;
    // reactivated stays false unless Finish returns true inside the reported run, so no page
    // switch follows a failed billing.
    m_ui.RunReported([this, &reactivated] { reactivated = m_erpLink.Finish(); });
    if (reactivated)
        emit pageRequested(TWorkspacePage::Project);
}

void TArchivePage::showRowValues()
{
    const TJEXDataSet& list = m_projects.projects();
    const bool hasRow = list.isOpen() && !list.isEmpty();
    m_description->setPlainText(hasRow ? TJEXRichEditBinding::plainTextOf(list.value(QStringLiteral("BESCHREIBUNG")))
                                       : QString());
    m_progress->setValue(TJEXProjectRecord::ClampProgress(rowInt(list, "FORTSCHRITT")));
}

// A refused change shows the stored status again; a reopened project goes to
// the project page, closing returns to the list.
void TArchivePage::changeStatus(int index)
{
    using Outcome = TJEXProjectRecord::Outcome;
    switch (reportedOutcome(m_ui, [this, index] { return m_record.ChangeArchiveStatus(index); })) {
    case Outcome::Unchanged: break;
    // The combo already shows the user's pick, so it is set back to the stored STATUS.
    case Outcome::Refused: showIndex(m_status, rowInt(m_projects.projects(), "STATUS")); break;
    case Outcome::Changed:
        // After a change the stored row is checked again: the page switches only if the project
        // has left the archive.
        if (const TJEXProjectRowState row = m_projects.CurrentRowState(); !ProjectInArchive(row.status, row.deleted))
            emit pageRequested(TWorkspacePage::Project);
        break;
    case Outcome::ChangedToList: emit pageRequested(TWorkspacePage::List); break;
    }
}

void TArchivePage::deleteProject()
{
    try {
        // A false result means nothing was deleted and the page stays as it is.
        if (!m_record.DeleteProject(TJEXProjectRecord::DeleteButton::ArchivePage))
            return;
    } catch (const EDatabaseError& error) {
        // A database error is shown and the page stays, with no switch to the list.
        m_ui.ShowDatabaseError(error);
        return;
    }
    emit pageRequested(TWorkspacePage::List);
}

// Nothing on this page can correct a refused row: what is not saved is
// dropped with its lock, so the project is free for others once it is left.
bool TArchivePage::leaving(TWorkspacePage next)
{
    Q_UNUSED(next);
    // Only a row in edit state has anything to save or drop.
    if (m_projects.projects().state() != TJEXDataSetState::Edit)
        return true;
    try {
        m_record.SaveOrDrop();
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
    // Leaving is never refused, even after a failed save: the error is shown and the switch goes
    // ahead.
    return true;
}

void TArchivePage::loadLayout(const TJEXUserValues& values)
{
    // The three stored sizes go in as one group, together with the task-pane and time-expansion
    // flags.
    m_layout->load({values.timeArchivHeight, values.todoArchivWidth, values.todoArchivDescriptionHeight},
                   values.projectTodo, values.timeExpanded);
}

void TArchivePage::storeLayout(TJEXUserValues& values) const
{
    // Only the three sizes are written back; the two flags are not written back here.
    values.timeArchivHeight = m_layout->sizes().timeHeight;
    values.todoArchivWidth = m_layout->sizes().todoWidth;
    values.todoArchivDescriptionHeight = m_layout->sizes().todoDescriptionHeight;
}

QStringList TArchivePage::layoutKeys() const
{
    // Time grid key first, then the task grid key.
    return {m_timePane->grid()->RegistryKey(), m_todoPane->grid()->RegistryKey()};
}

void TArchivePage::initGrids(TJEXGridHelper& helper, bool connected)
{
    m_timePane->initGrid(helper, connected);
    m_todoPane->initGrid(helper, connected);
}
