#pragma once

#include "workspace/todos/core/TTodoDueListController.h"

#include <QDialog>

class IJEXProjectJump;
class TDBJEXGrid;
class TDM1;
class TJEXUiContext;
class TGUXGroupBox;
class TGUXImageList;
class TGUXPanel;
class TGUXToolbutton;

// "Fällige Aufgaben": the due tasks of all projects in one of four periods.
// Made per use by the main window and shown modally; a double click on a
// task jumps to its project (through the jump handed in) and closes the list
// with result 2. The window keeps its position between uses. The logic lives
// in the controller.
class TfrmTodoDueDate : public QDialog {
    Q_OBJECT

public:
    // The pictures of the status and priority columns are the main window's;
    // jump shows a project in the main window (none: a double click only closes the list).
    TfrmTodoDueDate(TDM1& dm, TJEXUiContext& ui, TGUXImageList* statusImages, TGUXImageList* priorityImages,
                    QWidget* owner, IJEXProjectJump* jump = nullptr);
    ~TfrmTodoDueDate() override;

    TTodoDueListController& Controller() { return m_controller; }

    static const char* const ProjectNotListedText;

    // The steps when the list is shown: grid set-up, due states, period "Fällig".
    void FormShow();
    // A period button was pressed (its tag is the period).
    void SelectPage(TGUXToolbutton* sender);
    void RefreshDueQuery();
    void grdTodoDueDateDblClickCell(int row, int column);

    TGUXPanel* tlbPeriods = nullptr;
    TGUXToolbutton* btnDueDate = nullptr;
    TGUXToolbutton* btnWeek = nullptr;
    TGUXToolbutton* btnNextSeven = nullptr;
    TGUXToolbutton* btnMonth = nullptr;
    TGUXToolbutton* btnClose = nullptr;
    TGUXGroupBox* grpTodoDue = nullptr;
    TDBJEXGrid* grdTodoDueDate = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildControls(TGUXImageList* statusImages, TGUXImageList* priorityImages);
    TGUXToolbutton* PeriodButton(int period, const char* name);
    void LoadPosition();
    void SavePosition();

    TDM1& DM;
    TJEXUiContext& m_ui;
    TTodoDueListController m_controller;
    IJEXProjectJump* m_jump;
    bool m_shown = false;  // the position is restored once per showing
};
