#pragma once

#include "billing/TfrmFinishController.h"

#include <QDialog>

class QFrame;
class QLabel;
class QStackedWidget;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXGroupBox;
class TGUXToolbutton;

// The billing dialog: lists the unbilled stamps of a project, lets the user
// tick the ones to bill and bills them into the project's ERP order or
// invoice. Created once at start-up and reused: the caller sets ProjectId,
// calls ShowModal and reads AllesBerechnet afterwards. The logic lives in
// TfrmFinishController.
class TfrmFinish : public QDialog {
    Q_OBJECT
public:
    TfrmFinish(TDM1& dm, TJEXUiContext& ui, QWidget* parent = nullptr);
    ~TfrmFinish() override;

    TfrmFinishController& Controller() { return m_controller; }
    int ProjectId() const { return m_controller.ProjectId(); }
    void SetProjectId(int id) { m_controller.SetProjectId(id); }
    bool AllesBerechnet() const { return m_controller.AllesBerechnet(); }
    void SetAllesBerechnet(bool on) { m_controller.SetAllesBerechnet(on); }

    int ShowModal();
    // The steps of ShowModal, for tests that drive the dialog without a loop.
    void FormShow();
    void FormActivate();
    void FormClose();

    void btnSelectClick();
    void btnSaveClick();
    void btnAllesBerechnenClick();
    void grdTimeCellClicked(int dataRow, int column);
    void setVisible(bool visible) override;

    QFrame* pnlHeader = nullptr;
    QLabel* lblHeader = nullptr;
    TGUXToolbutton* btnSimple = nullptr;
    TGUXToolbutton* btnExtended = nullptr;
    TGUXGroupBox* grpProject = nullptr;
    QLabel* txCustomerNumber = nullptr;
    QLabel* txCustomer = nullptr;
    QLabel* txProjectNumber = nullptr;
    QLabel* txAddress = nullptr;
    QLabel* txDocumentNumber = nullptr;
    QStackedWidget* pager = nullptr;
    QWidget* pSimple = nullptr;
    TGUXGroupBox* grpTime = nullptr;
    TDBJEXGrid* grdTime = nullptr;
    TGUXToolbutton* btnSave = nullptr;
    TGUXToolbutton* btnSelect = nullptr;
    TGUXToolbutton* btnAllesBerechnen = nullptr;


private:
    void BuildControls();
    void UpdateButtons();

    TJEXUiContext& m_ui;
    TfrmFinishController m_controller;
};
