// The main window's list page: the project grid, its search and filters, and
// the current project that the whole window works on. The query and its
// checks live in TJEXProjectController; this file wires them to the widgets.

#include "workspace/frame/TfrmProject.h"

#include "print/IJEXPrintDialog.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXProjectController.h"
#include "workspace/TJEXProjectImages.h"
#include "workspace/TJEXTimeCodes.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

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

}  // namespace

QWidget* TfrmProject::BuildProjectGrid(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    edSuche = new QLineEdit(box);
    edSuche->setObjectName(QStringLiteral("edSuche"));
    edSuche->setPlaceholderText(QStringLiteral("Suche"));
    edSuche->setClearButtonEnabled(true);
    column->addWidget(edSuche);
    grdProjects = TJEXListParts::listGrid(box, "grdProjects", ProjectsLayoutKey);
    TJEXListParts::addColumns(grdProjects, ProjectColumns);
    grdProjects->setJEXMinRowHeight(ProjectsMinRowHeight);
    grdProjects->setJEXMaxRowHeight(ProjectsMaxRowHeight);
    grdProjects->SetPictureColumn(grdProjects->ColumnOfField(QStringLiteral("STATUS")), TJEXProjectImages::StatusImages());
    grdProjects->SetPictureColumn(grdProjects->ColumnOfField(QStringLiteral("PRIORITAET")),
                                  TJEXProjectImages::PriorityImages());
    grdProjects->SetPictureColumn(grdProjects->ColumnOfField(QStringLiteral("CALC_PROCESS")),
                                  TJEXProjectImages::DocumentImages());
    grdProjects->SetProgressColumn(grdProjects->ColumnOfField(QStringLiteral("FORTSCHRITT")), 8232525);
    grdProjects->setDataSet(qryProjects);
    column->addWidget(grdProjects, 1);
    return box;
}

void TfrmProject::BuildFilterMenu()
{
    FilterItems = new QActionGroup(this);
    FilterItems->setExclusive(true);
    const auto item = [this](const QString& caption, const char* name, int code) {
        QAction* action = miFilter->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setData(code);
        FilterItems->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] { FilterProject(code); });
        return action;
    };
    miAllProjects = item(QString::fromUtf8(TJEXTimeCodes::AllProjectsMenuItem), "miAllProjects",
                         TJEXTimeCodes::ProjectFilterAll);
    miActiveProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(0), "miActiveProjects", 0);
    miPausProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(1), "miPausProjects", 1);
    miInvoiceProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(2), "miInvoiceProjects", 2);
    miClosedProjects = item(TJEXTimeCodes::ProjectFilterMenuItem(3), "miClosedProjects", 3);
    miFilter->addSeparator();
    miFilter->addAction(miHideClosedProjects);
    miFilter->addAction(miShowDeleteProjects);
    connect(miHideClosedProjects, &QAction::triggered, this, [this] { miHideClosedProjectsClick(); });
    connect(miShowDeleteProjects, &QAction::triggered, this, [this] { miShowDeleteProjectsClick(); });
}

void TfrmProject::InitProjectGrid()
{
    if (!DM.GridHelper)
        return;
    TJEXGridHelper& helper = *DM.GridHelper;
    helper.Init(grdProjects, {cZeigeAktiveZeile});
    helper.Sort(grdProjects, true);
    helper.GridLoadLayout(grdProjects);
    grdProjects->setJEXMinRowHeight(ProjectsMinRowHeight);
}

void TfrmProject::ConnectProjectList()
{
    Projects->SortText = [this] { return grdProjects->OrderByText(); };
    Projects->ShowListPage = [this] { ChangePage(btnProjectList); };
    Projects->ShowArchivePage = [this] {
        ProjectPager->setCurrentWidget(pArchive);
        ProjectPagerChange();
    };
    connect(Projects, &TJEXProjectController::currentRowEvaluated, this, [this] { qryProjectsAfterScroll(); });
    connect(edSuche, &QLineEdit::textChanged, Projects, &TJEXProjectController::edSucheChange);
    grdProjects->OnCanSort = [this](int) {
        qryProjects->setIndexFieldNames(grdProjects->JEXSortField() + grdProjects->JEXSortDirection());
    };
    grdProjects->OnGetCellColor = [this](int row, int, TDBJEXGrid::CellLook& look) {
        if (row <= 0 || grdProjects->RecordCount() == 0)
            return;
        const bool deleted = qryProjects->value(row - 1, qryProjects->fieldIndex(QStringLiteral("DEL_FLAG"))).toBool();
        const int status = qryProjects->value(row - 1, qryProjects->fieldIndex(QStringLiteral("STATUS"))).toInt();
        const TJEXProjectController::RowLook rowLook = TJEXProjectController::ProjectRowLook(deleted, status, FProjectFilter);
        if (rowLook.text.isValid())
            look.text = rowLook.text;
        look.strikeOut = rowLook.strikeOut;
    };
    grdProjects->OnDblClickCell = [this](int row, int) { grdProjectsDblClickCell(row); };
    grdProjects->OnGridHint = [this](int row, int column, QString& hint) {
        if (row <= 0 || grdProjects->RecordCount() == 0 || column <= 0)
            return;
        const QString field = grdProjects->Column(column).FieldName;
        if (!qryProjects->hasField(field))
            return;
        const QVariant value = qryProjects->value(row - 1, qryProjects->fieldIndex(field));
        if (!value.isNull())
            hint = TJEXProjectController::ProjectCellHint(field, value.toInt());
    };
    // Cells are never edited in the list.
    grdProjects->OnCanEditCell = [](int, int, bool& canEdit) { canEdit = false; };
}

// ---- Building the list ------------------------------------------------------------------------

void TfrmProject::UpdateProjectQuery()
{
    TJEXProjectListOptions& options = Projects->Options();
    options.filter = FProjectFilter;
    options.hideClosed = miHideClosedProjects->isChecked();
    options.showDeleted = miShowDeleteProjects->isChecked();
    options.search = edSuche->text();
    Projects->UpdateProjectQuery();
}

void TfrmProject::FilterProject(int filterCode)
{
    FProjectFilter = filterCode;
    try {
        DM.Clients->UserSettings().set(&TJEXUserValues::projectFilter, FProjectFilter);
        ShowProjectFilter();
        UpdateProjectQuery();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::ShowProjectFilter()
{
    for (QAction* action : FilterItems->actions()) {
        if (action->data().toInt() == FProjectFilter) {
            action->setChecked(true);
            lblFilter->setText(TJEXTimeCodes::ProjectFilterLabel(FProjectFilter));
            return;
        }
    }
}

void TfrmProject::miHideClosedProjectsClick()
{
    try {
        DM.Clients->UserSettings().set(&TJEXUserValues::showClosed, miHideClosedProjects->isChecked());
        UpdateProjectQuery();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::miShowDeleteProjectsClick()
{
    try {
        UpdateProjectQuery();
        // Deleted stamps and tasks are shown together with deleted projects.
        emit Projects->reloadRequested();
        DM.Clients->UserSettings().set(&TJEXUserValues::showDelete, miShowDeleteProjects->isChecked());
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::Aktualisieren1Click()
{
    if (!qryProjects->isOpen())
        return;
    try {
        Projects->ReloadLists();
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

// ---- The current project ------------------------------------------------------------------------

int TfrmProject::CurrentProjectId() const
{
    return Projects->CurrentProjectId();
}

bool TfrmProject::SetCurrentProject(int projectId)
{
    return Projects->Locate(projectId);
}

void TfrmProject::Jumpto(int projectId)
{
    if (Projects->Locate(projectId))
        ChangePage(btnProjectDetails);
}

bool TfrmProject::ProjectChanged(int projectId)
{
    return Projects->ProjectChanged(projectId);
}

bool TfrmProject::HasRunningTime(int projectId)
{
    return Projects->HasRunningTime(projectId);
}

// Opening a project looks for changes by others first: a changed project is
// re-read with its task and time lists, an unchanged one re-reads its tasks.
void TfrmProject::CheckOpenedProject()
{
    try {
        if (Projects->ProjectChanged(CurrentProjectId())) {
            Projects->ReloadLists();
        } else {
            qryProjectsAfterScroll();
            emit Projects->todoReloadRequested();
        }
    } catch (const EDatabaseError& error) {
        DM.ShowDatabaseError(error);
    }
}

void TfrmProject::grdProjectsDblClickCell(int row)
{
    if (row > 0 && grdProjects->RecordCount() > 0)
        ChangePage(btnProjectDetails);
}

void TfrmProject::qryProjectsAfterScroll()
{
    const TJEXProjectEnables e = ProjectRowEnables(Projects->CurrentRowState(), Projects->Rights());
    btnProjectDetails->setEnabled(e.projectDetails);
    btnProjectDetails->setProperty("Tag", e.detailsTag);
    btnAddProject->setEnabled(Projects->Rights().canInsert);
    ApplyRowEnables(e);
    // The list's print menu is there once the print dialog is.
    btnPrintList->setEnabled(e.printList && IJEXPrintDialog::instance());
}
