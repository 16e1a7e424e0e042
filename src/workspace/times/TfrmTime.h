#pragma once

#include "workspace/TJEXEditorDialog.h"
#include "workspace/times/core/TTimeEditorController.h"

#include <functional>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QSpinBox;
class TGUXToolbutton;

// The modal editor of one time stamp. The program makes one at start-up and
// hands it to the time list, which reuses it for every stamp: the caller sets
// ProjectState, ProjectId, TimeId, TimeStop and Mode (last), the header text,
// and calls ShowModal. The logic lives in the controller.
class TfrmTime : public TJEXEditorDialog {
    Q_OBJECT

public:
    TfrmTime(TDM1& dm, TJEXUiContext& ui, QWidget* parent = nullptr);
    ~TfrmTime() override;

    TTimeEditorController& Controller() { return m_controller; }

    void SetProjectId(int id) { m_controller.SetProjectId(id); }
    void SetTimeId(int id) { m_controller.SetTimeId(id); }
    void SetTimeStop(bool on) { m_controller.SetTimeStop(on); }
    void SetProjectState(int state) { m_controller.SetProjectState(state); }
    // Opens the stamp for the mode; false when an edited stamp no longer exists.
    bool SetMode(TTimeMode mode);
    // All properties of one opening in their order, Mode last.
    bool Open(int projectState, int projectId, int timeId, bool timeStop, TTimeMode mode);

    void CalcTime(const QDateTime& from, const QDateTime& to);

    // The steps of ShowModal (lock, edit state, input, unlock) for callers and
    // tests that drive the dialog.
    void FormShow() override;
    void UpdateEditState();

    QLabel* txCreate = nullptr;
    QLabel* txCreateBy = nullptr;
    QDateTimeEdit* dtFrom = nullptr;
    QDateTimeEdit* dtTo = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblTimeError = nullptr;
    QComboBox* lcTodo = nullptr;
    TGUXToolbutton* btnToDoDelete = nullptr;
    QSpinBox* edProgress = nullptr;
    QProgressBar* Progress = nullptr;
    QSpinBox* edProjectProgress = nullptr;
    QProgressBar* ProjectProgress = nullptr;

    void btnSaveClick();
    void btnTodoDeleteClick();
    void btnTextModulClick();
    void lcTodoCloseUp();
    void edProgressChange();
    void edProjectProgressChange();

protected:
    void saveByKey() override;
    bool saveOffered() const override;
    void closeRecord() override;

private:
    void BuildControls();
    void LoadValues();
    void ShowTimeTexts();
    void ShowSpan(const QDateTime& from, const QDateTime& to);
    QDateTime RecordTime(const QDateTimeEdit* editor, const QString& field);
    bool OverlapAccepted();
    void FillTodos();
    void DateChanged(QDateTimeEdit* editor, const QString& field);
    void ProgressChange(QSpinBox* editor, QProgressBar* bar, const std::function<int(int)>& store);

    TTimeEditorController m_controller;
};
