#pragma once

#include "workspace/TTodoEditorController.h"

#include <QByteArray>
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class TDM1;
class TGUXDBDateTimePicker;
class TGUXImageList;
class TGUXInfoPanel;
class TGUXToolbutton;
class TJEXFieldBinder;
class TJEXRichEdit;
class TJEXRichEditBinding;

// "Aufgabe": the modal editor of one task. Created once at start-up and
// reused: the caller sets ProjectId, TodoId (editing), Mode, IsArchiv, the
// header text, calls SetDefaultRichText as needed and ShowModal. Result 1
// after a save. The logic lives in the controller.
class TfrmTodo : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTodo(TDM1& dm, QWidget* parent = nullptr);
    ~TfrmTodo() override;

    TTodoEditorController& Controller() { return m_controller; }

    void SetProjectId(int id) { m_controller.SetProjectId(id); }
    void SetTodoId(int id) { m_controller.SetTodoId(id); }
    void SetMode(TTodoMode mode);
    void SetIsArchiv(bool on) { m_controller.SetIsArchiv(on); }
    void SetDefaultRichText();
    // The pictures of the status and priority combos (the main window's lists).
    void SetImages(TGUXImageList* status, TGUXImageList* priority);

    int ShowModal();
    // The steps of ShowModal for callers and tests that drive the dialog.
    void FormShow();
    void CanEditTodo(bool CanEdit);

    // The text-block dialog: returns the RTF of a chosen block, empty when cancelled.
    std::function<QByteArray(QWidget* owner)> OnChooseTextBlock;

    TGUXInfoPanel* pnlMain = nullptr;
    QLineEdit* edDescription = nullptr;
    QWidget* tlb1 = nullptr;
    TGUXToolbutton* btnTextModul = nullptr;
    TJEXRichEdit* rvText = nullptr;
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
    TGUXToolbutton* btnSave = nullptr;
    TGUXToolbutton* btnClose = nullptr;

    void btnSaveClick(bool byKey = false);
    void cbTodoStatusChange();
    void cbPriorityChange();
    void edProgressChange();
    void cbTimeValuedChange();
    void btnTextModulClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void LoadValues();
    void FillEstimatedTimes();
    void ApplyEditState();
    bool FormKeyDown(QKeyEvent* event);

    TDM1& DM;
    TTodoEditorController m_controller;
    TJEXFieldBinder* m_binder = nullptr;
    TJEXRichEditBinding* m_textBinding = nullptr;
    int m_loading = 0;
    bool m_open = false;
};

extern TfrmTodo* frmTodo;
