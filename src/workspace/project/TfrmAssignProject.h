#pragma once

#include <QDialog>

class QLabel;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXInfoPanel;
class TGUXToolbutton;
class TJEXDataSet;

// The project picker: the undeleted, active projects of the user or public,
// without the one the row comes from. OK when a project was chosen.
class TfrmAssignProject : public QDialog {
    Q_OBJECT
public:
    TfrmAssignProject(TDM1& dm, TJEXUiContext& ui, QWidget* owner);
    ~TfrmAssignProject() override;

    int ProjectId() const { return FProjectId; }
    void SetProjectId(int value);
    int NewProjectId() const { return FNewProjectId; }

    // Opens the list and sets the label and the button by its rows (run when shown).
    void FormShow();

    TGUXInfoPanel* pnlMain = nullptr;
    TDBJEXGrid* grdProjects = nullptr;
    QLabel* lblNoRecord = nullptr;
    TGUXToolbutton* btnClose = nullptr;
    TGUXToolbutton* btnAssign = nullptr;
    TJEXDataSet* qryProjects = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void btnAssignClick();

    TDM1& DM;
    TJEXUiContext& m_ui;
    int FProjectId = 0;
    int FNewProjectId = 0;
};
