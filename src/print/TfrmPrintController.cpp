/*
 * Keeps the print dialog's state and produces its outputs without any widgets. start() opens the
 * report's data, lists the stored layouts, lists the printers with "Default" first, applies the
 * defaults and checks the edit right. activate() then applies the user's stored settings or the
 * defaults, and close() writes the check box and those settings in one transaction. render() lays
 * the report out for every output. print() writes a temporary PDF and hands it to the spooler,
 * while savePdf() writes a protected PDF into the chosen folder. Every message goes through the
 * dialog service the controller was given.
 */
#include "print/TfrmPrintController.h"

#include "platform/TJEXClock.h"
#include "platform/TJEXTransaction.h"
#include "print/PdfProtector.h"
#include "print/PrintSpooler.h"
#include "print/PrintUserSettings.h"
#include "print/ReportKinds.h"
#include "print/engine/ReportPainter.h"
#include "print/engine/ReportPaginator.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryFile>

// The first entry of every printer list and the name selectPrinter falls back to; selectPrinter
// also prefers a tray of this name when the kept tray is missing.
const QString TfrmPrintController::kDefaultPrinter = QStringLiteral("Default");

namespace {

// Section of the user values under which each report kind stores its settings text, keyed by
// ReportKinds::userSettingName.
const QString kUserSection = QStringLiteral("ZEITEN_PROJEKT");
const QString kCrLf = QStringLiteral("\r\n");

void showError(TGUXDialog& dialog, const QString& text)
{
    // The dialog keeps its last button set; an error has a single OK.
    dialog.setDialogType(TGUXDialogTyp::dtOKCancel);
    dialog.setButtons(cbOK);
    dialog.Error(text);
}

// True only for Yes; any other answer, closing the question included, counts as No.
bool askYesNo(TGUXDialog& dialog, const QString& text) { return dialog.Question(text) == TGUXButtonId::Yes; }

}  // namespace

// By default the edit right asks the client manager for the kind's module with a second argument
// of 0; setRightCheck replaces this lambda.
TfrmPrintController::TfrmPrintController(TJEXClients& clients, TGUXDialog& dialog)
    : m_clients(clients), m_dialog(dialog), m_store(clients),
      m_canEditPrintForm([&clients](int module) { return clients.CanEditPrintForm(module, 0); })
{
}

QString TfrmPrintController::mainKey() const { return ReportKinds::layoutKey(m_request.kind); }

void TfrmPrintController::start(const ReportRequest& request)
{
    // The request is stored first because loadFormList, selectForm and the right check all read
    // its kind.
    m_request = request;
    // Clearing the warning state allows each opening to warn once about an unreadable form.
    m_warned = false;
    m_useUserSettings = m_clients.UserSettings().values().usePrintUserSettings;
    auto data = std::make_unique<ReportDataSet>(m_clients.Connection());
    data->open(request);
    // m_data is replaced only after open() returns, so a throwing open leaves the previous data in
    // place.
    m_data = std::move(data);
    loadFormList();
    // The printers must be listed before loadDefaultSettings, because selectPrinter keeps only
    // names found in this list.
    m_printers = QStringList{kDefaultPrinter} +
                 (m_systemPrinters ? *m_systemPrinters : QPrinterInfo::availablePrinterNames());
    loadDefaultSettings();
    m_canEdit = m_canEditPrintForm(ReportKinds::editModule(request.kind));
}

void TfrmPrintController::activate()
{
    // Runs on each showing after start() has loaded the defaults, so selectForm may load the same
    // form twice; the m_warned check stops a second warning.
    if (m_useUserSettings)
        loadUserSettings();
    else
        loadDefaultSettings();
}

void TfrmPrintController::close()
{
    // The check box flag and the kind's settings are written under one transaction; commit is
    // reached only when both writes return.
    TJEXTransaction transaction(m_clients.Connection());
    // The flag is stored even when it is off; saveUserSettings then writes nothing more.
    m_clients.UserSettings().set(&TJEXUserValues::usePrintUserSettings, m_useUserSettings);
    saveUserSettings();
    transaction.commit();
}

void TfrmPrintController::loadFormList()
{
    m_forms = m_store.names(m_request.kind);
    // QStringList::value gives an empty name when the kind has no stored forms.
    m_form = m_forms.value(0);
}

// Loads the chosen layout. A stored row we cannot read never prints an empty
// page: the user hears why, and the built-in layout prints.
void TfrmPrintController::selectForm(const QString& name)
{
    // A name not in the list is turned into an empty name before it goes to the store.
    m_form = m_forms.contains(name) ? name : QString();
    const ReportLayoutStore::Loaded loaded = m_store.load(m_request.kind, m_form);
    m_layout = loaded.layout;
    // One warning per opening and form: the defaults are loaded at the start and
    // again when the dialog shows.
    const bool refused = loaded.source == ReportLayoutStore::Source::DoesNotFit ||
                         loaded.source == ReportLayoutStore::Source::Unreadable;
    // Example: "A" is unreadable, so start() warns and remembers "A", and the second load from
    // activate() stays silent. Choosing an unreadable "B" warns again, and switching back to "A"
    // warns again, since only the last warned form is remembered.
    if (!refused || (m_warned && m_warnedForm == m_form))
        return;
    m_warned = true;
    m_warnedForm = m_form;
    if (loaded.source == ReportLayoutStore::Source::DoesNotFit)
        m_dialog.Warning(QStringLiteral("Das Formular \"%1\" kann nicht gedruckt werden.").arg(m_form) +
                                       kCrLf + loaded.reason + kCrLf +
                                       QStringLiteral("Es wird das Standardformular verwendet."));
    else
        m_dialog.Warning(
            QStringLiteral("Das Formular \"%1\" kann nicht geladen werden (fremdes oder beschädigtes Format).")
                .arg(m_form) +
            kCrLf + QStringLiteral("Es wird das Standardformular verwendet."));
}

void TfrmPrintController::selectPrinter(const QString& name)
{
    // An unknown printer becomes empty, which leaves the tray list and the tray empty.
    m_printer = m_printers.contains(name) ? name : QString();
    const QString keep = m_tray;
    m_trays = m_printer.isEmpty() ? QStringList() : PrintSpooler::instance().trays(m_printer);
    // The old tray survives a printer change when the new printer has it. Otherwise a tray named
    // "Default" is used if listed, else none.
    m_tray = m_trays.contains(keep) ? keep : (m_trays.contains(kDefaultPrinter) ? kDefaultPrinter : QString());
}

void TfrmPrintController::setUseUserSettings(bool use)
{
    // Toggling the check box reloads at once, so the controls switch to the stored settings or
    // back to the defaults.
    m_useUserSettings = use;
    if (use)
        loadUserSettings();
    else
        loadDefaultSettings();
}

// The one place that reads the ERP's export folder setting.
QString TfrmPrintController::exportFolder()
{
    // Used when the export folder value is not set: a fixed subfolder of the common documents
    // folder.
    const QString fallback = QDir(GetSpecialFolder(CSIDL_COMMON_DOCUMENTS)).filePath(QStringLiteral("Orbeka"));
    return m_clients.GetRegValue(QStringLiteral("MAIN\\PFADE"), QStringLiteral("EXPORT_DIR"), fallback);
}

void TfrmPrintController::loadDefaultSettings()
{
    m_pdfFolder = exportFolder();
    m_copies = 1;
    // The tray is cleared before selectPrinter, so the printer's "Default" tray is chosen if it
    // has one.
    m_tray.clear();
    selectPrinter(kDefaultPrinter);
    // Keeps the chosen form but loads its layout again.
    selectForm(m_form);
}

void TfrmPrintController::loadUserSettings()
{
    const QString name = ReportKinds::userSettingName(m_request.kind);
    // With the check box off or a kind without a setting name, the current values (normally the
    // defaults from start) stay.
    if (!m_useUserSettings || name.isEmpty()) return;
    const QString text = m_clients.GetUserValueLong(kUserSection, name, QString());
    if (text.isEmpty()) return;
    const PrintUserSettings stored = PrintUserSettings::fromIni(text);
    // A stored form that is no longer listed leaves the name empty and skips selectForm, so the
    // layout loaded before stays.
    m_form = m_forms.contains(stored.form) ? stored.form : QString();
    if (!m_form.isEmpty()) selectForm(m_form);
    // Set before selectPrinter so the printer change can keep it as the old tray.
    m_tray = stored.tray;
    selectPrinter(m_printers.contains(stored.printer) ? stored.printer : kDefaultPrinter);
    // A tray the printer no longer has stays empty; printing passes an empty name.
    m_tray = m_trays.contains(stored.tray) ? stored.tray : QString();
    // Taken as stored; canPrint() refuses printing when this is zero or less.
    m_copies = stored.copies;
    m_pdfFolder = stored.pdfPath.isEmpty() ? exportFolder() : stored.pdfPath;
}

void TfrmPrintController::saveUserSettings()
{
    const QString name = ReportKinds::userSettingName(m_request.kind);
    // Same guards as loadUserSettings; all five values go out together as one ini text.
    if (!m_useUserSettings || name.isEmpty()) return;
    PrintUserSettings settings;
    settings.form = m_form;
    settings.printer = m_printer;
    settings.tray = m_tray;
    settings.copies = m_copies;
    settings.pdfPath = m_pdfFolder;
    m_clients.setUserValueLong(kUserSection, name, settings.toIni());
}

ReportDocument TfrmPrintController::render(const ReportLayout& layout)
{
    // Paginated against today's date from the clock.
    ReportDocument document = ReportPaginator(layout, *m_data, TJEXClock::today()).run();
    if (!document.abortReason.isEmpty()) {
        // The aborted document still goes back, and print() and savePdf() stop on its abortReason
        // without a second message.
        showError(m_dialog, document.abortReason);
        return document;
    }
    // Only the kind's main pipeline is counted; the page is still returned and output.
    if (m_data->rowCount(ReportDataSet::mainPipeline(m_request.kind)) == 0) m_dialog.Info(QStringLiteral("Keine Daten zum Drucken vorhanden."));
    return document;
}

bool TfrmPrintController::writePdfFile(const QString& file, const QString& title, const ReportDocument& document)
{
    // The engine writes a plain PDF beside the target; the protected copy becomes the file.
    QTemporaryFile plain(QDir(QFileInfo(file).absolutePath()).filePath(QStringLiteral(".tempalo-XXXXXX.pdf")));
    // If no temporary file can be made beside the target, the template switches to the system temp
    // folder.
    if (!plain.open()) plain.setFileTemplate(QDir::temp().filePath(QStringLiteral("tempalo-XXXXXX.pdf")));
    // Covers the retry with the new template; a second failure returns false.
    if (!plain.isOpen() && !plain.open()) return false;
    // Closed so the PDF writer can open it by name; the QTemporaryFile object keeps the name and
    // removes the file when it goes out of scope.
    plain.close();
    {
        QPdfWriter writer(plain.fileName());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tempalo"));
        if (!ReportPainter::print(document, writer)) return false;
    }
    QString reason;
    // The protector's reason is dropped; savePdf reports a failure with the target path only.
    return PdfProtector::protect(plain.fileName(), file, m_clients.Settings.ActiveUserName, &reason);
}

QString TfrmPrintController::pdfFilePath() const
{
    // The same name savePdf() writes; without data the project number is empty.
    const QString base = ReportKinds::pdfBaseName(m_request.kind, m_data ? m_data->projectNumber() : QString());
    return QDir(m_pdfFolder).filePath(base + QStringLiteral(".pdf"));
}

QString TfrmPrintController::savePdf()
{
    const QString number = m_data->projectNumber();
    const QString base = ReportKinds::pdfBaseName(m_request.kind, number);
    const QDir folder(m_pdfFolder);
    // A folder made only of spaces counts as missing.
    if (m_pdfFolder.trimmed().isEmpty() || !folder.exists()) {
        showError(m_dialog, QStringLiteral("Das Export-Verzeichnis :") + kCrLf +
                  QStringLiteral("%1 existiert nicht, PDF-Erstellung nicht möglich.")
                      .arg(QDir::toNativeSeparators(m_pdfFolder)));
        return {};
    }
    const QString file = folder.filePath(base + QStringLiteral(".pdf"));
    // Example: "P-100.pdf" already exists. A No keeps it and writes nothing, while a Yes deletes
    // it, and a failed delete is reported as locked.
    if (QFileInfo::exists(file)) {
        if (!askYesNo(m_dialog, QStringLiteral("Ein PDF mit gleichem Namen existiert bereits.") + kCrLf +
                      QStringLiteral("Soll das Dokument überschrieben werden ?")))
            return {};
        if (!QFile::remove(file)) {
            showError(m_dialog, QStringLiteral("PDF mit dem Dateinamen:") + kCrLf +
                      QStringLiteral("%1.pdf ist zur Zeit gesperrt.").arg(QDir::toNativeSeparators(folder.filePath(base))));
            return {};
        }
    }
    const ReportDocument document = render();
    if (!document.abortReason.isEmpty()) return {};  // render said why
    if (!writePdfFile(file, ReportKinds::pdfTitle(m_request.kind, number), document)) {
        // Removes a partly written target, so a failed save never leaves a half file.
        QFile::remove(file);
        showError(m_dialog, QStringLiteral("PDF konnte nicht geschrieben werden:") + kCrLf + QDir::toNativeSeparators(file));
        return {};
    }
    if (m_openPdf) OpenDocument(file);
    return file;
}

bool TfrmPrintController::print()
{
    // Zero or negative copies return false without any message.
    if (!canPrint()) return false;
    // The print goes through a PDF in the system temp folder that the spooler takes as its file.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("tempalo-print-XXXXXX.pdf")));
    QString reason;
    bool done = file.open();
    if (done) {
        file.close();
        const ReportDocument document = render();
        // An aborted layout was already reported by render(), so the start-failure message is
        // skipped.
        if (!document.abortReason.isEmpty()) return false;  // render said why
        QPdfWriter writer(file.fileName());
        writer.setTitle(ReportKinds::spoolerName(m_request.kind));
        done = ReportPainter::print(document, writer);
    }
    if (done) {
        PrintSpooler::Job job;
        job.printer = m_printer;
        job.file = file.fileName();
        job.title = ReportKinds::spoolerName(m_request.kind);
        job.copies = m_copies;
        job.tray = m_tray;
        // The spooler may fill reason, which is added below the message on failure.
        done = PrintSpooler::instance().print(job, &reason);
    }
    if (!done)
        showError(m_dialog, QStringLiteral("Der Druck konnte nicht gestartet werden.") +
                  (reason.isEmpty() ? QString() : kCrLf + reason));
    return done;
}

bool TfrmPrintController::saveLayout(const QString& name, const ReportLayout& layout)
{
    QString reason;
    const ReportLayoutStore::SaveResult result = m_store.save(m_request.kind, name, layout, &reason);
    switch (result) {
    case ReportLayoutStore::SaveResult::Saved:
        // On success the form list is read again and the saved name, trimmed, becomes the current
        // form. The given layout becomes the one to print without loading it back.
        loadFormList();
        m_form = name.trimmed();
        m_layout = layout;
        return true;
    case ReportLayoutStore::SaveResult::InvalidName:
        // Every other result shows its own message and returns false; the current form and layout
        // stay unchanged.
        showError(m_dialog, QStringLiteral("Bitte einen Namen mit höchstens %1 Zeichen angeben.").arg(ReportLayoutStore::kMaxName));
        break;
    case ReportLayoutStore::SaveResult::Foreign:
        showError(m_dialog, QStringLiteral("Das Formular \"%1\" gehört einem anderen Programm und wird nicht überschrieben.")
                      .arg(name.trimmed()));
        break;
    case ReportLayoutStore::SaveResult::Refused:
        showError(m_dialog, QStringLiteral("Das Formular \"%1\" kann nicht gespeichert werden.").arg(name.trimmed()) + kCrLf +
                  reason);
        break;
    case ReportLayoutStore::SaveResult::Failed:
        showError(m_dialog, QStringLiteral("Das Formular \"%1\" konnte nicht gespeichert werden.").arg(name.trimmed()));
        break;
    }
    return false;
}
