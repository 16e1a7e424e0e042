/*
 * Runs the stamp editor's save as a dialogue. Each Save call either finishes or returns Asks; the
 * question is then put to the user, the answer is stored, and Save runs again until it no longer
 * asks. At the end, the results that refused the save are told to the user as errors.
 */
#include "workspace/times/TTimeSaveAnswer.h"

#include "ui/TGUXDialog.h"

TTimeEditorController::TSaveResult TTimeSaveAnswer::save(TTimeEditorController& editor, TGUXDialog& dialog)
{
    using TSaveResult = TTimeEditorController::TSaveResult;
    TTimeSaveAnswers answers;
    TSaveResult result = editor.Save(answers);
    // All answers collect in one object, so each repeated Save sees every earlier answer. The loop
    // ends only when the controller stops returning Asks.
    while (result == TSaveResult::Asks) {
        const TTimeSaveQuestion question = editor.pendingQuestion();
        answers.give(question, ask(dialog, question));
        result = editor.Save(answers);
    }
    tell(dialog, editor, result);
    return result;
}

bool TTimeSaveAnswer::ask(TGUXDialog& dialog, TTimeSaveQuestion question)
{
    const QString text = TTimeEditorController::questionText(question);
    // Only the task-done question uses an info-typed yes/no dialog. Every other question uses the
    // dialog's plain Question call. In both cases only Yes counts as agreement.
    if (question != TTimeSaveQuestion::TodoDone)
        return dialog.Question(text) == TGUXButtonId::Yes;
    dialog.setErrorType(TGUXErrorType::etInfo);
    dialog.setDialogType(TGUXDialogTyp::dtYesNo);
    return dialog.Show(text) == TGUXButtonId::Yes;
}

void TTimeSaveAnswer::tell(TGUXDialog& dialog, const TTimeEditorController& editor,
                           TTimeEditorController::TSaveResult result)
{
    using TSaveResult = TTimeEditorController::TSaveResult;
    switch (result) {
    case TSaveResult::TooLong:
        dialog.Error(editor.TimeErrorText());
        break;
    case TSaveResult::BilledMeanwhile:
        dialog.Error(QString::fromUtf8(TTimeEditorController::BilledMeanwhileText));
        break;
    case TSaveResult::DeletedMeanwhile:
        dialog.Error(QString::fromUtf8(TTimeEditorController::DeletedMeanwhileText));
        break;
    // Saved and every other result show nothing here.
    default:
        break;
    }
}
