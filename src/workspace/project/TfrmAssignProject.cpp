/*
 * A modal picker that lists projects from TJEXRowMover::PickerSql and returns the chosen one's
 * ZP_ID. SetProjectId prepares the query's parameters. Each show opens the list, and the label and
 * the assign button follow whether rows came back. Closing the dialog by any route closes the
 * query, so the next show reads it again with whatever SetProjectId set since.
 */
#include "workspace/project/TfrmAssignProject.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TdmImages.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "workspace/project/core/TJEXRowMover.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmAssignProject::TfrmAssignProject(TDM1& dm, TJEXUiContext& ui, QWidget* owner)
    : QDialog(owner), DM(dm), m_ui(ui)
{
    setObjectName(QStringLiteral("frmAssignProject"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Projekt auswählen"));
    // The list is only read; its SQL and parameters belong to TJEXRowMover, so the columns below
    // must match the names that SQL returns.
    qryProjects = new TJEXDataSet(DM.Connection(), this);
    qryProjects->setReadOnly(true);
    qryProjects->setSql(TJEXRowMover::PickerSql());

    auto* column = new QVBoxLayout(this);
    pnlMain = new TGUXInfoPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setHeadline(QStringLiteral("Projekt zuweisen"));
    if (dmImages) {
        pnlMain->setHeaderImageCollection(dmImages->imgCollect48);
        pnlMain->setHeaderImageIndex(TdmImages::AssignImage);
    }
    column->addWidget(pnlMain);
    grdProjects = new TDBJEXGrid(this);
    grdProjects->setObjectName(QStringLiteral("grdProjects"));
    grdProjects->AddColumn(QStringLiteral("PROJEKTNUMMER"), QStringLiteral("Projekt Nr."), 90);
    grdProjects->AddColumn(QStringLiteral("NAME"), QStringLiteral("Projektname"), 200);
    grdProjects->AddColumn(QStringLiteral("KUNDE"), QStringLiteral("Kunde"), 200);
    grdProjects->AddColumn(QStringLiteral("FORTSCHRITT"), QStringLiteral("Fortschritt"), 70);
    grdProjects->AddColumn(QStringLiteral("BESCHREIBUNG_PLAINTEXT"), QStringLiteral("Projekt Beschreibung"), 250);
    grdProjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProjects->setDataSet(qryProjects);
    // Row 0 is ignored. The assignment takes the data set's current row, not the row argument.
    grdProjects->OnDblClickCell = [this](int row, int) {
        if (row > 0)
            btnAssignClick();
    };
    column->addWidget(grdProjects, 1);
    lblNoRecord = new QLabel(QStringLiteral("Keine Daten zum Zuweisen vorhanden!"), this);
    lblNoRecord->setObjectName(QStringLiteral("lblNoRecord"));
    lblNoRecord->setVisible(false);
    column->addWidget(lblNoRecord);
    auto* tools = new TGUXPanel(this);
    btnClose = new TGUXToolbutton(QStringLiteral("Schliessen"), tools);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnAssign = new TGUXToolbutton(QStringLiteral("Zuweisen"), tools);
    btnAssign->setObjectName(QStringLiteral("btnAssign"));
    tools->addControlRight(btnClose);
    tools->addControlRight(btnAssign);
    column->addWidget(tools);
    connect(btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnAssign, &QAbstractButton::clicked, this, [this] { btnAssignClick(); });
    resize(760, 420);
}

TfrmAssignProject::~TfrmAssignProject() = default;

// Call this before the dialog is shown: FormShow opens the query only when it is closed, so
// parameters set while it is open are not read until the next show.
void TfrmAssignProject::SetProjectId(int value)
{
    FProjectId = value;
    TJEXRowMover::PreparePicker(*qryProjects, DM.Clients->Settings.ActiveUserId, value);
}

void TfrmAssignProject::FormShow()
{
    // A failed open is shown to the user and leaves the query closed, which the next step treats
    // as no rows.
    if (!qryProjects->isOpen()) {
        try {
            qryProjects->open();
        } catch (const EDatabaseError& error) {
            m_ui.ShowDatabaseError(error);
        }
    }
    // Rows are there only with the query open and not empty; otherwise the note is shown and
    // Zuweisen is disabled.
    const bool rows = qryProjects->isOpen() && !qryProjects->isEmpty();
    lblNoRecord->setVisible(!rows);
    btnAssign->setEnabled(rows);
}

void TfrmAssignProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the owner's top-level window before the list is read.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    FormShow();
}

void TfrmAssignProject::btnAssignClick()
{
    // This guards both the button and the double click: with nothing listed, FNewProjectId keeps
    // its earlier value and the dialog stays open.
    if (!qryProjects->isOpen() || qryProjects->isEmpty())
        return;
    // The id is taken from the current row's ZP_ID, not from a grid column; it stays 0 when the
    // dialog is rejected before any assignment.
    FNewProjectId = qryProjects->value(QStringLiteral("ZP_ID")).toInt();
    accept();
}

void TfrmAssignProject::done(int result)
{
    // Closing here, for accept and reject alike, makes the next FormShow reopen the query.
    qryProjects->close();
    QDialog::done(result);
}
