/*
 * Builds and runs the modal list of due tasks: a toolbar with four period buttons and a close
 * button sits above a grid bound to the controller's query. The first show event of each showing
 * restores the window position, sets up the grid, reads the due settings and selects the "Fällig"
 * page. Each period button and each grid sort re-runs the query with the grid's current order. A
 * double click hands the row's project to the jump and closes with result 2, or explains why the
 * list stays open. Closing saves the position and closes the query once per showing.
 */
#include "workspace/todos/TfrmTodoDueDate.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TdmImages.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/TJEXListParts.h"
#include "workspace/TJEXWindowPlacement.h"
#include "workspace/todos/IJEXProjectJump.h"
#include "workspace/todos/core/TTodoListController.h"

#include <QVBoxLayout>

TfrmTodoDueDate::TfrmTodoDueDate(TDM1& dm, TJEXUiContext& ui, TGUXImageList* statusImages,
                                 TGUXImageList* priorityImages, QWidget* owner, IJEXProjectJump* jump)
    : QDialog(owner), DM(dm), m_ui(ui), m_controller(dm), m_jump(jump)
{
    setObjectName(QStringLiteral("frmTodoDueDate"));
    // Registered before the first resize, so the 900 x 480 size set below goes through the screen
    // fit when the window is shown.
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Fällige Aufgaben"));
    BuildControls(statusImages, priorityImages);
    resize(900, 480);
}

TfrmTodoDueDate::~TfrmTodoDueDate() = default;

TGUXToolbutton* TfrmTodoDueDate::PeriodButton(int period, const char* name)
{
    // The period goes into the "Tag" property, which SelectPage reads back to learn the period of
    // whichever button was clicked.
    auto* button = new TGUXToolbutton(TTodoDueListController::ButtonCaption(period), tlbPeriods);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("Tag", period);
    button->setGroupIndex(1);  // the four work as a group: the pressed one stays down
    tlbPeriods->addControl(button);
    // The lambda captures the button itself, so one slot serves all four period buttons.
    connect(button, &QAbstractButton::clicked, this, [this, button] { SelectPage(button); });
    return button;
}

void TfrmTodoDueDate::BuildControls(TGUXImageList* statusImages, TGUXImageList* priorityImages)
{
    auto* column = new QVBoxLayout(this);
    tlbPeriods = new TGUXPanel(this);
    tlbPeriods->setObjectName(QStringLiteral("tlbPeriods"));
    btnDueDate = PeriodButton(TTodoDuePeriod::Due, "btnDueDate");
    btnWeek = PeriodButton(TTodoDuePeriod::Week, "btnWeek");
    btnNextSeven = PeriodButton(TTodoDuePeriod::NextSeven, "btnNextSeven");
    btnMonth = PeriodButton(TTodoDuePeriod::Month, "btnMonth");
    btnClose = new TGUXToolbutton(QStringLiteral("S&chliessen"), tlbPeriods);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    tlbPeriods->addControlRight(btnClose);
    // Result 2 is the same result a successful jump gives, so callers cannot tell the two apart.
    connect(btnClose, &QAbstractButton::clicked, this, [this] { done(2); });
    column->addWidget(tlbPeriods);

    grpTodoDue = new TGUXGroupBox(TTodoDueListController::PageCaption(TTodoDuePeriod::Due), this);
    grpTodoDue->setObjectName(QStringLiteral("grpTodoDue"));
    // The group box gets its page pictures only when the shared image module exists; otherwise
    // PageImage indexes are set on a box without images.
    if (dmImages)
        grpTodoDue->setImages(dmImages->imgCollect16);
    auto* inner = new QVBoxLayout(grpTodoDue);
    grdTodoDueDate = TJEXListParts::listGrid(grpTodoDue, "grdTodoDueDate", TTodoDueListController::LayoutKey);
    // ZP_ID is the column the double click reads to find the project.
    const TJEXGridColumnSpec columns[] = {{"PROJEKTNUMMER", "Projekt-Nr.", 80, 0}, {"NAME", "Projektname", 180, 0},
                              {"KUN_NAME", "Kunde", 160, 0},          {"CALC_STATUS", "S", 24, 0},
                              {"PRIORITAET", "Prio", 36, 0},          {"FAELLIG", "Fällig", 118, 0},
                              {"BETREFF", "Betreff", 200, 0},         {"GESCHAETZT_ZEIT", "Geschätzt", 60, 0},
                              {"ERSTELLT", "Erstellt", 118, 0},       {"ERSTELLT_VON", "Ersteller", 100, 0},
                              {"ZP_ID", "ZP_ID", 40, -1},             {"ZA_ID", "ZA_ID", 40, -1}};
    TJEXListParts::addColumns(grdTodoDueDate, columns);
    grdTodoDueDate->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTodoDueDate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid shows the controller's dataset directly, so every RefreshDueQuery is what the grid
    // displays.
    grdTodoDueDate->setDataSet(&m_controller.qryTodo());
    // The calculated CALC_STATUS and the stored PRIORITAET show pictures from the main window's
    // lists handed to the constructor.
    grdTodoDueDate->SetPictureColumn(grdTodoDueDate->ColumnOfField(QStringLiteral("CALC_STATUS")), statusImages);
    grdTodoDueDate->SetPictureColumn(grdTodoDueDate->ColumnOfField(QStringLiteral("PRIORITAET")), priorityImages);
    grdTodoDueDate->OnGridHint = [this](int row, int, QString& hint) {
        // Row 0 and an empty grid give no hint. A null text from StatusHint leaves the grid's own
        // hint untouched.
        if (row <= 0 || grdTodoDueDate->RecordCount() == 0)
            return;
        const QString text =
            TTodoListController::StatusHint(grdTodoDueDate->GetValue(QStringLiteral("CALC_STATUS"), row, -1));
        if (!text.isNull())
            hint = text;
    };
    grdTodoDueDate->OnDblClickCell = [this](int row, int column) { grdTodoDueDateDblClickCell(row, column); };
    // Sorting is done in SQL: a sort click re-runs the query, which picks up the grid's new order
    // text.
    grdTodoDueDate->OnCanSort = [this](int) { RefreshDueQuery(); };
    inner->addWidget(grdTodoDueDate);
    column->addWidget(grpTodoDue, 1);
}

void TfrmTodoDueDate::showEvent(QShowEvent* event)
{
    // The show event can fire more than once while the dialog is open, so m_shown limits the
    // set-up to once per showing; done clears it again.
    if (!m_shown) {
        m_shown = true;
        LoadPosition();
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmTodoDueDate::FormShow()
{
    TJEXGridHelper& helper = m_ui.GridHelper();
    helper.Init(grdTodoDueDate, {});
    // Init and Sort come before the layout is loaded and before the query first opens, so the
    // first query already uses the grid's order.
    helper.Sort(grdTodoDueDate, true);
    m_ui.RunReported([this, &helper] {
        // The saved layout is loaded only while a client connection exists; the due states are
        // read either way.
        if (DM.Clients->IsConnected())
            helper.GridLoadLayout(grdTodoDueDate);
        // This must run before SelectPage, because the refresh builds its conditions from the
        // options filled here.
        m_controller.BuildDueStateList();
    });
    // Each showing starts on the "Fällig" page, whichever page was open last time.
    SelectPage(btnDueDate);
}

void TfrmTodoDueDate::SelectPage(TGUXToolbutton* sender)
{
    const int period = sender->property("Tag").toInt();
    m_controller.SetPeriod(period);
    grpTodoDue->setCaption(TTodoDueListController::PageCaption(period));
    grpTodoDue->setImageIndex(TTodoDueListController::PageImage(period));
    // Only the pressed button stays down. This keeps the button group right even when SelectPage
    // is called from code and not by a click.
    for (TGUXToolbutton* button : {btnDueDate, btnWeek, btnNextSeven, btnMonth})
        button->setDown(button == sender);
    RefreshDueQuery();
}

void TfrmTodoDueDate::RefreshDueQuery()
{
    // The grid's order text is passed along so that a period change keeps the current sort.
    m_ui.RunReported([this] { m_controller.RefreshDueQuery(grdTodoDueDate->OrderByText()); });
}

const char* const TfrmTodoDueDate::ProjectNotListedText =
    "Das Projekt ist in der aktuellen Liste nicht sichtbar (Filter oder Suche).";

void TfrmTodoDueDate::grdTodoDueDateDblClickCell(int row, int column)
{
    // A click on row 0, on column 0 or in an empty grid does nothing.
    if (row <= 0 || column <= 0 || grdTodoDueDate->RecordCount() == 0)
        return;
    const int projectId = grdTodoDueDate->GetValue(QStringLiteral("ZP_ID"), row, 0);
    if (projectId <= 0)
        return;
    // Without a jump the list only closes. With one, a refusal keeps the dialog open and tells the
    // user why.
    if (m_jump && !m_jump->showProject(projectId)) {
        // The user is told why nothing happens; the list stays for another choice.
        m_ui.Dialog().Info(QString::fromUtf8(ProjectNotListedText));
        return;
    }
    done(2);
}

void TfrmTodoDueDate::done(int result)
{
    // Only the first done of a showing saves the position and closes the query; later calls go
    // straight to QDialog.
    if (m_shown) {
        m_shown = false;
        SavePosition();
        // Closing the query frees the result until the next showing opens it again.
        m_controller.qryTodo().close();
    }
    QDialog::done(result);
}

// ---- Window position -------------------------------------------------------------------------

void TfrmTodoDueDate::LoadPosition()
{
    // The window position is stored under the controller's PositionKey and restored from it.
    TJEXWindowPlacement::Restore(*this, QString::fromLatin1(TTodoDueListController::PositionKey));
}

void TfrmTodoDueDate::SavePosition()
{
    TJEXWindowPlacement::Save(*this, QString::fromLatin1(TTodoDueListController::PositionKey));
}
