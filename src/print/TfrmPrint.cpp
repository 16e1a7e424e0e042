/*
 * A print dialog that shows and edits the state of a TfrmPrintController. Each Print entry builds
 * a ReportRequest, prepare starts the controller with it, and run shows the dialog modally.
 * buildForm creates the controls lazily. refresh copies the controller's lists and values into
 * them with m_refreshing set, so the change handlers ignore these updates. The first showEvent of
 * each opening activates the controller, and done closes it. Calls that may raise EDatabaseError
 * are wrapped, so the error text goes to the dialog's Error message.
 */
#include "print/TfrmPrint.h"

#include "GUX/TGUXLabelBuddies.h"
#include "GUX/TGUXNavBar.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXTabOrder.h"
#include "platform/EDatabaseError.h"
#include "print/ReportKinds.h"
#include "print/TfrmReportDesigner.h"
#include "print/engine/ReportPainter.h"
#include "platform/JexFunctions.h"
#include "ui/TGUXDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

TfrmPrint* frmPrint = nullptr;

namespace {



// When current is not in items, indexOf gives -1 and the box is left with no selection; the index
// change this causes is ignored because refresh, the only caller, sets m_refreshing first.
void setItems(QComboBox* box, const QStringList& items, const QString& current)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.indexOf(current));
}

}  // namespace

TfrmPrint::TfrmPrint(TJEXClients& clients, TGUXDialog& dialog, QWidget* parent)
    : QDialog(parent), m_controller(clients, dialog)
{
    setObjectName(QStringLiteral("frmPrint"));
    TGUXScreenFit::fitWhenShown(*this);
    SetFormCaption(this, QStringLiteral("Projekt Drucken"));
    // The controls are made when first needed (shown or filled): the dialog is
    // created at start-up, long before anybody prints.
}

TfrmPrint::~TfrmPrint()
{
    // Clears the shared instance only while it still points at this dialog, so another registered
    // dialog stays in place.
    if (IJEXPrintDialog::instance() == this) IJEXPrintDialog::setInstance(nullptr);
}

void TfrmPrint::setVisible(bool visible)
{
    // Builds the controls before the first show, so the dialog never appears empty.
    if (visible)
        buildForm();
    QDialog::setVisible(visible);
}

void TfrmPrint::buildForm()
{
    // NavBar serves as the built flag, which lets setVisible, showPage and refresh all call
    // buildForm in any order.
    if (NavBar)
        return;
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("<b>Drucken</b><br>Wählen Sie das gewünschte Ausgabeziel und ein Formular"));
    header->setObjectName(QStringLiteral("pnlHeader"));
    root->addWidget(header);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    NavBar = new TGUXNavBar;
    NavBar->setObjectName(QStringLiteral("NavBar"));
    // The list of the output entries: caption|tag|image, an empty caption is skipped.
    const int panel = NavBar->addPanel(QStringLiteral("&Ausgabe"));
    // "Drucker|1|0" gives the entry Drucker with tag 1 and "PDF|2|1" gives PDF with tag 2. The
    // third part is not used here, and the tag is what showPage receives.
    for (const QString& entry : QStringLiteral("Drucker|1|0,PDF|2|1").split(QLatin1Char(','))) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        if (parts.value(0).isEmpty()) continue;
        NavBar->addItem(panel, parts[0], parts.value(1).toInt());
    }
    NavBar->setFixedWidth(120);
    body->addWidget(NavBar);
    connect(NavBar, &TGUXNavBar::ItemClick, this, [this](int, int, int tag) { showPage(tag); });

    Pagecontrol = new TGUXPageControl;
    Pagecontrol->setHideAllTabs(true);
    body->addWidget(Pagecontrol, 1);

    cbForm = new QComboBox;
    cbForm->setObjectName(QStringLiteral("cbForm"));
    btnEdit = new QPushButton(QStringLiteral("&Bearbeiten"));
    btnPreview = new QPushButton(QStringLiteral("&Vorschau"));
    btnClose = new QPushButton(QStringLiteral("S&chließen"));

    pPrinter = new QWidget;
    auto* printerPage = new QVBoxLayout(pPrinter);
    m_printerFormSlot = new QVBoxLayout;
    printerPage->addWidget(new QLabel(QStringLiteral("Formular")));
    printerPage->addLayout(m_printerFormSlot);
    auto* printerForm = new QFormLayout;
    cbPrinter = new QComboBox;
    cbPrinterTrays = new QComboBox;
    edCopyCount = new QSpinBox;
    // Zero is allowed here; btnSetupClick still passes at least one copy to the system dialog.
    edCopyCount->setRange(0, 999);
    edCopyCount->setValue(1);
    printerForm->addRow(QStringLiteral("Ausgabeziel"), cbPrinter);
    printerForm->addRow(QStringLiteral("Druckerschacht"), cbPrinterTrays);
    printerForm->addRow(QStringLiteral("Kopien"), edCopyCount);
    printerPage->addLayout(printerForm);
    cbUserSettings = new QCheckBox(QStringLiteral("Benutzerdefinierte Einstellung verwenden"));
    printerPage->addWidget(cbUserSettings);
    printerPage->addStretch(1);
    m_printerButtons = new QHBoxLayout;
    // Owned by its page until showPage puts it into the page's button row.
    btnSetup = new QPushButton(QStringLiteral("&Einrichten"), pPrinter);
    btnPrint = new QPushButton(QStringLiteral("&Drucken"));
    printerPage->addLayout(m_printerButtons);
    Pagecontrol->addTab(pPrinter, QStringLiteral("Drucker"));

    pPDF = new QWidget;
    auto* pdfPage = new QVBoxLayout(pPDF);
    m_pdfFormSlot = new QVBoxLayout;
    pdfPage->addWidget(new QLabel(QStringLiteral("Formular")));
    pdfPage->addLayout(m_pdfFormSlot);
    pdfPage->addWidget(new QLabel(QStringLiteral("Ausgabeort")));
    auto* pathRow = new QHBoxLayout;
    PDFPath = new QLineEdit;
    btnPDFPath = new QPushButton(QStringLiteral("..."));
    btnPDFPath->setFixedWidth(32);
    btnPDFPath->setAccessibleName(QStringLiteral("Ausgabeort wählen"));
    pathRow->addWidget(PDFPath, 1);
    pathRow->addWidget(btnPDFPath);
    pdfPage->addLayout(pathRow);
    cbOpenPDF = new QCheckBox(QStringLiteral("Nach dem Speichern öffnen"));
    pdfPage->addWidget(cbOpenPDF);
    pdfPage->addStretch(1);
    m_pdfButtons = new QHBoxLayout;
    // Like btnSetup, btnPDF belongs to its page until showPage places it in that page's button
    // row.
    btnPDF = new QPushButton(QStringLiteral("&Speichern"), pPDF);
    pdfPage->addLayout(m_pdfButtons);
    Pagecontrol->addTab(pPDF, QStringLiteral("PDF"));

    // Every part carries its name, so it can be found by it.
    Pagecontrol->setObjectName(QStringLiteral("Pagecontrol"));
    pPrinter->setObjectName(QStringLiteral("pPrinter"));
    pPDF->setObjectName(QStringLiteral("pPDF"));
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinterTrays->setObjectName(QStringLiteral("cbPrinterTrays"));
    edCopyCount->setObjectName(QStringLiteral("edCopyCount"));
    cbUserSettings->setObjectName(QStringLiteral("cbUserSettings"));
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    PDFPath->setObjectName(QStringLiteral("PDFPath"));
    btnPDFPath->setObjectName(QStringLiteral("btnPDFPath"));
    cbOpenPDF->setObjectName(QStringLiteral("cbOpenPDF"));
    btnPDF->setObjectName(QStringLiteral("btnPDF"));

    // These handlers return early while m_refreshing is set, so refresh does not feed the
    // controller's own values back into it.
    connect(cbForm, &QComboBox::currentIndexChanged, this, &TfrmPrint::cbForm2Change);
    connect(cbPrinter, &QComboBox::currentIndexChanged, this, &TfrmPrint::cbPrinterChange);
    connect(cbPrinterTrays, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_refreshing) m_controller.selectTray(cbPrinterTrays->currentText());
    });
    connect(edCopyCount, &QSpinBox::valueChanged, this, &TfrmPrint::edCopyCountChange);
    // clicked, unlike toggled, is emitted only for user clicks, so setChecked in refresh does not
    // call cbUserSettingsClick.
    connect(cbUserSettings, &QCheckBox::clicked, this, &TfrmPrint::cbUserSettingsClick);
    // textEdited fires only for typing, not for setText in refresh or in the folder button's
    // handler.
    connect(PDFPath, &QLineEdit::textEdited, this, [this](const QString& text) { m_controller.setPdfFolder(text); });
    connect(cbOpenPDF, &QCheckBox::toggled, this, [this](bool on) { m_controller.setOpenPdfAfterSaving(on); });
    connect(btnPDFPath, &QPushButton::clicked, this, [this] {
        // The folder dialog starts at the current text, and cancelling returns an empty string,
        // which changes nothing. setText does not emit textEdited, so the controller is told
        // explicitly.
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Ausgabeort"), PDFPath->text());
        if (folder.isEmpty()) return;
        PDFPath->setText(folder);
        m_controller.setPdfFolder(folder);
    });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrint::Print);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmPrint::btnPreviewClick);
    connect(btnSetup, &QPushButton::clicked, this, &TfrmPrint::btnSetupClick);
    connect(btnPDF, &QPushButton::clicked, this, &TfrmPrint::btnPDFClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmPrint::btnEditClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, 290);
    // Starts on the printer page, which also lays out its button row for the first time.
    showPage(1);
    TGUXLabelBuddies::attach(this);  // fields are read out by their captions
}

// The shared controls move onto whichever page is shown.
void TfrmPrint::showPage(int tag)
{
    buildForm();
    // Tag 2 is the PDF page; any other tag shows the printer page.
    const bool pdf = tag == 2;
    // The side bar shows the page that is shown, also when a new opening starts on the printer.
    NavBar->SelectItemByTag(pdf ? 2 : 1);
    Pagecontrol->setActivePage(pdf ? pPDF : pPrinter);
    (pdf ? m_pdfFormSlot : m_printerFormSlot)->addWidget(cbForm);
    QHBoxLayout* buttons = pdf ? m_pdfButtons : m_printerButtons;
    // The row is laid out anew each time: one stretch, "Bearbeiten" first, so
    // the shared buttons sit at the same place on both pages.
    while (QLayoutItem* item = buttons->takeAt(0))
        delete item;  // a widget's item only; the widget is put back below
    buttons->addWidget(btnEdit);
    if (!pdf) buttons->addWidget(btnSetup);
    buttons->addStretch(1);
    buttons->addWidget(btnPreview);
    buttons->addWidget(pdf ? btnPDF : btnPrint);
    buttons->addWidget(btnClose);
    // The shared controls moved: Tab goes through the shown page as it reads.
    TGUXTabOrder::followLayout(this);
    // Chosen in the output list, the list keeps the keyboard: the arrows choose on, Tab goes into the page.
    if (NavBar->isAncestorOf(QApplication::focusWidget()))
        return;
    if (pdf)
        btnPDF->setFocus();
    else if (btnPrint->isEnabled())
        btnPrint->setFocus();
}

// A failing start reports its error and returns false, so run does not open the dialog. On success
// m_activated is cleared, so the next showEvent activates the controller again.
bool TfrmPrint::prepare(const ReportRequest& request)
{
    try {
        m_controller.start(request);
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
        return false;
    }
    m_activated = false;
    refresh();
    return true;
}

void TfrmPrint::run(const ReportRequest& request)
{
    // exec blocks until the dialog is closed through done.
    if (prepare(request)) exec();
}

void TfrmPrint::PrintTodoList(int ZP_ID) { run(ReportRequest::forProject(tpTodoList, ZP_ID)); }

void TfrmPrint::printProjectList(int userId) { run(ReportRequest::forProjectList(userId)); }

void TfrmPrint::PrintTimeList(int ZP_ID, int Filter, int ZA_ID, bool HideBilled)
{
    run(ReportRequest::forTimeList(ZP_ID, Filter, ZA_ID, HideBilled));
}

void TfrmPrint::PrintTime(int ZS_ID) { run(ReportRequest::forStamp(ZS_ID)); }

void TfrmPrint::PrintTodo(int ZA_ID) { run(ReportRequest::forTodo(ZA_ID)); }

void TfrmPrint::printProject(int ZP_ID) { run(ReportRequest::forProject(tpProject, ZP_ID)); }

void TfrmPrint::refresh()
{
    buildForm();
    // While m_refreshing is set, every setter below fires its change signal without reaching the
    // controller.
    m_refreshing = true;
    setItems(cbForm, m_controller.forms(), m_controller.form());
    setItems(cbPrinter, m_controller.printers(), m_controller.printer());
    setItems(cbPrinterTrays, m_controller.trays(), m_controller.tray());
    edCopyCount->setValue(m_controller.copies());
    // The enabled state follows canPrint, which edCopyCountChange also rechecks after each change
    // of the copy count.
    btnPrint->setEnabled(m_controller.canPrint());
    cbUserSettings->setChecked(m_controller.useUserSettings());
    // The folder is shown with native separators, and btnPDFClick converts it back before handing
    // it over.
    PDFPath->setText(QDir::toNativeSeparators(m_controller.pdfFolder()));
    cbOpenPDF->setChecked(m_controller.openPdfAfterSaving());
    btnEdit->setEnabled(m_controller.canEditLayout());
    m_refreshing = false;
}

void TfrmPrint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs once per opening: prepare and done clear m_activated, so showing the dialog again
    // within the same opening does not activate the controller twice.
    if (m_activated) return;
    m_activated = true;
    // Each opening starts on the printer page, even when the last one ended on the PDF page.
    showPage(1);
    try {
        // An activation error is reported, but refresh still runs, so the controls show what the
        // controller holds.
        m_controller.activate();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
    refresh();
}

void TfrmPrint::done(int result)
{
    try {
        // A close error is reported but does not stop the dialog from closing.
        m_controller.close();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
    m_activated = false;
    QDialog::done(result);
}

void TfrmPrint::cbForm2Change(int)
{
    if (m_refreshing) return;
    try {
        // The form is selected by the name shown in the box.
        m_controller.selectForm(cbForm->currentText());
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
}

void TfrmPrint::cbPrinterChange(int)
{
    if (m_refreshing) return;
    m_controller.selectPrinter(cbPrinter->currentText());
    // Refreshes after a printer change, so the tray list and the other values follow the
    // controller's state for that printer.
    refresh();
}

void TfrmPrint::edCopyCountChange(int value)
{
    if (m_refreshing) return;
    m_controller.setCopies(value);
    // Only the Print button's state is rechecked here; the rest of the form is left as it is.
    btnPrint->setEnabled(m_controller.canPrint());
}

void TfrmPrint::cbUserSettingsClick(bool checked)
{
    try {
        m_controller.setUseUserSettings(checked);
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
    // Refresh runs even after an error, so the check box shows the controller's value rather than
    // the click.
    refresh();
}

void TfrmPrint::Print()
{
    try {
        m_controller.print();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
}

std::unique_ptr<QPrintPreviewDialog> TfrmPrint::createPreview()
{
    // QPrintPreviewDialog gets only the raw printer pointer; ownership stays with the shared
    // pointer that the paint lambda copies.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(ReportKinds::spoolerName(m_controller.kind()));
    // render runs once here, and every repaint of the preview reuses the same pages.
    const auto document = std::make_shared<ReportDocument>(m_controller.render());
    if (!document->abortReason.isEmpty()) return nullptr;  // the controller said why
    ReportPainter::applyPageSetup(*document, *printer);
    auto preview = std::make_unique<QPrintPreviewDialog>(printer.get(), this);
    // Maximised; the geometry too, for desktops without a window manager that does it.
    if (QScreen* screen = this->screen()) preview->setGeometry(screen->availableGeometry());
    preview->setWindowState(Qt::WindowMaximized);
    // The printer and the pages live as long as the window.
    connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(), [printer, document](QPrinter* target) {
        QPainter painter(target);
        // Every paint request prints all pages, from 0 to size minus 1; for example, pages 0 to 2
        // for a three-page document.
        ReportPainter::print(*document, *target, painter, 0, int(document->pages.size()) - 1);
    });
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(1.0);
    }
    return preview;
}

void TfrmPrint::btnPreviewClick()
{
    try {
        // A null pointer means render aborted, and nothing is shown. The preview is deleted when
        // the unique pointer leaves scope after exec.
        if (const auto preview = createPreview()) preview->exec();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
    }
}

void TfrmPrint::btnSetupClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // With the default-printer entry, the QPrinter keeps the system's default printer.
    if (m_controller.printer() != TfrmPrintController::kDefaultPrinter) printer.setPrinterName(m_controller.printer());
    // The spin box allows 0, but the system dialog gets at least one copy.
    printer.setCopyCount(qMax(1, m_controller.copies()));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // A printer is selected only when its name is found in the controller's list after the first
    // entry. The copy count is taken over whenever the dialog is accepted.
    if (m_controller.printers().indexOf(printer.printerName()) > 0) m_controller.selectPrinter(printer.printerName());
    m_controller.setCopies(printer.copyCount());
    refresh();
}

void TfrmPrint::btnPDFClick()
{
    // The field's text is passed first, in forward-slash form, so the save uses exactly the folder
    // the field shows.
    m_controller.setPdfFolder(QDir::fromNativeSeparators(PDFPath->text()));
    QString file;
    try {
        file = m_controller.savePdf();
    } catch (const EDatabaseError& error) {
        m_controller.dialog().Error(error.userText());
        return;
    }
    // The user learns where the document went (unless it opens by itself).
    if (!file.isEmpty() && !m_controller.openPdfAfterSaving())
        m_controller.dialog().Info(QStringLiteral("Das PDF wurde gespeichert:") + QStringLiteral("\r\n")
                                    + QDir::toNativeSeparators(file));
}

void TfrmPrint::btnEditClick()
{
    // The designer works on the same controller; refresh afterwards, so the form list and the Edit
    // button show its state once the designer closes.
    TfrmReportDesigner designer(m_controller, this);
    designer.exec();
    refresh();
}
