#pragma once

#include "billing/TJEXSelectProcessController.h"

#include <QDialog>

class QLabel;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXToolbutton;

// "Vorgang auswählen": pick an ERP order or invoice for a project and import
// ticked positions as its tasks. Created per use with the main window as
// owner, shown modally and freed; the inputs are set before showing, the
// outputs read after OK. The logic lives in TJEXSelectProcessController.
class TfrmSelectProcess : public QDialog {
    Q_OBJECT
public:
    TfrmSelectProcess(TDM1& dm, TJEXUiContext& ui, QWidget* owner = nullptr);

    TJEXSelectProcessController& Controller() { return m_controller; }

    // ---- inputs ----------------------------------------------------------------
    void SetProjectId(int id) { m_controller.ProjectId = id; }
    void SetAddrId(int id) { m_controller.AddrId = id; }
    void SetJournalId(int id) { m_controller.JournalId = id; }
    void SetSource(int source);  // fixes the kind (13 invoice, else order)

    // ---- outputs ---------------------------------------------------------------
    int ProjectId() const { return m_controller.ProjectId; }
    int AddrId() const { return m_controller.AddrId; }
    int JournalId() const { return m_controller.JournalId; }
    int ArticleAdded() const { return m_controller.ArticleAdded; }
    bool ProjectOnly() const { return m_controller.ProjectOnly; }
    int SourceId() const { return m_controller.SourceId; }
    int ForeignKey() const { return m_controller.ForeignKey; }
    QString Project() const { return m_controller.Project; }
    QDate DueDate() const { return m_controller.DueDate; }

    void btnOkClick();

    QLabel* lblProcess = nullptr;
    TGUXToolbutton* btnOk = nullptr;
    TGUXToolbutton* btnOrder = nullptr;
    TGUXToolbutton* btnInvoice = nullptr;
    TDBJEXGrid* grdOrder = nullptr;
    TDBJEXGrid* grdOrderPos = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildToolBar();
    void buildGrids();
    void FilterClick(TGUXToolbutton* sender);
    void showKind();
    void centreOnOwner();

    TJEXUiContext& m_ui;
    TJEXSelectProcessController m_controller;
    bool m_activated = false;
};
