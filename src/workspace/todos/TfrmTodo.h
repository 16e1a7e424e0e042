#pragma once

#include "workspace/TJEXEditorDialog.h"
#include "workspace/todos/core/TTodoEditorController.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class TGUXDBDateTimePicker;
class TGUXImageList;

// "Aufgabe": the modal editor of one task. Made by the task list at its
// first use and reused: the caller sets ProjectId, TodoId (editing), Mode, IsArchiv, the
// header text, calls SetDefaultRichText as needed and ShowModal. Result 1
// after a save. The logic lives in the controller.
class TfrmTodo : public TJEXEditorDialog {
    Q_OBJECT

public:
    TfrmTodo(TDM1& dm, TJEXUiContext& ui, QWidget* parent = nullptr);
    ~TfrmTodo() override;

    TTodoEditorController& Controller() { return m_controller; }

    void SetProjectId(int id) { m_controller.SetProjectId(id); }
    void SetTodoId(int id) { m_controller.SetTodoId(id); }
    void SetMode(TTodoMode mode);
    void SetIsArchiv(bool on) { m_controller.SetIsArchiv(on); }
    // The pictures of the status and priority combos (the main window's lists).
    void SetImages(TGUXImageList* status, TGUXImageList* priority);

    // The steps of ShowModal for callers and tests that drive the dialog.
    void FormShow() override;
    void CanEditTodo(bool CanEdit);

    QLineEdit* edDescription = nullptr;
    QComboBox* cbTodoStatus = nullptr;
    QComboBox* cbPriority = nullptr;
    QSpinBox* edProgress = nullptr;
    QProgressBar* Progress = nullptr;
    TGUXDBDateTimePicker* dtTodoDue = nullptr;
    QComboBox* cbTimeValued = nullptr;
    QLabel* dbStart = nullptr;
    QLabel* dbEnde = nullptr;
    QLabel* txCreate = nullptr;
    QLabel* txCreateBy = nullptr;

    void btnSaveClick(bool byKey = false);
    void cbTodoStatusChange();
    void cbPriorityChange();
    void edProgressChange();
    void cbTimeValuedChange();
    void btnTextModulClick();

protected:
    void saveByKey() override;
    bool saveOffered() const override;
    void closeRecord() override;

private:
    void BuildControls();
    void LoadValues();
    void FillEstimatedTimes();
    void ApplyEditState();
    // Reopening a done task: the user agrees first.
    bool ReopenAgreed();

    TTodoEditorController m_controller;
};
