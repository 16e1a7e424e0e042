#pragma once

#include "ui/TGUXDialogPresenter.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// Answers the dialog service's dialogs from a script and records every dialog
// it was asked to show, so message flows run headless:
//
//     TGUXScriptedPresenter script;
//     TGUXPresenterGuard guard(&script);      // every TGUXDialog now uses it
//     script.answer(TGUXButtonId::Yes);        // answer for the next dialog
//     script.answerCaption("Verschieben");     // a custom button by caption
//     ... run the code ...
//     QCOMPARE(script.count(), 2);
//     QCOMPARE(script.last().content, "...");  // heading, icon, buttonIds(), verificationText ...
//     QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems().join('\n')));
//
// A dialog without a scripted answer gets its default button (Enter), an
// unchecked check box and the first radio button. An answer naming a button
// that the dialog does not show is reported in problems().
class TGUXScriptedPresenter : public TGUXDialogPresenter {
public:
    void answer(int buttonId, bool verificationChecked = false, int radioButtonId = 200);
    void answerCaption(const QString& caption, bool verificationChecked = false, int radioButtonId = 200);
    // Unscripted dialogs are reported as problems when strict.
    void setStrict(bool strict) { m_strict = strict; }
    // Called with each request before it is answered (e.g. to look at a form's state).
    void setOnPresent(std::function<void(const TGUXDialogRequest&)> callback) { m_onPresent = std::move(callback); }

    TGUXDialogAnswer present(const TGUXDialogRequest& request) override;

    const QList<TGUXDialogRequest>& requests() const { return m_requests; }
    const QList<TGUXDialogAnswer>& answers() const { return m_answers; }
    int count() const { return m_requests.size(); }
    const TGUXDialogRequest& last() const { return m_requests.last(); }
    QStringList contents() const;
    int pendingAnswers() const { return m_script.size(); }
    QStringList problems() const { return m_problems; }
    void clear();

private:
    struct ScriptedAnswer {
        int buttonId = 0;
        QString caption;  // used when not empty
        bool verificationChecked = false;
        int radioButtonId = 200;
    };

    QQueue<ScriptedAnswer> m_script;
    QList<TGUXDialogRequest> m_requests;
    QList<TGUXDialogAnswer> m_answers;
    QStringList m_problems;
    bool m_strict = false;
    std::function<void(const TGUXDialogRequest&)> m_onPresent;
};

// Installs a presenter for every dialog service instance while it lives.
class TGUXPresenterGuard {
public:
    explicit TGUXPresenterGuard(TGUXDialogPresenter* presenter);
    ~TGUXPresenterGuard();
    TGUXPresenterGuard(const TGUXPresenterGuard&) = delete;
    TGUXPresenterGuard& operator=(const TGUXPresenterGuard&) = delete;

private:
    TGUXDialogPresenter* m_previous;
};
