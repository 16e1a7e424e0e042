/*
 * Builds the "Vorgang auswählen" dialog in code: a header with the kind label, a toolbar whose two
 * checkable buttons switch between orders and invoices, and a splitter with the document grid over
 * the position grid, both bound to the controller's datasets. Each button and grid event is
 * forwarded to TJEXSelectProcessController inside m_ui.RunReported, and the kind label is
 * refreshed from it afterwards. The first show event of a showing centres the dialog and activates
 * the controller. done closes the controller's lists, re-enables the kind buttons and arms the
 * next activation, so the dialog can be shown again after closing.
 */
#include "billing/TfrmSelectProcess.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "platform/JexFunctions.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TJEXUiContext.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Wraps content in a titled group box; adding it to the box's layout reparents it, so the returned
// box owns it.
QGroupBox* framed(const QString& title, QWidget* content, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}
}  // namespace

TfrmSelectProcess::TfrmSelectProcess(TDM1& dm, TJEXUiContext& ui, QWidget* owner)
    : QDialog(owner), m_ui(ui), m_controller(dm, ui)
{
    setObjectName(QStringLiteral("frmSelectProcess"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Vorgang auswählen"));
    resize(900, 620);

    auto* header = new QLabel(QStringLiteral("  Vorgang auswählen"), this);
    QFont big = header->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    header->setFont(big);
    lblProcess = new QLabel(QStringLiteral("  - Auftrag -"), this);
    lblProcess->setFont(big);
    auto* head = new QHBoxLayout;
    head->addWidget(header);
    head->addWidget(lblProcess, 1);

    buildGrids();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(framed(QStringLiteral("Belege"), grdOrder, this));
    split->addWidget(framed(QStringLiteral("Positionen"), grdOrderPos, this));

    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(buildToolBar());
    root->addWidget(split, 1);

    // One column chooser serves the whole run; this form only makes sure it exists.
    m_ui.GridHelper().ColumnChooser();
    // Both grids get the helper's setup and then their stored layout, found by the registry keys
    // set in buildGrids.
    m_ui.RunReported([this] {
        for (TDBJEXGrid* grid : {grdOrder, grdOrderPos}) {
            m_ui.GridHelper().Init(grid);
            m_ui.GridHelper().GridLoadLayout(grid);
        }
    });
}

QWidget* TfrmSelectProcess::buildToolBar()
{
    auto* bar = new TGUXPanel(this);
    btnOk = new TGUXToolbutton(QStringLiteral("&Übernehmen"), bar);
    btnOrder = new TGUXToolbutton(QStringLiteral("&Auftrag"), bar);
    btnInvoice = new TGUXToolbutton(QStringLiteral("&Rechnung"), bar);
    // Order and invoice form a pair that FilterClick keeps exclusive by setting both check states
    // itself; order is the starting kind.
    btnOrder->setCheckable(true);
    btnInvoice->setCheckable(true);
    btnOrder->setChecked(true);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOrder->setObjectName(QStringLiteral("btnOrder"));
    btnInvoice->setObjectName(QStringLiteral("btnInvoice"));
    for (TGUXToolbutton* b : {btnOk, btnOrder, btnInvoice})
        bar->addControl(b);
    connect(btnOk, &QAbstractButton::clicked, this, &TfrmSelectProcess::btnOkClick);
    connect(btnOrder, &QAbstractButton::clicked, this, [this] { FilterClick(btnOrder); });
    connect(btnInvoice, &QAbstractButton::clicked, this, [this] { FilterClick(btnInvoice); });
    return bar;
}

void TfrmSelectProcess::buildGrids()
{
    TJEXSelectProcessController& c = m_controller;
    grdOrder = new TDBJEXGrid(this);
    grdOrder->setObjectName(QStringLiteral("grdOrder"));
    grdOrder->setRegistryKey(QStringLiteral("ZEITEN_AUFTRAG"));
    grdOrder->AddColumn(QStringLiteral("VRENUM"), QStringLiteral("Beleg Nr."), 90);
    grdOrder->AddColumn(QStringLiteral("KUN_NUM"), QStringLiteral("Ku-Nr."), 70);
    grdOrder->AddColumn(QStringLiteral("KUN_NAME"), QStringLiteral("Name des Kunden"), 200);
    grdOrder->AddColumn(QStringLiteral("KUN_STRASSE"), QStringLiteral("Adresse"), 150);
    grdOrder->AddColumn(QStringLiteral("PROJEKT"), QStringLiteral("Projekt / Beschreibung"), 200);
    grdOrder->AddColumn(QStringLiteral("ERST_NAME"), QStringLiteral("erstellt von"), 100);
    grdOrder->AddColumn(QStringLiteral("ERSTELLT"), QStringLiteral("erstellt"), 90);
    grdOrder->setDataSet(&c.qryOrder);

    grdOrderPos = new TDBJEXGrid(this);
    grdOrderPos->setObjectName(QStringLiteral("grdOrderPos"));
    grdOrderPos->setRegistryKey(QStringLiteral("ZEITEN_AUFTRAG_POS"));
    grdOrderPos->AddColumn(QStringLiteral("PROJEKT_ARTIKEL"), QStringLiteral("PA"), 30);
    grdOrderPos->AddColumn(QStringLiteral("POSITION"), QStringLiteral("Pos."), 40);
    grdOrderPos->AddColumn(QStringLiteral("ARTIKELTYP"), QStringLiteral("T"), 25);
    grdOrderPos->AddColumn(QStringLiteral("ARTNUM"), QStringLiteral("Artikelnummer"), 100);
    grdOrderPos->AddColumn(QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 260);
    grdOrderPos->AddColumn(QStringLiteral("MENGE"), QStringLiteral("Menge"), 60);
    grdOrderPos->AddColumn(QStringLiteral("ME_EINHEIT"), QStringLiteral("M.-Einheit"), 70);
    grdOrderPos->AddColumn(QStringLiteral("EPREIS"), QStringLiteral("E-Preis"), 70);
    grdOrderPos->AddColumn(QStringLiteral("RABATT"), QStringLiteral("Rabatt"), 60);
    grdOrderPos->AddColumn(QStringLiteral("GPREIS"), QStringLiteral("G-Preis"), 70);
    grdOrderPos->AddColumn(QStringLiteral("POS_ID"), QStringLiteral("POS"), 40, -1);
    grdOrderPos->setDataSet(&c.qryOrderPos);
    // "PA" is ticked with a click or Space on the row and stored at once; the controller decides.
    grdOrderPos->setTickField(QStringLiteral("PROJEKT_ARTIKEL"));
    // Only clicks in the PA column act: the current value is read, zero counting as unticked, and
    // its opposite is handed to the controller. Grid data rows start at 1 while the controller
    // counts from 0, hence row - 1 here and in the handlers below.
    grdOrderPos->OnClickCell = [this](int row, int column) {
        if (grdOrderPos->Column(column).FieldName != QLatin1String("PROJEKT_ARTIKEL"))
            return;
        const bool marked = grdOrderPos->GetValue(QStringLiteral("PROJEKT_ARTIKEL"), row, 0) != 0;
        m_ui.RunReported([&] { m_controller.SetMarked(row - 1, !marked); });
    };
    // Whether any cell may be edited is left to the controller, keyed by the column's field name.
    grdOrderPos->OnCanEditCell = [this](int row, int column, bool& canEdit) {
        canEdit = m_controller.CanEditCell(row - 1, grdOrderPos->Column(column).FieldName);
    };
    // Row 0 is skipped so the controller is never asked about index -1; imported positions are
    // drawn struck out.
    grdOrderPos->OnGetCellColor = [this](int row, int, TDBJEXGrid::CellLook& look) {
        if (row >= 1 && m_controller.IsImported(row - 1))
            look.strikeOut = true;
    };
    grdOrderPos->OnGridHint = [this](int row, int, QString& hint) { hint = m_controller.Hint(row - 1); };
}

// Disables both kind buttons so the user cannot switch away from the given source; done re-enables
// them. Only InvoiceSource selects invoices, every other value means orders.
void TfrmSelectProcess::SetSource(int source)
{
    btnOrder->setEnabled(false);
    btnInvoice->setEnabled(false);
    FilterClick(source == TJEXSelectProcessController::InvoiceSource ? btnInvoice : btnOrder);
}

void TfrmSelectProcess::FilterClick(TGUXToolbutton* sender)
{
    btnOrder->setChecked(sender == btnOrder);
    btnInvoice->setChecked(sender == btnInvoice);
    // The controller switches the kind first; showKind then relabels from KindLabel.
    m_ui.RunReported([&] {
        m_controller.SetKind(sender == btnInvoice ? TJEXSelectProcessController::Kind::Invoice
                                                  : TJEXSelectProcessController::Kind::Order);
    });
    showKind();
}

void TfrmSelectProcess::showKind()
{
    lblProcess->setText(QStringLiteral(" ") + m_controller.KindLabel());
}

void TfrmSelectProcess::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show event after construction or after done centres and activates; later show
    // events in the same showing return here.
    if (m_activated)
        return;
    m_activated = true;  // once per showing: the chosen document and the ticks survive our own messages
    centreOnOwner();
    m_ui.RunReported([this] { m_controller.Activate(); });
    showKind();
}

void TfrmSelectProcess::centreOnOwner()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    // Top-left corner that puts the dialog's centre on the centre of the owner's frame.
    QPoint topLeft = owner->frameGeometry().center() - rect().center();
    // Kept on the owner's screen when the owner is smaller than the dialog.
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // The upper bound is raised to at least the lower one so std::clamp gets a valid range:
        // with a screen area from x 0 to 1919, a 900-wide dialog is held within x 0 to 1019, and a
        // dialog wider than the area is pinned to its left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(topLeft);
}

void TfrmSelectProcess::btnOkClick()
{
    bool ok = false;
    // Repainting of the positions is suspended while TakeOver works through them; the dialog
    // closes as accepted only when TakeOver returned true, otherwise it stays open.
    grdOrderPos->setUpdatesEnabled(false);
    m_ui.RunReported([&] { ok = m_controller.TakeOver(); });
    grdOrderPos->setUpdatesEnabled(true);
    if (ok)
        done(QDialog::Accepted);
}

void TfrmSelectProcess::done(int result)
{
    // Any result but Accepted clears ArticleAdded and ProjectOnly, so a caller reading the outputs
    // after Cancel or the close box sees nothing taken over.
    if (result != QDialog::Accepted) {
        m_controller.ArticleAdded = 0;
        m_controller.ProjectOnly = false;
    }
    m_controller.CloseLists();
    btnOrder->setEnabled(true);
    btnInvoice->setEnabled(true);
    m_activated = false;
    QDialog::done(result);
}
