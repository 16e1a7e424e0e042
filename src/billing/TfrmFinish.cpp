/*
 * Builds the billing dialog's widgets and passes every decision on to the controller.
 * BuildControls creates the widgets lazily, guarded by pnlHeader, and each entry point calls it,
 * so setVisible, ShowModal and tests that call the steps directly all find the controls in place.
 * ShowModal runs FormShow (select caption and icons), FormActivate (project header, stamp list,
 * grid layout, button rights), the modal loop and FormClose, in that order. Button clicks and
 * tick-cell clicks go to the controller, and afterwards the select button's caption and icon
 * follow the controller's tag.
 */
#include "billing/TfrmFinish.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "platform/TJEXDataSet.h"
#include "ui/TJEXGridHelper.h"
#include "ui/TJEXUiContext.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Indexes into the 16-pixel image collection: the select button shows tick-all while its next
// click ticks all, and tick-none after it has ticked.
constexpr int ImageTickAll = TdmImages::TickAllImage;
constexpr int ImageTickNone = TdmImages::TickNoneImage;

// "Alle markieren" / "Keine markieren" keep one Alt letter whichever they show.
QString selectCaption(const QString& caption)
{
    // "Alle markieren" becomes "Alle &markieren", so Alt+M stays the shortcut whichever caption
    // the controller hands over; a caption without " markieren" passes unchanged.
    return QString(caption).replace(QStringLiteral(" markieren"), QStringLiteral(" &markieren"));
}

TGUXToolbutton* toolButton(const QString& caption, const char* name, QWidget* parent)
{
    // The parent takes ownership through Qt's object tree; findChild and style sheets match the
    // object name.
    auto* button = new TGUXToolbutton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void setImage(TGUXToolbutton* button, int index)
{
    // Without the image module or its collection, the button's icon is left as it is.
    if (dmImages && dmImages->imgCollect16)
        button->setIcon(dmImages->imgCollect16->icon(index));
}

QLabel* dataText(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Values can be selected and copied with the mouse but not edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TfrmFinish::TfrmFinish(TDM1& dm, TJEXUiContext& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_controller(dm, ui)
{
    setObjectName(QStringLiteral("frmFinish"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Abrechnen"));
    resize(1097, 637);
    QFont font(QStringLiteral("Segoe UI"));
    setFont(font);
    // The controls are made when the dialog is first used: it is created at
    // start-up, long before anybody bills.
}

void TfrmFinish::setVisible(bool visible)
{
    // Building before the base call means the first show, by any route, already has every widget
    // laid out.
    if (visible)
        BuildControls();
    QDialog::setVisible(visible);
}

TfrmFinish::~TfrmFinish() = default;

void TfrmFinish::BuildControls()
{
    // pnlHeader is the first widget set, so non-null means an earlier call built everything; a
    // second QVBoxLayout on this dialog would not be installed.
    if (pnlHeader)
        return;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    pnlHeader = new QFrame(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setAutoFillBackground(true);
    // The selectors are scoped to pnlHeader, so only its background and labels turn dark and
    // white, not the labels of the rest of the dialog.
    pnlHeader->setStyleSheet(QStringLiteral("#pnlHeader { background: #2d2d30; } #pnlHeader QLabel { color: white; "
                                            "font-size: 12pt; }"));
    auto* header = new QHBoxLayout(pnlHeader);
    lblHeader = new QLabel(QStringLiteral("  Zeitstempel abrechnen"), pnlHeader);
    btnSimple = toolButton(QStringLiteral("Einfach"), "btnSimple", pnlHeader);
    btnExtended = toolButton(QStringLiteral("Erweitert"), "btnExtended", pnlHeader);
    // Stretch 1 lets the title take the free width and pushes both mode buttons to the right edge.
    header->addWidget(lblHeader, 1);
    header->addWidget(btnSimple);
    header->addWidget(btnExtended);
    column->addWidget(pnlHeader);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    grpProject = new TGUXGroupBox(QStringLiteral("Projektdaten"), this);
    grpProject->setObjectName(QStringLiteral("grpProject"));
    auto* fields = new QGridLayout(grpProject);
    // A value (a long customer name) keeps a clear gap to the next caption.
    fields->setHorizontalSpacing(18);
    txCustomerNumber = dataText("txCustomerNumber", grpProject);
    txCustomer = dataText("txCustomer", grpProject);
    txProjectNumber = dataText("txProjectNumber", grpProject);
    txAddress = dataText("txAddress", grpProject);
    txDocumentNumber = dataText("txDocumentNumber", grpProject);
    const std::pair<const char*, QLabel*> rows[] = {{"Kunden-Nr", txCustomerNumber}, {"Kunde", txCustomer},
                                                    {"Projektnummer", txProjectNumber}, {"Adresse", txAddress},
                                                    {"Belegnummer", txDocumentNumber}};
    int row = 0;
    for (const auto& [caption, text] : rows) {
        // Three caption/value pairs per grid row: entry n goes to row n/3, columns 2*(n%3) and
        // 2*(n%3)+1, so "Adresse" (n=3) opens row 1 at columns 0 and 1 and "Belegnummer" (n=4)
        // sits at columns 2 and 3.
        fields->addWidget(new QLabel(QString::fromUtf8(caption), grpProject), row / 3, (row % 3) * 2);
        fields->addWidget(text, row / 3, (row % 3) * 2 + 1);
        ++row;
    }
    body->addWidget(grpProject);

    pager = new QStackedWidget(this);
    pager->setObjectName(QStringLiteral("pager"));
    pSimple = new QWidget(pager);
    pSimple->setObjectName(QStringLiteral("pSimple"));
    auto* simple = new QVBoxLayout(pSimple);
    simple->setContentsMargins(0, 0, 0, 0);
    grpTime = new TGUXGroupBox(QStringLiteral("Zeitstempel"), pSimple);
    grpTime->setObjectName(QStringLiteral("grpTime"));
    auto* timeLayout = new QVBoxLayout(grpTime);
    grdTime = new TDBJEXGrid(grpTime);
    grdTime->setObjectName(QStringLiteral("grdTime"));
    grdTime->setRegistryKey(QStringLiteral("ZEITEN_PROJEKT_SA1"));
    grdTime->AddColumn(QStringLiteral("ABRECHNEN"), QStringLiteral("A"), 24);
    grdTime->AddColumn(QStringLiteral("BEGINN"), QStringLiteral("Startzeit"), 146);
    grdTime->AddColumn(QStringLiteral("ENDE"), QStringLiteral("Endzeit"), 135);
    grdTime->AddColumn(QStringLiteral("SUMME"), QStringLiteral("Summe (min)"), 79);
    grdTime->AddColumn(QStringLiteral("TYP"), QStringLiteral("Typ"), 31);
    grdTime->AddColumn(QStringLiteral("POSITION"), QStringLiteral("Beleg Pos."), 62);
    grdTime->AddColumn(QStringLiteral("BETREFF"), QStringLiteral("Aufgabe"), 226);
    grdTime->AddColumn(QStringLiteral("KOMMENTAR_PLAINTEXT"), QStringLiteral("Kommentar"), 226);
    grdTime->AddColumn(QStringLiteral("ERSTELLT"), QStringLiteral("Erstellt"), 158);
    grdTime->AddColumn(QStringLiteral("ERSTELLT_VON"), QStringLiteral("Erstellt von"), 112);
    grdTime->AddColumn(QStringLiteral("POS_ID"), QStringLiteral("POS_ID"), 40, -1);
    grdTime->AddColumn(QStringLiteral("ABGERECHNET"), QStringLiteral("ABGERECHNET"), 40, -1);
    // The grid shows the controller's dataset, opened in FormActivate and closed in FormClose; the
    // field names above must match its fields, including the calculated SUMME.
    grdTime->setDataSet(&m_controller.qryTime());
    timeLayout->addWidget(grdTime);
    auto* bottom = new QHBoxLayout;
    btnSave = toolButton(QStringLiteral("&Abrechnen"), "btnSave", grpTime);
    btnSelect = toolButton(selectCaption(QStringLiteral("Alle markieren")), "btnSelect", grpTime);
    btnAllesBerechnen = toolButton(QStringLiteral("a&lles Abrechnen"), "btnAllesBerechnen", grpTime);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnSelect);
    bottom->addWidget(btnAllesBerechnen);
    bottom->addStretch(1);
    timeLayout->addLayout(bottom);
    simple->addWidget(grpTime);
    pager->addWidget(pSimple);
    body->addWidget(pager, 1);
    column->addLayout(body, 1);

    // With this as context, the connections end when the dialog is destroyed.
    connect(btnSave, &QAbstractButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnSelect, &QAbstractButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnAllesBerechnen, &QAbstractButton::clicked, this, [this] { btnAllesBerechnenClick(); });
    // The grid edits nothing in place: a click on a tick cell, or Space on its
    // row, writes the tick, guarded against rows billed or changed meanwhile.
    grdTime->OnClickCell = [this](int row, int column) { grdTimeCellClicked(row, column); };
    grdTime->setTickField(QStringLiteral("ABRECHNEN"));
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

int TfrmFinish::ShowModal()
{
    // FormShow resets the select state, FormActivate loads the header and the list, and FormClose
    // closes the list after the loop, whether it was accepted or not.
    FormShow();
    FormActivate();
    // Accepted when btnAllesBerechnenClick closes the dialog; the value goes unchanged to the
    // caller.
    const int result = exec();
    FormClose();
    return result;
}

void TfrmFinish::FormShow()
{
    BuildControls();
    m_controller.FormShow();
    // The controller reset its tag just above, so this shows "Alle &markieren" with the tick-all
    // image.
    btnSelect->setText(selectCaption(m_controller.SelectCaption()));
    setImage(btnSelect, ImageTickAll);
    setImage(btnSave, TdmImages::SaveImage);
}

void TfrmFinish::FormActivate()
{
    BuildControls();
    // The pager holds only the simple page, which is why both mode buttons are hidden below.
    pager->setCurrentWidget(pSimple);
    // The header read and the layout load below both run through RunReported, so the UI context
    // handles their errors.
    m_ui.RunReported([this] {
        const FinishProjectHeader header = m_controller.ReadProjectHeader();
        txCustomerNumber->setText(header.customerNumber);
        txCustomer->setText(header.customerName);
        txProjectNumber->setText(header.projectNumber);
        txAddress->setText(header.address);
        txDocumentNumber->setText(header.documentNumber);
    });
    m_controller.FormActivate();
    m_ui.GridHelper().Init(grdTime);
    m_ui.RunReported([this] { m_ui.GridHelper().GridLoadLayout(grdTime); });
    btnSimple->hide();
    btnExtended->hide();
    UpdateButtons();
}

void TfrmFinish::FormClose()
{
    m_controller.FormClose();
}

void TfrmFinish::UpdateButtons()
{
    BuildControls();
    // Without the right to edit projects the list is for reading only.
    const bool canBill = m_controller.CanBill();
    btnSave->setEnabled(canBill);
    btnSelect->setEnabled(canBill);
    btnAllesBerechnen->setEnabled(canBill);
}

void TfrmFinish::btnSelectClick()
{
    BuildControls();
    // The controller writes the ticks and flips its tag; its return says whether this click
    // ticked, so the icon then offers the opposite action.
    const bool ticked = m_controller.btnSelectClick();
    btnSelect->setText(selectCaption(m_controller.SelectCaption()));
    setImage(btnSelect, ticked ? ImageTickNone : ImageTickAll);
}

void TfrmFinish::btnSaveClick()
{
    // No widget needs updating here: the controller refreshes the list itself and reports through
    // dialogs.
    m_controller.btnSaveClick();
}

void TfrmFinish::btnAllesBerechnenClick()
{
    BuildControls();
    // Ticks every tickable stamp and bills them; true only when the run left AllesBerechnet set,
    // and then the dialog closes as accepted.
    const bool close = m_controller.btnAllesBerechnenClick();
    btnSelect->setText(selectCaption(m_controller.SelectCaption()));
    if (close)
        accept();
}

void TfrmFinish::grdTimeCellClicked(int dataRow, int column)
{
    BuildControls();
    // Column 0 and indexes past the last column are ignored; the controller rejects any field
    // other than the tick field.
    if (column <= 0 || column >= grdTime->ColumnCount())
        return;
    const QString field = grdTime->Column(column).FieldName;
    // Grid data rows start at 1 and dataset rows at 0: a click on grid row 3 toggles dataset row
    // 2.
    if (m_controller.grdTimeCanEditCell(dataRow - 1, field))
        m_controller.ToggleTick(dataRow - 1);
}
