#pragma once

#include "print/ReportDataSet.h"
#include "print/ReportLayoutStore.h"
#include "print/ReportRequest.h"
#include "print/engine/ReportDocument.h"
#include "print/engine/ReportLayout.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class TGUXDialog;
class TJEXClients;

// Everything the print dialog does, without widgets: the data of the report,
// its layouts, the chosen printer, tray and copies, the per-user settings and
// the three outputs (printer, preview document, PDF file). The dialog shows
// this state and forwards the user's choices; messages go through the dialog
// service. Database errors pass as EDatabaseError to the dialog.
class TfrmPrintController {
public:
    static const QString kDefaultPrinter;  // "Default"

    TfrmPrintController(TJEXClients& clients, TGUXDialog& dialog);
    // The dialog service the print and designer dialogs tell the user through.
    TGUXDialog& dialog() { return m_dialog; }

    // The right behind "Bearbeiten" (the client manager's CanEditPrintForm unless a test sets one).
    void setRightCheck(std::function<bool(int moduleId)> check) { m_canEditPrintForm = std::move(check); }
    // Printer names besides "Default" (the system's unless a test sets them).
    void setPrinterNames(QStringList names) { m_systemPrinters = std::move(names); }

    // The common frame of the entry operations: data, layouts, printers, defaults, right.
    void start(const ReportRequest& request);
    // Once per showing: the user's settings when the check box is on, else the defaults.
    void activate();
    // On closing: stores the check box and (when on) the user's settings.
    void close();

    // ---- state the dialog shows -------------------------------------------------
    JEXTimePrintType kind() const { return m_request.kind; }
    QString mainKey() const;
    const QStringList& forms() const { return m_forms; }
    QString form() const { return m_form; }
    const QStringList& printers() const { return m_printers; }
    QString printer() const { return m_printer; }
    const QStringList& trays() const { return m_trays; }
    QString tray() const { return m_tray; }
    int copies() const { return m_copies; }
    bool canPrint() const { return m_copies > 0; }
    QString pdfFolder() const { return m_pdfFolder; }
    bool openPdfAfterSaving() const { return m_openPdf; }
    bool useUserSettings() const { return m_useUserSettings; }
    bool canEditLayout() const { return m_canEdit; }
    const ReportLayout& layout() const { return m_layout; }
    ReportDataSet& data() { return *m_data; }

    // ---- the user's choices ------------------------------------------------------
    void loadFormList();
    void selectForm(const QString& name);  // loads the layout
    void selectPrinter(const QString& name);
    void selectTray(const QString& name) { m_tray = m_trays.contains(name) ? name : QString(); }
    void setCopies(int copies) { m_copies = copies; }
    void setPdfFolder(const QString& folder) { m_pdfFolder = folder; }
    void setOpenPdfAfterSaving(bool open) { m_openPdf = open; }
    void setUseUserSettings(bool use);
    void loadDefaultSettings();
    void loadUserSettings();
    void saveUserSettings();

    // ---- output --------------------------------------------------------------------
    // The report laid out with the current layout; says "Keine Daten zum
    // Drucken vorhanden." when the main data is empty (the page still prints).
    // A report past the page limit is reported here and comes back without
    // pages and with abortReason set: nothing is output.
    ReportDocument render(const ReportLayout& layout);
    ReportDocument render() { return render(m_layout); }
    // Prints on the chosen printer through the spooler; false when it failed (reported).
    bool print();
    // The PDF of the page "PDF": checks, questions, writing, protection. The
    // written file's path, or empty when nothing was written.
    QString savePdf();
    QString pdfFilePath() const;

    // ---- layouts (designer) --------------------------------------------------------
    ReportLayoutStore& store() { return m_store; }
    // Saves and lists again; reports a failure. True when the row was written.
    bool saveLayout(const QString& name, const ReportLayout& layout);
    // Takes a layout the designer changed (without saving) as the one to print.
    void useLayout(const ReportLayout& layout) { m_layout = layout; }

private:
    QString exportFolder();
    bool writePdfFile(const QString& file, const QString& title, const ReportDocument& document);

    TJEXClients& m_clients;
    TGUXDialog& m_dialog;
    ReportLayoutStore m_store;
    std::unique_ptr<ReportDataSet> m_data;
    std::function<bool(int)> m_canEditPrintForm;
    std::optional<QStringList> m_systemPrinters;
    ReportRequest m_request;
    QStringList m_forms, m_printers, m_trays;
    QString m_form, m_printer, m_tray, m_pdfFolder;
    int m_copies = 1;
    bool m_openPdf = false;
    bool m_useUserSettings = false;
    bool m_canEdit = false;
    ReportLayout m_layout;
    QString m_warnedForm;  // the unreadable form the user was told about in this opening
    bool m_warned = false;
};
