/*
 * Stands in for the on-screen dialog. Tests queue answers with answer() or answerCaption(); each
 * present() call records the request, takes the next queued answer in order and records the
 * result. Answers that do not fit the dialog, and dialogs without an answer in strict mode, are
 * added to problems(), but the answer is still returned. While a TGUXPresenterGuard lives,
 * TGUXDialog uses this presenter as its default; the previous one comes back when the guard is
 * destroyed.
 */
#include "ui/TGUXScriptedPresenter.h"

#include "ui/TGUXDialog.h"

void TGUXScriptedPresenter::answer(int buttonId, bool verificationChecked, int radioButtonId)
{
    m_script.enqueue({buttonId, {}, verificationChecked, radioButtonId});
}

void TGUXScriptedPresenter::answerCaption(const QString& caption, bool verificationChecked, int radioButtonId)
{
    // Button id 0 marks the caption as the key; present() resolves it against the dialog's
    // buttons.
    m_script.enqueue({0, caption, verificationChecked, radioButtonId});
}

// Every dialog is logged in m_requests before the callback runs, so the callback sees it already
// counted.
TGUXDialogAnswer TGUXScriptedPresenter::present(const TGUXDialogRequest& request)
{
    m_requests << request;
    if (m_onPresent)
        m_onPresent(request);

    // Starts from what pressing Enter would give, so an unscripted dialog behaves like a user who
    // accepts the defaults.
    TGUXDialogAnswer result;
    result.buttonId = request.effectiveDefaultButton();
    // A zero default radio leaves the answer's own initial radio id in place.
    if (const int preselected = request.effectiveDefaultRadioButton())
        result.radioButtonId = preselected;
    if (m_script.isEmpty()) {
        if (m_strict)
            m_problems << QStringLiteral("unscripted dialog: %1 / %2").arg(request.heading, request.content);
    } else {
        const ScriptedAnswer next = m_script.dequeue();
        // An unknown caption gives whatever id buttonIdByCaption reports for it, and the
        // contains() check below then flags it.
        const int id = next.caption.isEmpty() ? next.buttonId : request.buttonIdByCaption(next.caption);
        if (!request.buttonIds().contains(id))
            m_problems << QStringLiteral("button %1 (%2) is not shown in: %3")
                              .arg(id)
                              .arg(next.caption, request.content);
        // A checked box is only passed on when the dialog offers one, though the mismatch is still
        // reported.
        if (next.verificationChecked && !request.hasVerification())
            m_problems << QStringLiteral("check box answered but not offered in: %1").arg(request.content);
        // Converts the scripted id to a position; with two radios, FirstRadio + 1 gives index 1,
        // which is valid, while FirstRadio + 2 gives 2, which is out of range.
        const int radioIndex = next.radioButtonId - TGUXButtonId::FirstRadio;
        if (!request.radioButtons.isEmpty() && (radioIndex < 0 || radioIndex >= request.radioButtons.size()))
            m_problems << QStringLiteral("radio button %1 is not shown in: %2").arg(next.radioButtonId).arg(request.content);
        result.buttonId = id;
        result.verificationChecked = next.verificationChecked && request.hasVerification();
        // The scripted radio id is returned as given, even when the dialog has no radios.
        result.radioButtonId = next.radioButtonId;
    }
    m_answers << result;
    return result;
}

QStringList TGUXScriptedPresenter::contents() const
{
    QStringList texts;
    for (const auto& request : m_requests)
        texts << request.content;
    return texts;
}

// The callback and the strict flag are kept, so one set-up serves several rounds.
void TGUXScriptedPresenter::clear()
{
    m_script.clear();
    m_requests.clear();
    m_answers.clear();
    m_problems.clear();
}

// Saves the current default before replacing it, so nested guards unwind in reverse order.
TGUXPresenterGuard::TGUXPresenterGuard(TGUXDialogPresenter* presenter)
    : m_previous(TGUXDialog::defaultPresenter())
{
    TGUXDialog::setDefaultPresenter(presenter);
}

TGUXPresenterGuard::~TGUXPresenterGuard()
{
    TGUXDialog::setDefaultPresenter(m_previous);
}
