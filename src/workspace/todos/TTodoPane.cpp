/*
 * Builds one group box that shows the shared task list and sends the user's commands back to it.
 * The constructor registers the pane, builds the tools (except on the list page), a grid bound to
 * the list's data set and the description, then follows the list's signals for buttons,
 * description text and view label. Each showing calls paneShown, so the list is read only once a
 * pane is visible. initGrid must run after construction to apply sorting and any stored column
 * layout.
 */
#include "workspace/todos/TTodoPane.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/TJEXDataSet.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXPaneSplitter.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/todos/TTodoList.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

// Registry keys for the stored column layout; the list pane gets an empty key, so initGrid never
// loads a layout for it.
const char* const TTodoPane::ProjectLayoutKey = "ZEITEN_AUFGABEN";
const char* const TTodoPane::ArchiveLayoutKey = "ZEITEN_AUFGABEN_ARCHIV";

namespace {

using TJEXListParts::toolButton;

const char* groupName(TTodoPane::Use use)
{
    switch (use) {
    case TTodoPane::Use::Project: return "grpTodo";
    case TTodoPane::Use::Archive: return "grpArchivTodo";
    case TTodoPane::Use::List: return "grpListTodo";
    }
    // Reached only for a value outside the three uses; the pane then gets an empty object name.
    return "";
}

}  // namespace

TTodoPane::TTodoPane(TTodoList& list, Use use, QWidget* parent, TGUXToolbutton* startButton)
    : TGUXGroupBox(QStringLiteral("Aufgaben"), parent), m_list(list), m_use(use)
{
    setObjectName(QString::fromLatin1(groupName(use)));
    // Registered before any child exists, so the list knows this pane when it later checks for a
    // visible one.
    m_list.addPane(this);
    new QVBoxLayout(this);
    // The list page gets no tools: m_add, m_edit and m_remove stay null and applyRules skips them.
    if (use != Use::List)
        buildTools(startButton);
    buildGrid();
    m_description = new QTextEdit(this);
    m_description->setReadOnly(true);
    placeDescription();
    connect(&m_list, &TTodoList::rulesChanged, this, &TTodoPane::applyRules);
    connect(&m_list, &TTodoList::descriptionChanged, m_description, &QTextEdit::setPlainText);
    if (m_tools.viewLabel)
        connect(&m_list, &TTodoList::viewLabelChanged, m_tools.viewLabel, &QLabel::setText);
}

void TTodoPane::showEvent(QShowEvent* event)
{
    TGUXGroupBox::showEvent(event);
    // Runs after the base handling on every showing; the list itself decides whether a first read
    // is still due.
    m_list.paneShown();
}

void TTodoPane::buildTools(TGUXToolbutton* startButton)
{
    const bool archive = m_use == Use::Archive;
    m_tools = TJEXListParts::listTools(
        this,
        {archive ? "lblTodoViewArchiv" : "lblTodoView", archive ? "btnTodoViewArchiv" : "btnTodoView",
         "Aufgabenansicht", archive ? "btnPrintTodoArchiv" : "btnPrintTodo", "Aufgabenliste zu diesem Projekt Drucken"},
        m_list.viewMenu(), m_list.printMenu());
    if (archive) {
        auto* toList = toolButton(QStringLiteral("&zur Liste"), "btnToListArchiv", QString(), m_tools.panel);
        // Emits pageRequested with the list page and leaves the switch to its receivers.
        connect(toList, &QAbstractButton::clicked, this, [this] { emit pageRequested(TWorkspacePage::List); });
        for (TGUXToolbutton* button : {m_tools.print, m_tools.view, toList})
            m_tools.panel->addControl(button);
    } else {
        m_add = toolButton(QStringLiteral("&Neu"), "btnAddTodo", QStringLiteral("Neue Aufgabe anlegen"), m_tools.panel);
        m_edit = toolButton(QStringLiteral("&Bearbeiten"), "btnEditTodo", QStringLiteral("Aufgabe bearbeiten"), m_tools.panel);
        m_remove = toolButton(QStringLiteral("L&öschen"), "btnDelTodo", QStringLiteral("Aufgabe löschen"), m_tools.panel);
        connect(m_add, &QAbstractButton::clicked, &m_list, [this] { m_list.AddTodo(); });
        connect(m_edit, &QAbstractButton::clicked, &m_list, [this] { m_list.EditTodo(); });
        connect(m_remove, &QAbstractButton::clicked, &m_list, [this] { m_list.DeleteTodo(); });
        // The time recording's task button leads the task tools.
        if (startButton) {
            // Reparented into the panel so it is laid out and owned with the other tools.
            startButton->setParent(m_tools.panel);
            m_tools.panel->addControl(startButton);
        }
        for (TGUXToolbutton* button : {m_add, m_edit, m_remove, m_tools.print, m_tools.view})
            m_tools.panel->addControl(button);
    }
    // Both start disabled; applyRules enables them once the list emits rulesChanged.
    for (TGUXToolbutton* button : {m_tools.view, m_tools.print})
        button->setEnabled(false);
    layout()->addWidget(m_tools.panel);
    layout()->addWidget(m_tools.viewLabel);
}

void TTodoPane::buildGrid()
{
    const char* name = m_use == Use::Project ? "grdTodo" : m_use == Use::Archive ? "grdTodoArchiv" : "grdListTodo";
    const char* key = m_use == Use::Project ? ProjectLayoutKey : m_use == Use::Archive ? ArchiveLayoutKey : "";
    m_grid = TJEXListParts::listGrid(this, name, key);
    // Each entry gives field, caption and width; the picture, progress and fill settings below
    // find their columns by these field names, so they must follow addColumns.
    const TJEXGridColumnSpec columns[] = {{"CALC_STATUS", "S", 24, 0},      {"PRIORITAET", "Prio", 36, 0},
                                          {"ERSTELLT", "Erstellt", 118, 1}, {"FAELLIG", "Fällig", 118, 0},
                                          {"START", "Begonnen", 118, 1},    {"ENDE", "Beendet", 118, 1},
                                          {"BETREFF", "Betreff", 200, 0},   {"FORTSCHRITT", "Fortschritt", 80, 10},
                                          {"ERSTELLT_VON", "Ersteller", 100, 10},
                                          {"GESCHAETZT_ZEIT", "Geschätzt", 60, 10},
                                          {"DEL_FLAG", "Gelöscht", 40, 10}};
    TJEXListParts::addColumns(m_grid, columns);
    m_grid->SetFillField(QStringLiteral("BETREFF"));  // the subject takes the width the pane gives
    m_grid->setDataSet(&m_list.qryTodo());
    m_grid->SetPictureColumn(m_grid->ColumnOfField(QStringLiteral("CALC_STATUS")), m_list.statusImages());
    m_grid->SetPictureColumn(m_grid->ColumnOfField(QStringLiteral("PRIORITAET")), m_list.priorityImages());
    m_grid->SetProgressColumn(m_grid->ColumnOfField(QStringLiteral("FORTSCHRITT")));
    TDBJEXGrid* grid = m_grid;
    TJEXListParts::strikeOutDeletedRows(grid);
    grid->OnDblClickCell = [this](int, int) {
        const TTimeTodo todo = m_list.CurrentTodo();
        // Double clicks on an empty list or a deleted task do nothing; the archive pane opens the
        // editor in its archive use.
        if (!todo.listHasRows || todo.deleted)
            return;
        m_list.EditTodo(m_use == Use::Archive);
    };
    grid->OnGridHint = [grid](int row, int, QString& hint) {
        // Row 0 and below, and an empty grid, keep the hint as given.
        if (row <= 0 || grid->RecordCount() == 0)
            return;
        const QString text = TTodoListController::StatusHint(grid->GetValue(QStringLiteral("CALC_STATUS"), row, -1));
        // A null text from StatusHint leaves the hint as it was.
        if (!text.isNull())
            hint = text;
    };
    grid->OnClickCell = [this](int, int) { m_list.noteTodoClicked(); };
}

// The grid takes the room; the description below it keeps the user's height
// (a drag on the handle between them changes it). On the list page it has a
// fixed height.
void TTodoPane::placeDescription()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_use == Use::List) {
        m_description->setObjectName(QStringLiteral("rvListTodoDescription"));
        // 119 pixels, as the list page has no splitter to resize it.
        m_description->setFixedHeight(119);
        column->addWidget(m_grid, 1);
        column->addWidget(m_description);
        return;
    }
    const bool archive = m_use == Use::Archive;
    m_description->setObjectName(archive ? QStringLiteral("rvTodoArchivDescription") : QStringLiteral("rvTodoDescription"));
    m_splitter = new TJEXPaneSplitter(Qt::Vertical, m_grid, m_description, TJEXPaneSplitter::PanePlace::Second, this);
    m_splitter->setObjectName(archive ? QStringLiteral("splTodoArchivDescription") : QStringLiteral("splTodoDescription"));
    m_splitter->setChildrenCollapsible(false);
    column->addWidget(m_splitter, 1);
}

void TTodoPane::initGrid(TJEXGridHelper& helper, bool connected)
{
    helper.Init(m_grid, {});
    // Only the project pane sorts: its sort changes reach the list through OnCanSort, which
    // rereads the tasks in the new order.
    if (m_use == Use::Project) {
        helper.Sort(m_grid, true);
        m_grid->OnCanSort = [this](int) { m_list.SortChanged(); };
    }
    // A stored layout is loaded only when connected and the grid has a key, which excludes the
    // list pane.
    if (connected && !m_grid->RegistryKey().isEmpty())
        helper.GridLoadLayout(m_grid);
}

void TTodoPane::setToolsEnabled(bool enabled)
{
    m_toolsEnabled = enabled;
    if (m_tools.panel)
        m_tools.panel->setEnabled(enabled);
}

void TTodoPane::applyRules()
{
    const TTodoListButtons& b = m_list.buttons();
    // Each control is null-checked because the list pane has none of them and the archive pane
    // lacks add, edit and delete.
    if (m_tools.print)
        m_tools.print->setEnabled(b.print);
    if (m_remove)
        m_remove->setEnabled(b.remove);
    if (m_edit)
        m_edit->setEnabled(b.edit);
    if (m_add)
        m_add->setEnabled(b.add);
    // The view button follows whether the project list has rows, not the current task's rules.
    if (m_tools.view)
        m_tools.view->setEnabled(m_list.projectHasRows());
    m_grid->setEnabled(b.grid);
}
