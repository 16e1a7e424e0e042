#pragma once

#include "workspace/todos/core/TTodoDueListController.h"

#include <QDialog>
#include <functional>

class TDBJEXGrid;
class TDM1;
class TGUXGroupBox;
class TGUXImageList;
class TGUXPanel;
class TGUXToolbutton;

// "Fällige Aufgaben": the due tasks of all projects in one of four periods.
// Made per use by the main window and shown modally; a double click on a
// task jumps to its project (OnJump) and closes the list with result 2. The
// window keeps its position between uses. The logic lives in the controller.
class TfrmTodoDueDate : public QDialog {
    Q_OBJECT

public:
    // The pictures of the status and priority columns are the main window's.
    TfrmTodoDueDate(TDM1& dm, TGUXImageList* statusImages, TGUXImageList* priorityImages, QWidget* owner);
    ~TfrmTodoDueDate() override;

    TTodoDueListController& Controller() { return m_controller; }

    // Shows the project in the main window (its Jumpto); false when the
    // window's list does not hold it (its filter or search hides it).
    std::function<bool(int projectId)> OnJump;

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
    TTodoDueListController m_controller;
    bool m_shown = false;  // the position is restored once per showing
};
