/*
 * Builds the project list page: a tool panel on top, and below it a search box with the project
 * grid beside a task pane of fixed width. The grid shows the controller's list data set. Typing in
 * the search hands the text to the controller, and the grid's callbacks read DEL_FLAG and STATUS
 * from that same data set to colour rows, build cell hints and refuse edits. The page stores only
 * the task switch in the user's values; the grids get their column layouts later through
 * initGrids.
 */
#include "workspace/project/TProjectListPage.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/TJEXDataSet.h"
#include "print/IJEXPrintDialog.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXUserSettings.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/project/TProjectListLook.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/todos/TTodoList.h"
#include "workspace/todos/TTodoPane.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

// The key under which listGrid keeps this grid's layout.
const char* const TProjectListPage::LayoutKey = "ZEITEN_PROJEKTE";

namespace {

// The designed columns of the project list (the user's layout may reorder and hide them).
const TJEXGridColumnSpec ProjectColumns[] = {
    {"STATUS", "S", 24, 0},
    {"PRIORITAET", "Prio", 24, 0},
    {"CALC_PROCESS", "V", 24, 0},
    {"PROJEKTNUMMER", "Projekt Nr.", 66, 0},
    {"ERSTELLT", "Erstellt", 106, 0},
    {"NAME", "Projektname", 262, 0},
    {"KUN_NAME", "Kunde", 166, 0},
    {"FORTSCHRITT", "Fortschritt", 64, 0},
    {"ERSTELLT_VON", "Erstellt von", 131, 0},
    {"GEAENDERT", "Geändert", 111, 0},
    {"GEAENDERT_VON", "Geändert von", 131, 0},
    {"PLAN_START", "Geplanter Start", 111, 0},
    {"PLAN_ENDE", "Geplantes Ende", 111, 0},
    {"IST_START", "Ist Start", 111, 0},
    {"IST_ENDE", "Ist Ende", 111, 0},
    {"PRIVAT", "Privat", 77, 0},
    {"ABRECHNEN", "Abrechnen", 48, 0},
    {"BESCHREIBUNG_PLAINTEXT", "Projekt Beschreibung", 64, 0},
    {"DEL_FLAG", "", 64, -1},
    {"INFO_1", "Info 1", 64, 0},
    {"INFO_2", "Info 2", 64, 0},
};

// Creates a tool button owned by parent and gives it the Latin-1 object name.
TGUXToolbutton* toolButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new TGUXToolbutton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// buildTools must run before m_tools is added to the layout, and connectGrid runs last because it
// uses the m_search and m_grid that buildGrid creates.
TProjectListPage::TProjectListPage(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects, TTodoList& todos,
                                   QWidget* parent)
    : TWorkspacePageWidget(TWorkspacePage::List, parent), m_dm(dm), m_ui(ui), m_projects(projects), m_todos(todos)
{
    setObjectName(QStringLiteral("pProjectList"));
    auto* column = new QVBoxLayout(this);
    buildTools();
    column->addWidget(m_tools);
    auto* row = new QHBoxLayout;
    // The grid box gets stretch 1, so the 370 pixel task pane keeps its width and the grid takes
    // the rest.
    row->addWidget(buildGrid(), 1);
    m_todoPane = new TTodoPane(todos, TTodoPane::Use::List, this);
    m_todoPane->setFixedWidth(370);
    row->addWidget(m_todoPane);
    column->addLayout(row, 1);
    connectGrid();
}

void TProjectListPage::buildTools()
{
    m_tools = new TGUXPanel(this);
    m_tools->setObjectName(QStringLiteral("pnlListTools"));
    m_add = toolButton(QStringLiteral("&Neues Projekt"), "btnAddProject", m_tools);
    connect(m_add, &QAbstractButton::clicked, this, &TProjectListPage::addProjectRequested);
    m_tools->addControl(m_add);
    m_print = toolButton(QStringLiteral("&Liste drucken"), "btnPrintList", m_tools);
    m_print->setEnabled(false);  // with a project row and the right to print
    // The list's print menu: the current project or the list of the user's and all public projects.
    auto* printMenu = new QMenu(m_print);
    // Each action looks up the print dialog when it fires; without one, choosing it does nothing.
    printMenu->addAction(QStringLiteral("Aktuelles Projekt"), this, [this] {
        if (auto* print = IJEXPrintDialog::instance())
            print->printProject(m_projects.CurrentProjectId());
    });
    printMenu->addAction(QStringLiteral("Projektliste"), this, [this] {
        if (auto* print = IJEXPrintDialog::instance())
            print->printProjectList(m_dm.Clients->Settings.ActiveUserId);
    });
    m_print->setDropDownMenu(printMenu);
    m_tools->addControl(m_print);
    auto* due = TJEXListParts::toolButton(QStringLiteral("&Fällige Aufgaben"), "btnTodoDue",
                                          QStringLiteral("Fällige Aufgaben"), m_tools);
    connect(due, &QAbstractButton::clicked, &m_todos, [this] { m_todos.ShowDueTodos(); });
    m_tools->addControl(due);
    m_tasksSwitch = toolButton(QStringLiteral("A&ufgaben"), "btnListTodoOnOff", m_tools);
    m_tasksSwitch->setStyle(tasCheck);  // a switch: stays pressed while the pane is shown
    m_tools->addControlRight(m_tasksSwitch);
    // Toggling only shows or hides the pane; setTasksShown blocks this signal and sets the
    // visibility itself.
    connect(m_tasksSwitch, &QAbstractButton::toggled, this, [this](bool on) { m_todoPane->setVisible(on); });
}

QWidget* TProjectListPage::buildGrid()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("edSuche"));
    m_search->setPlaceholderText(QStringLiteral("Suche"));
    m_search->setClearButtonEnabled(true);
    column->addWidget(m_search);
    m_grid = TJEXListParts::listGrid(box, "grdProjects", LayoutKey);
    TJEXListParts::addColumns(m_grid, ProjectColumns);
    m_grid->SetFillField(QStringLiteral("NAME"));  // the name takes the width the window gives
    m_grid->setJEXMinRowHeight(MinRowHeight);
    m_grid->setJEXMaxRowHeight(MaxRowHeight);
    // These three columns draw their integer as a picture from the image lists; cellHint gives the
    // tooltip text for the same columns.
    m_grid->SetPictureColumn(m_grid->ColumnOfField(QStringLiteral("STATUS")), TJEXProjectImages::StatusImages());
    m_grid->SetPictureColumn(m_grid->ColumnOfField(QStringLiteral("PRIORITAET")), TJEXProjectImages::PriorityImages());
    m_grid->SetPictureColumn(m_grid->ColumnOfField(QStringLiteral("CALC_PROCESS")),
                             TJEXProjectImages::DocumentImages());
    m_grid->SetProgressColumn(m_grid->ColumnOfField(QStringLiteral("FORTSCHRITT")), 8232525);
    // The grid reads its rows straight from the controller's list data set, the one connectGrid
    // reads for colours and hints.
    m_grid->setDataSet(&m_projects.listSource());
    column->addWidget(m_grid, 1);
    return box;
}

void TProjectListPage::connectGrid()
{
    TJEXDataSet* list = &m_projects.listSource();
    // The controller calls back into the grid for its order text; the lambda holds this, so it
    // works only while the page lives.
    m_projects.SortText = [this] { return m_grid->OrderByText(); };
    connect(m_search, &QLineEdit::textChanged, this, &TProjectListPage::edSucheChange);
    // A sort request sets the data set's index to the grid's sort field followed by its direction
    // text; the column argument is not used.
    m_grid->OnCanSort = [this, list](int) {
        list->setIndexFieldNames(m_grid->JEXSortField() + m_grid->JEXSortDirection());
    };
    m_grid->OnGetCellColor = [this, list](int row, int, TDBJEXGrid::CellLook& look) {
        // Row 0 is no data row: grid row N reads data set row N - 1, so row 1 reads row 0. With no
        // records there is nothing to colour.
        if (row <= 0 || m_grid->RecordCount() == 0)
            return;
        const bool deleted = list->value(row - 1, list->fieldIndex(QStringLiteral("DEL_FLAG"))).toBool();
        const int status = list->value(row - 1, list->fieldIndex(QStringLiteral("STATUS"))).toInt();
        // The mark also depends on the filter given by setFilter, which is 99 until it is first
        // set.
        const TProjectListLook::RowLook rowLook = TProjectListLook::rowLook(ProjectRowMark(deleted, status, m_filter));
        // An invalid colour leaves the grid's text colour alone, while strike-out is assigned for
        // every data row, false included.
        if (rowLook.text.isValid())
            look.text = rowLook.text;
        look.strikeOut = rowLook.strikeOut;
    };
    m_grid->OnDblClickCell = [this](int row, int) {
        if (row > 0 && m_grid->RecordCount() > 0)
            emit pageRequested(TWorkspacePage::Project);
    };
    m_grid->OnGridHint = [this, list](int row, int column, QString& hint) {
        // The same row rule as for colours; column 0 gets no hint either, nor does a field the
        // data set lacks.
        if (row <= 0 || m_grid->RecordCount() == 0 || column <= 0)
            return;
        const QString field = m_grid->Column(column).FieldName;
        if (!list->hasField(field))
            return;
        const QVariant value = list->value(row - 1, list->fieldIndex(field));
        // A null value leaves the hint as the grid passed it in; cellHint returns an empty hint
        // for any other column.
        if (!value.isNull())
            hint = TProjectListLook::cellHint(field, value.toInt());
    };
    // Cells are never edited in the list.
    m_grid->OnCanEditCell = [](int, int, bool& canEdit) { canEdit = false; };
}

void TProjectListPage::edSucheChange(const QString& text)
{
    // The controller owns the search; the page forwards every change of the text, the empty text
    // after the clear button included.
    m_projects.setSearchText(text);
}

QString TProjectListPage::searchText() const
{
    return m_search->text();
}

bool TProjectListPage::tasksShown() const
{
    return m_tasksSwitch->isChecked();
}

void TProjectListPage::setTasksShown(bool shown)
{
    {
        // The blocker keeps toggled from firing; the pane's visibility is set below, so it also
        // follows shown when the checked state is already equal.
        const QSignalBlocker quiet(m_tasksSwitch);
        m_tasksSwitch->setChecked(shown);
    }
    m_todoPane->setVisible(shown);
}

void TProjectListPage::setAddEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
}

void TProjectListPage::setPrintEnabled(bool enabled)
{
    // The list's print menu is there once the print dialog is.
    m_print->setEnabled(enabled && IJEXPrintDialog::instance());
}

void TProjectListPage::initGrid(TJEXGridHelper& helper)
{
    // Set-up of the grid service first, then its sorting, then the stored column layout.
    helper.Init(m_grid, {cZeigeAktiveZeile});
    helper.Sort(m_grid, true);
    helper.GridLoadLayout(m_grid);
    // Set again after GridLoadLayout, so the minimum row height holds whatever the loaded layout
    // brings.
    m_grid->setJEXMinRowHeight(MinRowHeight);
}

void TProjectListPage::setGridMenu(QMenu* menu)
{
    m_grid->setPopupMenu(menu);
}

void TProjectListPage::loadLayout(const TJEXUserValues& values)
{
    setTasksShown(values.listTodo);
}

void TProjectListPage::storeLayout(TJEXUserValues& values) const
{
    values.listTodo = tasksShown();
}

QStringList TProjectListPage::layoutKeys() const
{
    // The list grid's key first, then the task pane grid's.
    return {m_grid->RegistryKey(), m_todoPane->grid()->RegistryKey()};
}

// The list's grid takes its layout only from the program's grid service.
void TProjectListPage::initGrids(TJEXGridHelper& helper, bool connected)
{
    initGrid(helper);
    // The task pane's grid gets the same helper and connection state as the list grid.
    m_todoPane->initGrid(helper, connected);
}

void TProjectListPage::showEvent(QShowEvent* event)
{
    // The base handling runs before the focus is checked.
    QWidget::showEvent(event);
    // The keyboard starts in the search when it is nowhere on this page (after
    // the sign-in, or back from a project), so the user can type or Tab on at once.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        m_search->setFocus(Qt::OtherFocusReason);
}
