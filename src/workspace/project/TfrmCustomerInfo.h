/*
 * Declares the customer and document info dialog. Callers set the customer id and project id, then
 * show it; the ids are read on show and when the document page opens. The widgets are public
 * pointers, all set by the constructor. The queries stay inside the TJEXCustomerInfo the dialog
 * owns, which Info() exposes without passing on ownership.
 */
#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QStackedWidget;
class TDBJEXGrid;
class IJEXDocumentOpener;
class TDM1;
class TJEXUiContext;
class TGUXToolbutton;
class TJEXCustomerInfo;

// "Kunden / Beleg Info": the project's customer with its contacts, and the
// ERP documents of the project. Read-only; the caller makes one per use.
class TfrmCustomerInfo : public QDialog {
    Q_OBJECT
public:
    // opener: where its mail links open (none: the system's document opener).
    TfrmCustomerInfo(TDM1& dm, TJEXUiContext& ui, QWidget* owner, IJEXDocumentOpener* opener = nullptr);
    ~TfrmCustomerInfo() override;

    int CustomerId() const { return FCustomerId; }
    // Read on every show, so a change takes effect the next time the dialog is shown.
    void SetCustomerId(int value) { FCustomerId = value; }
    int ProjectId() const { return FProjectId; }
    // Read when the user switches to the document page; 0 or less reads no documents.
    void SetProjectId(int value) { FProjectId = value; }

    void FormShow();
    void btnCustomerClick();
    void btnProcessClick();
    void btnEmailClick(bool second);
    void grdContactDblClickCell(int row, int column);

    // The pointer lives as long as the dialog, which owns it.
    TJEXCustomerInfo* Info() const { return m_info.get(); }

    QStackedWidget* pMain = nullptr;
    QWidget* pageCustomer = nullptr;
    QWidget* pageProcess = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblAddress = nullptr;
    QLabel* lblPhone = nullptr;
    QLabel* lblFax = nullptr;
    QLabel* lblMobile = nullptr;
    QLabel* lblEmail = nullptr;
    TGUXToolbutton* btnEmail = nullptr;
    TGUXToolbutton* btnEmail2 = nullptr;
    TDBJEXGrid* grdContact = nullptr;
    TDBJEXGrid* grdRecords = nullptr;
    TGUXToolbutton* btnClose = nullptr;
    TGUXToolbutton* btnCustomer = nullptr;
    TGUXToolbutton* btnProcess = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* BuildCustomerPage();
    QWidget* BuildProcessPage();
    void ShowCustomer();

    TJEXUiContext& m_ui;
    std::unique_ptr<TJEXCustomerInfo> m_info;
    // Both ids start at 0, so the customer query runs with 0 if SetCustomerId was never called.
    int FCustomerId = 0;
    int FProjectId = 0;
};
