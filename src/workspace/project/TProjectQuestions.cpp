/*
 * Turns the project core's question descriptions into dialogs of the UI context and returns the id
 * of the pressed button. It also reports database errors, and it answers projects others changed
 * through a TJEXProjectChangeAnswer, passing on a page that the answer names through pageAnswered.
 */
#include "workspace/project/TProjectQuestions.h"

#include "data/TDM1.h"
#include "ui/TGUXDialog.h"
#include "ui/TJEXUiContext.h"
#include "workspace/project/TJEXProjectChangeAnswer.h"
#include "workspace/project/core/TJEXProjectQuestion.h"

// ask returns dialog button ids as question ids unchanged, so the two enums must agree; a mismatch
// stops the build.
static_assert(TJEXProjectQuestion::Yes == TGUXButtonId::Yes && TJEXProjectQuestion::No == TGUXButtonId::No
              && TJEXProjectQuestion::Cancel == TGUXButtonId::Cancel
              && TJEXProjectQuestion::FirstCustom == TGUXButtonId::FirstCustom);

namespace {

TGUXErrorType errorType(TJEXProjectQuestion::Severity severity)
{
    switch (severity) {
    case TJEXProjectQuestion::Severity::Info: return TGUXErrorType::etInfo;
    case TJEXProjectQuestion::Severity::Warning: return TGUXErrorType::etWarning;
    case TJEXProjectQuestion::Severity::Fatal: break;
    }
    // Fatal, and any value outside the listed ones, maps to etFatal.
    return TGUXErrorType::etFatal;
}

TGUXDialogTyp dialogType(TJEXProjectQuestion::Buttons buttons)
{
    switch (buttons) {
    case TJEXProjectQuestion::Buttons::YesNo: return TGUXDialogTyp::dtYesNo;
    case TJEXProjectQuestion::Buttons::Custom: return TGUXDialogTyp::dtCustom;
    case TJEXProjectQuestion::Buttons::None: break;
    }
    // None, and any value outside the listed ones, gives dtNone.
    return TGUXDialogTyp::dtNone;
}

}  // namespace

TProjectQuestions::TProjectQuestions(TDM1& dm, TJEXUiContext& ui, TJEXProjectController& projects,
                                     TJEXProjectRecord& record, QObject* parent)
    : QObject(parent), m_dm(dm), m_ui(ui), m_projects(projects), m_record(record)
{
}

int TProjectQuestions::ask(const TJEXProjectQuestion& question)
{
    TGUXDialog& dialog = m_ui.Dialog();
    switch (question.shape) {
    case TJEXProjectQuestion::Shape::Error:
        // An error offers only OK, so OK is returned without reading the dialog's result.
        dialog.Error(question.text);
        return TGUXButtonId::OK;
    case TJEXProjectQuestion::Shape::Question: return dialog.Question(question.text);
    case TJEXProjectQuestion::Shape::QuestionCancel: return dialog.QuestionCancel(question.text);
    case TJEXProjectQuestion::Shape::Message: break;
    }
    // A Message is set up step by step (type, buttons, custom captions, default) before Show.
    dialog.setErrorType(errorType(question.severity));
    dialog.setDialogType(dialogType(question.buttons));
    for (const QString& caption : question.customButtons)
        dialog.setCustomButton(caption);
    // NoDefault leaves the dialog's own default button.
    if (question.defaultButton != TJEXProjectQuestion::NoDefault)
        dialog.setDefaultButton(question.defaultButton);
    return dialog.Show(question.text);
}

void TProjectQuestions::report(const EDatabaseError& error)
{
    m_ui.ShowDatabaseError(error);
}

bool TProjectQuestions::answerChange(TJEXProjectChange found)
{
    // A new answer object is built for each call over the record given at construction.
    const TJEXProjectChangeAnswer::Answer answer = TJEXProjectChangeAnswer(m_dm, m_ui, m_projects, m_record).answer(found);
    // The page is announced before the caller learns whether the project is out of date.
    if (answer.page)
        emit pageAnswered(*answer.page);
    return answer.outOfDate;
}
