/*
 * A read-only dialog with two stacked pages. One shows the customer's address data and contacts,
 * the other the documents linked to the project. TJEXCustomerInfo owns the three queries, and the
 * grids are bound to them while the pages are built. Each show resets to the customer page and
 * reads the customer by FCustomerId. The document list is read only when the user switches to
 * Beleginfo, by FProjectId. Mail buttons and contact double clicks hand an address to
 * TJEXCustomerInfo::OpenMail. Closing the dialog closes all queries.
 */
#include "workspace/project/TfrmCustomerInfo.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TdmImages.h"
#include "platform/EDatabaseError.h"
#include "platform/TJEXDataSet.h"
#include "ui/TJEXGridHelper.h"
#include "workspace/project/core/TJEXCustomerInfo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The values can be selected with the mouse, so the user can copy them; they are not editable.
QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Every group gets a vertical layout here. BuildCustomerPage casts customer->layout() to
// QVBoxLayout and relies on it.
TGUXGroupBox* group(const QString& caption, QWidget* parent)
{
    auto* box = new TGUXGroupBox(caption, parent);
    new QVBoxLayout(box);
    return box;
}

// "a / b", or the one that is there.
QString pair(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QStringLiteral(" / ") + second;
}

}  // namespace

// The initializer creates m_info before the body runs, so the page builders can bind the grids to
// its queries.
TfrmCustomerInfo::TfrmCustomerInfo(TDM1& dm, TJEXUiContext& ui, QWidget* owner, IJEXDocumentOpener* opener)
    : QDialog(owner), m_ui(ui), m_info(std::make_unique<TJEXCustomerInfo>(dm.Connection(), opener))
{
    setObjectName(QStringLiteral("frmCustomerInfo"));
    TGUXScreenFit::fitWhenShown(*this);
    setWindowTitle(QStringLiteral("Kunden / Beleg Info"));
    auto* column = new QVBoxLayout(this);
    auto* header = new TGUXInfoPanel(this);
    header->setObjectName(QStringLiteral("pnlMain"));
    header->setHeadline(QStringLiteral("Kunden / Beleg Informationen"));
    if (dmImages) {
        header->setHeaderImageCollection(dmImages->imgCollect48);
        header->setHeaderImageIndex(TdmImages::CustomerInfoImage);
    }
    column->addWidget(header);
    pMain = new QStackedWidget(this);
    pMain->setObjectName(QStringLiteral("pMain"));
    // The customer page must be built before the connections below, which use btnEmail, btnEmail2
    // and grdContact, the widgets it creates.
    pMain->addWidget(BuildCustomerPage());
    pMain->addWidget(BuildProcessPage());
    column->addWidget(pMain, 1);

    auto* tools = new TGUXPanel(this);
    btnCustomer = new TGUXToolbutton(QStringLiteral("Kundeninfo"), tools);
    btnCustomer->setObjectName(QStringLiteral("btnCustomer"));
    btnProcess = new TGUXToolbutton(QStringLiteral("Beleginfo"), tools);
    btnProcess->setObjectName(QStringLiteral("btnProcess"));
    btnClose = new TGUXToolbutton(QStringLiteral("Schließen"), tools);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    tools->addControl(btnCustomer);
    tools->addControl(btnProcess);
    tools->addControlRight(btnClose);
    column->addWidget(tools);
    connect(btnCustomer, &QAbstractButton::clicked, this, [this] { btnCustomerClick(); });
    connect(btnProcess, &QAbstractButton::clicked, this, [this] { btnProcessClick(); });
    connect(btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
    // btnEmail reads EMAIL and btnEmail2 reads EMAIL2 from the customer row.
    connect(btnEmail, &QAbstractButton::clicked, this, [this] { btnEmailClick(false); });
    connect(btnEmail2, &QAbstractButton::clicked, this, [this] { btnEmailClick(true); });
    grdContact->OnDblClickCell = [this](int row, int col) { grdContactDblClickCell(row, col); };
    // The helper is set up for both grids only after both pages have created them.
    TJEXGridHelper& helper = m_ui.GridHelper();
    helper.Init(grdContact);
    helper.Init(grdRecords);
    resize(820, 520);
}

TfrmCustomerInfo::~TfrmCustomerInfo() = default;

QWidget* TfrmCustomerInfo::BuildCustomerPage()
{
    pageCustomer = new QWidget(this);
    pageCustomer->setObjectName(QStringLiteral("pageCustomer"));
    auto* column = new QVBoxLayout(pageCustomer);
    auto* customer = group(QStringLiteral("Kunde "), pageCustomer);
    auto* form = new QFormLayout;
    lblName = valueLabel(customer);
    lblAddress = valueLabel(customer);
    lblPhone = valueLabel(customer);
    lblFax = valueLabel(customer);
    lblMobile = valueLabel(customer);
    lblEmail = valueLabel(customer);
    btnEmail = new TGUXToolbutton(QStringLiteral("@"), customer);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail2 = new TGUXToolbutton(QStringLiteral("@"), customer);
    btnEmail2->setObjectName(QStringLiteral("btnEmail2"));
    auto* mail = new QHBoxLayout;
    mail->addWidget(lblEmail, 1);
    mail->addWidget(btnEmail);
    mail->addWidget(btnEmail2);
    form->addRow(QStringLiteral("Kundenname"), lblName);
    form->addRow(QStringLiteral("Adresse"), lblAddress);
    form->addRow(QStringLiteral("Telefon"), lblPhone);
    form->addRow(QStringLiteral("Fax"), lblFax);
    form->addRow(QStringLiteral("Mobil"), lblMobile);
    form->addRow(QStringLiteral("Email"), mail);
    // The form goes into the group's own vertical layout, from group(), under its caption.
    static_cast<QVBoxLayout*>(customer->layout())->addLayout(form);
    column->addWidget(customer);
    auto* contacts = group(QStringLiteral("Anprechpartner"), pageCustomer);
    grdContact = new TDBJEXGrid(contacts);
    grdContact->setObjectName(QStringLiteral("grdContact"));
    // The first column has no field. grdContactDblClickCell ignores column 0 and any column index
    // below 1.
    grdContact->AddColumn(QString(), QString(), 20);
    grdContact->AddColumn(QStringLiteral("KONTAKTNAME"), QStringLiteral("Name"), 180);
    grdContact->AddColumn(QStringLiteral("KONTAKTADRESSE"), QStringLiteral("Adresse"), 220);
    grdContact->AddColumn(QStringLiteral("FUNKTION"), QStringLiteral("Funktion"), 110);
    grdContact->AddColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon"), 110);
    grdContact->AddColumn(QStringLiteral("MOBILFUNK"), QStringLiteral("Mobil"), 110);
    grdContact->AddColumn(QStringLiteral("EMAIL"), QStringLiteral("EMail"), 160);
    grdContact->setDataSet(&m_info->qryContact());
    contacts->layout()->addWidget(grdContact);
    column->addWidget(contacts, 1);
    return pageCustomer;
}

QWidget* TfrmCustomerInfo::BuildProcessPage()
{
    pageProcess = new QWidget(this);
    pageProcess->setObjectName(QStringLiteral("pageProcess"));
    auto* column = new QVBoxLayout(pageProcess);
    auto* records = group(QStringLiteral("Zugewiesene Belege"), pageProcess);
    grdRecords = new TDBJEXGrid(records);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->AddColumn(QStringLiteral("VRENUM"), QStringLiteral("BelegNr."), 90);
    grdRecords->AddColumn(QStringLiteral("RDATUM"), QStringLiteral("Datum"), 80);
    grdRecords->AddColumn(QStringLiteral("BELEGART"), QStringLiteral("Belegart"), 140);
    grdRecords->AddColumn(QStringLiteral("KUNDE"), QStringLiteral("Kunde"), 180);
    grdRecords->AddColumn(QStringLiteral("PROJEKT"), QStringLiteral("Projekt"), 100);
    grdRecords->AddColumn(QStringLiteral("GEAEND"), QStringLiteral("Geändert"), 110);
    grdRecords->AddColumn(QStringLiteral("GEAEND_NAME"), QStringLiteral("Geändert von"), 100);
    // The date format is set on the query's field definition, so the grid shows RDATUM as
    // day.month.year.
    m_info->qryRecords().fieldDef(QStringLiteral("RDATUM")).displayFormat = QStringLiteral("dd.MM.yyyy");
    grdRecords->setDataSet(&m_info->qryRecords());
    records->layout()->addWidget(grdRecords);
    column->addWidget(records, 1);
    return pageProcess;
}

// The dialog is centred on the owner's window on every show, and then the customer is read again.
void TfrmCustomerInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    FormShow();
}

void TfrmCustomerInfo::FormShow()
{
    // Each show starts on the customer page; the document list is read later, in btnProcessClick.
    pMain->setCurrentWidget(pageCustomer);
    // When the read fails, the error is shown and ShowCustomer still runs; it finds the query
    // closed or empty and blanks every label.
    try {
        m_info->OpenCustomer(FCustomerId);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
    ShowCustomer();
}

// Each label is filled from the current customer row; with no row, every text is empty and both
// mail buttons are disabled.
void TfrmCustomerInfo::ShowCustomer()
{
    TJEXDataSet& customer = m_info->qryCustomer();
    const bool found = customer.isOpen() && !customer.isEmpty();
    const auto text = [&](const char* field) {
        return found ? customer.value(QString::fromLatin1(field)).toString() : QString();
    };
    lblName->setText(text("KUNNAME"));
    lblAddress->setText(text("ADRESSE"));
    lblPhone->setText(pair(text("TELE1"), text("TELE2")));
    lblFax->setText(text("FAX"));
    lblMobile->setText(text("FUNK"));
    lblEmail->setText(pair(text("EMAIL"), text("EMAIL2")));
    // Each button is enabled only when its own address field is set, independent of the combined
    // text in lblEmail.
    btnEmail->setEnabled(!text("EMAIL").isEmpty());
    btnEmail2->setEnabled(!text("EMAIL2").isEmpty());
}

void TfrmCustomerInfo::btnCustomerClick()
{
    // This only switches pages; the customer data from the last FormShow stays as it is.
    if (pMain->currentWidget() != pageCustomer)
        pMain->setCurrentWidget(pageCustomer);
}

void TfrmCustomerInfo::btnProcessClick()
{
    // The documents are queried only on a switch to this page. Clicking again while it is shown
    // does not re-read them, but each return from the customer page does.
    if (pMain->currentWidget() == pageProcess)
        return;
    pMain->setCurrentWidget(pageProcess);
    try {
        // OpenRecords does nothing for a project id of 0 or less, so the grid keeps what it held
        // before.
        m_info->OpenRecords(FProjectId);
    } catch (const EDatabaseError& error) {
        m_ui.ShowDatabaseError(error);
    }
}

void TfrmCustomerInfo::btnEmailClick(bool second)
{
    // The address comes from the query, not the label, because the label may hold two addresses
    // joined by " / ".
    TJEXDataSet& customer = m_info->qryCustomer();
    if (!customer.isOpen() || customer.isEmpty())
        return;
    const QString address = customer.value(second ? QStringLiteral("EMAIL2") : QStringLiteral("EMAIL")).toString();
    // An empty field opens nothing; OpenMail also drops addresses that MailTarget rejects.
    if (!address.isEmpty())
        m_info->OpenMail(address);
}

void TfrmCustomerInfo::grdContactDblClickCell(int row, int column)
{
    TJEXDataSet& contacts = m_info->qryContact();
    // Row 0 and column 0 are ignored, as are rows past the data set. Grid row n reads data set row
    // n - 1, so row 1 is the first contact.
    if (row <= 0 || column <= 0 || !contacts.isOpen() || contacts.isEmpty() || row > contacts.rowCount())
        return;
    const QString address = contacts.value(row - 1, contacts.fieldIndex(QStringLiteral("EMAIL"))).toString();
    if (!address.isEmpty())
        m_info->OpenMail(address);
}

void TfrmCustomerInfo::done(int result)
{
    // All three queries are closed on accept and reject alike, before the dialog finishes.
    m_info->CloseAll();
    QDialog::done(result);
}
