#pragma once

#include "print/TfrmPrintController.h"
#include "print/IJEXPrintDialog.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QHBoxLayout;
class QPrintPreviewDialog;
class TGUXNavBar;
class TGUXPageControl;
class TGUXDialog;
class TJEXClients;

// The one print dialog ("Projekt Drucken"): choose a layout ("Formular"), a
// printer with tray and copies, or a PDF folder, and print, preview, save the
// PDF or adapt the layout. All decisions live in TfrmPrintController; this
// form shows its state and passes the user's choices on.
class TfrmPrint : public QDialog, public IJEXPrintDialog {
    Q_OBJECT

public:
    TfrmPrint(TJEXClients& clients, TGUXDialog& dialog, QWidget* parent = nullptr);
    ~TfrmPrint() override;

    // Entry operations: open the kind's data, then show the dialog modally.
    void PrintTodoList(int ZP_ID) override;
    void printProjectList(int userId) override;
    void PrintTimeList(int ZP_ID, int Filter, int ZA_ID, bool HideBilled) override;
    void PrintTime(int ZS_ID) override;
    void PrintTodo(int ZA_ID) override;
    void printProject(int ZP_ID) override;

    // Prepares a print without showing it (tests and the entry operations).
    bool prepare(const ReportRequest& request);
    TfrmPrintController& controller() { return m_controller; }

    // The preview window of the current report (opened maximised at 100 %).
    std::unique_ptr<QPrintPreviewDialog> createPreview();

    TGUXNavBar* NavBar = nullptr;
    TGUXPageControl* Pagecontrol = nullptr;
    QWidget* pPrinter = nullptr;
    QWidget* pPDF = nullptr;
    QComboBox* cbForm = nullptr;
    QComboBox* cbPrinter = nullptr;
    QComboBox* cbPrinterTrays = nullptr;
    QSpinBox* edCopyCount = nullptr;
    QCheckBox* cbUserSettings = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnSetup = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QLineEdit* PDFPath = nullptr;
    QPushButton* btnPDFPath = nullptr;
    QPushButton* btnPDF = nullptr;
    QCheckBox* cbOpenPDF = nullptr;

public slots:
    void Print();
    void btnPreviewClick();
    void btnSetupClick();
    void btnPDFClick();
    void btnEditClick();
    void showPage(int tag);  // 1 printer, 2 PDF

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;  // FormClose: the check box and the user's settings are stored

private:
    void buildForm();
    void run(const ReportRequest& request);
    void refresh();  // controls from the controller's state
    void cbForm2Change(int index);
    void cbPrinterChange(int index);
    void edCopyCountChange(int value);
    void cbUserSettingsClick(bool checked);

    TfrmPrintController m_controller;
    QVBoxLayout* m_printerFormSlot = nullptr;
    QVBoxLayout* m_pdfFormSlot = nullptr;
    QHBoxLayout* m_printerButtons = nullptr;
    QHBoxLayout* m_pdfButtons = nullptr;
    bool m_refreshing = false;
    bool m_activated = false;  // activation work runs once per showing
};

extern TfrmPrint* frmPrint;  // created at start-up, owned by the main window
