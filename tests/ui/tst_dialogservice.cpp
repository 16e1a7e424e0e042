/*
 * Tests the dialog service against a scripted presenter that records every request and returns
 * queued answers instead of showing windows. init empties the script and makes it strict. cleanup
 * fails the test when the script has collected problems. The guard member routes dialogs to the
 * script for the whole life of the test object. The tests cover the shortcut methods, the reset of
 * one Show's settings before the next, custom and radio button numbering, the ask box, the show
 * switch, the title, reporting through the UI context, the text-to-HTML rules and the Qt dialog
 * built from a request.
 */
#include "GUX/TGUXReport.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXDialogText.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TGUXTaskDialog.h"
#include "ui/TJEXUiContext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace TGUXButtonId;

class TestDialogService : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_script.clear();
        m_script.setStrict(true);
    }
    // Runs after each test body and lists the collected problems one per line in the failure text.
    void cleanup() { QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join('\n'))); }

    void shortcutsSetKindAndButtons_data();
    void shortcutsSetKindAndButtons();
    void infoAfterQuestionShowsSingleOk();
    void emptyKindKeepsHeading();
    void everyCallStartsClean();
    void customButtonsNumberFromHundredAndDropAfterShow();
    void askBoxReportsStateOnceThenDisappears();
    void radioButtonsPreselectFirstAndReportIndex();
    void showSwitchOffSkipsOneShow();
    void expandTextsAndResetOnClose();
    void dialogTypeOutsideEnumerationActsLikeNone();
    void titleCarriesVersionAndFlagWords_data();
    void titleCarriesVersionAndFlagWords();
    void controlsReportThroughTheUiContext();
    void textIsPlainExceptSafeLinks_data();
    void textIsPlainExceptSafeLinks();
    void qtDialogShowsRequestAndAnswers();
    void defaultRadioButtonAndLinkHandlerReachTheDialog();
    void tagsAreCopied();

private:
    TGUXScriptedPresenter m_script;
    // Declared after m_script, so it is built after it and destroyed before it, and never refers
    // to a dead presenter.
    TGUXPresenterGuard m_guard{&m_script};
};

void TestDialogService::shortcutsSetKindAndButtons_data()
{
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("result");

    const int question = int(TGUXDialogIcon::Question);
    // In the question rows the answer differs from the default button. This shows that the
    // returned value comes from the script and not from the default.
    QTest::newRow("Question") << "Question" << Yes << question << "Vorgang fortsetzen?" << QList<int>{Yes, No} << No << Yes;
    QTest::newRow("QuestionCancel") << "QuestionCancel" << Cancel << question << "Vorgang fortsetzen?"
                                    << QList<int>{Yes, No, Cancel} << No << Cancel;
    QTest::newRow("ErrorQuestion") << "ErrorQuestion" << No << int(TGUXDialogIcon::Error) << "Fehler"
                                   << QList<int>{Yes, No} << No << No;
    QTest::newRow("WarningAsk") << "WarningAsk" << OK << int(TGUXDialogIcon::Warning) << "Warnung"
                                << QList<int>{OK, Cancel} << Cancel << OK;
    QTest::newRow("Info") << "Info" << OK << int(TGUXDialogIcon::Information) << "Information" << QList<int>{OK} << OK << -100;
    QTest::newRow("Error") << "Error" << OK << int(TGUXDialogIcon::Error) << "Fehler" << QList<int>{OK} << OK << -100;
    QTest::newRow("Warning") << "Warning" << OK << int(TGUXDialogIcon::Warning) << "Warnung" << QList<int>{OK} << OK << -100;
}

void TestDialogService::shortcutsSetKindAndButtons()
{
    QFETCH(QString, shortcut);
    QFETCH(int, answer);
    QFETCH(int, icon);
    QFETCH(QString, heading);
    QFETCH(QList<int>, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, result);

    TGUXDialog dlg;
    m_script.answer(answer);
    // -100 stands for no return value. The void shortcuts leave it unchanged, which is why their
    // rows expect -100.
    int got = -100;
    const QString text = QStringLiteral("Text für ") + shortcut;
    if (shortcut == "Question") got = dlg.Question(text);
    else if (shortcut == "QuestionCancel") got = dlg.QuestionCancel(text);
    else if (shortcut == "ErrorQuestion") got = dlg.ErrorQuestion(text);
    else if (shortcut == "WarningAsk") got = dlg.WarningAsk(text);
    else if (shortcut == "Info") dlg.Info(text);
    else if (shortcut == "Error") dlg.Error(text);
    else if (shortcut == "Warning") dlg.Warning(text);

    QCOMPARE(got, result);
    // Each shortcut shows exactly one dialog.
    QCOMPARE(m_script.count(), 1);
    const TGUXDialogRequest& shown = m_script.last();
    QCOMPARE(int(shown.icon), icon);
    QCOMPARE(shown.heading, heading);
    QCOMPARE(shown.content, text);
    QCOMPARE(shown.buttonIds(), buttons);
    // The effective default covers a request whose stored default is None. Each row states which
    // button that resolves to.
    QCOMPARE(shown.effectiveDefaultButton(), defaultButton);
    QVERIFY(!shown.hasVerification());
}

void TestDialogService::infoAfterQuestionShowsSingleOk()
{
    TGUXDialog dlg;
    m_script.answer(No);
    QCOMPARE(dlg.Question("Weiter?"), No);
    m_script.answer(OK);
    dlg.Info("Fertig");
    const TGUXDialogRequest& info = m_script.last();
    QCOMPARE(info.buttonIds(), QList<int>{OK});
    QCOMPARE(info.icon, TGUXDialogIcon::Information);
    QCOMPARE(info.heading, QStringLiteral("Information"));
    // The question's default No must not carry over to the next dialog.
    QCOMPARE(info.defaultButton, int(TGUXButtonId::None));  // nothing left from the question
    QCOMPARE(info.effectiveDefaultButton(), OK);
    QCOMPARE(dlg.DialogType(), TGUXDialogTyp::dtNone);  // the next call starts clean
}

void TestDialogService::emptyKindKeepsHeading()
{
    m_script.setStrict(false);  // unscripted dialogs answer with their default button
    TGUXDialog dlg;
    // etEmpty after etFatal removes the icon but keeps the heading Fehler. An own instruction text
    // then replaces that heading, and etSuccess sets both heading and icon again.
    dlg.setErrorType(TGUXErrorType::etFatal);
    dlg.setErrorType(TGUXErrorType::etEmpty);
    dlg.Show("x");
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::None);
    QCOMPARE(m_script.last().heading, QStringLiteral("Fehler"));

    dlg.setInstructionText("Eigene Überschrift");
    dlg.Show("y");
    QCOMPARE(m_script.last().heading, QStringLiteral("Eigene Überschrift"));
    dlg.setErrorType(TGUXErrorType::etSuccess);
    dlg.Show("z");
    QCOMPARE(m_script.last().heading, QStringLiteral("Erfolgreich"));
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Information);
}

// What one message set (kind, heading, buttons, default button) never reaches
// the next one, shown or switched off.
void TestDialogService::everyCallStartsClean()
{
    m_script.setStrict(false);  // unscripted dialogs answer with their default button
    TGUXDialog dlg;
    dlg.setErrorType(TGUXErrorType::etQuestion);
    dlg.setInstructionText(QStringLiteral("Eigene Überschrift"));
    dlg.setDialogType(TGUXDialogTyp::dtYesNoCancel);
    dlg.setDefaultButton(TGUXButtonId::Yes);
    dlg.setCustomButton(QStringLiteral("Später"));
    dlg.Show(QStringLiteral("erste"));
    // Switches the next Show off. The warning kind and the OK/Cancel buttons set for that skipped
    // call must not reach the third call either.
    dlg.setAskResult(false);
    dlg.setErrorType(TGUXErrorType::etWarning);
    dlg.setDialogType(TGUXDialogTyp::dtOKCancel);
    dlg.Show(QStringLiteral("nicht gezeigt"));
    // Shown with nothing set, the request has no icon, no heading and no buttons, and its button
    // ids come out as OK alone.
    dlg.Show(QStringLiteral("zweite"));
    const TGUXDialogRequest& second = m_script.last();
    QCOMPARE(second.content, QStringLiteral("zweite"));
    QCOMPARE(second.icon, TGUXDialogIcon::None);
    QCOMPARE(second.heading, QString());
    QCOMPARE(second.commonButtons, TGUXCommonButtons(cbNone));
    QVERIFY(second.customButtons.isEmpty());
    QCOMPARE(second.defaultButton, int(TGUXButtonId::None));
    QCOMPARE(second.buttonIds(), QList<int>{TGUXButtonId::OK});
}

void TestDialogService::customButtonsNumberFromHundredAndDropAfterShow()
{
    TGUXDialog dlg;
    dlg.setErrorType(TGUXErrorType::etQuestion);
    dlg.setCustomButton("Verschieben");  // before dtCustom is fine
    dlg.setDialogType(TGUXDialogTyp::dtCustom);
    dlg.setCustomButton("Löschen");
    m_script.answerCaption("Löschen");
    // Custom buttons are numbered from 100 in the order they were added: Verschieben is 100 and
    // Löschen is 101. Answering by caption therefore returns 101.
    QCOMPARE(dlg.Show("Was tun?"), 101);
    QCOMPARE(m_script.last().buttonIds(), (QList<int>{100, 101}));
    QCOMPARE(dlg.CustomButton(), QStringLiteral("Löschen"));

    // The first Show dropped both earlier captions, so Schade alone is numbered 100.
    dlg.setDialogType(TGUXDialogTyp::dtCustom);
    dlg.setCustomButton("Schade");
    m_script.answer(100);
    QCOMPARE(dlg.Show("Nochmal"), 100);
    QCOMPARE(m_script.last().customButtons, QStringList{"Schade"});
    QCOMPARE(m_script.last().buttonIds(), QList<int>{100});

    // Another dialog type drops the custom buttons from the shown dialog.
    dlg.setCustomButton("Alt");
    dlg.setDialogType(TGUXDialogTyp::dtYesNo);
    m_script.answer(Yes);
    dlg.Show("Ja oder nein");
    QCOMPARE(m_script.last().buttonIds(), (QList<int>{Yes, No}));
}

void TestDialogService::askBoxReportsStateOnceThenDisappears()
{
    TGUXDialog dlg;
    dlg.setErrorType(TGUXErrorType::etQuestion);
    dlg.setDialogType(TGUXDialogTyp::dtYesNoAsk);
    // An ask type turns the box on before any Show.
    QVERIFY(dlg.DontAsk());
    // Button Yes with the box ticked.
    m_script.answer(Yes, true);
    QCOMPARE(dlg.Show("Übernehmen?"), Yes);
    const TGUXDialogRequest& asked = m_script.last();
    QCOMPARE(asked.verificationText, QStringLiteral("Nicht erneut nachfragen"));
    QCOMPARE(asked.buttonIds(), (QList<int>{Yes, No}));
    // The ask variant keeps No as its default.
    QCOMPARE(asked.effectiveDefaultButton(), No);
    QVERIFY(dlg.AskResult());
    // A ticked box sets AskResult to true and is used up: DontAsk stays false until an ask type is
    // set again.
    QVERIFY(!dlg.DontAsk());

    // Next Show has no box; AskResult keeps its value.
    m_script.answer(OK);
    dlg.Show("Danach");
    QVERIFY(!m_script.last().hasVerification());
    QVERIFY(dlg.AskResult());

    dlg.setDialogType(TGUXDialogTyp::dtOkAsk);
    // dtOkAsk shows a single OK with the box. Leaving the box unticked sets AskResult back to
    // false.
    m_script.answer(OK, false);
    dlg.Show("Nochmal");
    QCOMPARE(m_script.last().buttonIds(), QList<int>{OK});
    QVERIFY(m_script.last().hasVerification());
    QVERIFY(!dlg.AskResult());
}

void TestDialogService::radioButtonsPreselectFirstAndReportIndex()
{
    TGUXDialog dlg;
    dlg.setDialogType(TGUXDialogTyp::dtOKCancel);
    dlg.AddRadioButton("Verschieben");
    dlg.AddRadioButton("Löschen");
    // Radio ids count from the first radio in the order added, so 201 is the second, Löschen.
    // RadioResult reports it as position 2, counting from one.
    m_script.answer(OK, false, 201);
    QCOMPARE(dlg.Show("Wohin?"), OK);
    QCOMPARE(m_script.last().radioButtons, (QStringList{"Verschieben", "Löschen"}));
    QCOMPARE(dlg.RadioResult(), 2);

    m_script.answer(OK);
    dlg.Show("Ohne Auswahl");
    QVERIFY(m_script.last().radioButtons.isEmpty());
    QCOMPARE(dlg.RadioResult(), 2);  // kept from the last Show that offered radio buttons
}

void TestDialogService::showSwitchOffSkipsOneShow()
{
    TGUXDialog dlg;
    // The switch applies once: the next Show returns NotShown without reaching the presenter, and
    // the Show after it is shown again.
    dlg.setAskResult(false);
    QCOMPARE(dlg.Show("nicht gezeigt"), NotShown);
    QCOMPARE(m_script.count(), 0);
    m_script.answer(OK);
    QCOMPARE(dlg.Show("gezeigt"), OK);
    QCOMPARE(m_script.count(), 1);

    dlg.setAskResult(false);
    dlg.setDontAsk(false);  // switching the box off turns the show switch on
    m_script.answer(OK);
    QCOMPARE(dlg.Show("auch gezeigt"), OK);
}

void TestDialogService::expandTextsAndResetOnClose()
{
    TGUXDialog dlg;
    m_script.answer(OK);
    // The second argument fills both control texts, and the third fills the expanded text.
    dlg.Show("Fehler beim Speichern", "Details", "Server sagt: nein");
    QCOMPARE(m_script.last().expandControlText, QStringLiteral("Details"));
    QCOMPARE(m_script.last().collapseControlText, QStringLiteral("Details"));
    QCOMPARE(m_script.last().expandedText, QStringLiteral("Server sagt: nein"));

    m_script.answer(OK);
    dlg.Show("Danach");
    QVERIFY(m_script.last().expandControlText.isEmpty());
    QVERIFY(m_script.last().expandedText.isEmpty());
    QCOMPARE(m_script.last().collapseControlText, QStringLiteral("Details"));  // not reset on close

    m_script.answer(OK);
    // With only a button text, the expanded text stays empty but the control text is still passed
    // on.
    dlg.Show("Nur Knopftext", "Mehr");
    QCOMPARE(m_script.last().expandControlText, QStringLiteral("Mehr"));
    QVERIFY(m_script.last().expandedText.isEmpty());
}

void TestDialogService::dialogTypeOutsideEnumerationActsLikeNone()
{
    TGUXDialog dlg;
    dlg.setDialogType(TGUXDialogTyp::dtYesNoAsk);
    // 42 is not an enumerator. It clears the ask box left by dtYesNoAsk and yields a plain OK
    // dialog with no stored default.
    dlg.setDialogType(static_cast<TGUXDialogTyp>(42));
    QVERIFY(!dlg.DontAsk());
    m_script.answer(OK);
    dlg.Show("x");
    QCOMPARE(m_script.last().buttonIds(), QList<int>{OK});
    QCOMPARE(m_script.last().defaultButton, 0);
}

void TestDialogService::titleCarriesVersionAndFlagWords_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QString>("title");
    QTest::newRow("beta") << true << 0x02u << "JEX-TEMPALO 1.5.2.110 BETA";
    QTest::newRow("all flags") << true << 0x0Bu << "JEX-TEMPALO 1.5.2.110 DEBUG BETA PRIVATE";
    QTest::newRow("special build has no word") << true << 0x20u << "JEX-TEMPALO 1.5.2.110";
    QTest::newRow("no version") << false << 0x02u << "JEX-TEMPALO ??";
}

void TestDialogService::titleCarriesVersionAndFlagWords()
{
    QFETCH(bool, valid);
    QFETCH(unsigned, flags);
    QFETCH(QString, title);
    TJEXVersionInfo info;
    info.major = 1;
    info.minor = 5;
    info.release = 2;
    info.build = 110;
    info.fileFlags = flags;
    info.valid = valid;
    QCOMPARE(TGUXDialog::DialogTitle(info), title);

    TGUXDialog dlg;
    m_script.answer(OK);
    dlg.Info("x");
    // The title of a shown dialog is built with DialogTitle from the running program's version.
    QCOMPARE(m_script.last().title, TGUXDialog::DialogTitle(ProgramVersionInfo()));
}

// The controls below the dialog service reach the UI context's dialog while
// the context lives; without one an error goes to the log and a question
// counts as refused.
void TestDialogService::controlsReportThroughTheUiContext()
{
    {
        TJEXUiContext ui;
        // Answers are taken in call order: Yes for Confirm, OK for the error.
        m_script.answer(Yes);
        m_script.answer(OK);
        QVERIFY(TGUXReport::Confirm(QStringLiteral("Datensatz löschen?")));
        TGUXReport::Error(QStringLiteral("Das Feld darf nicht leer sein."));
        QCOMPARE(m_script.contents(),
                 (QStringList{QStringLiteral("Datensatz löschen?"), QStringLiteral("Das Feld darf nicht leer sein.")}));
        QCOMPARE(m_script.last().heading, QStringLiteral("Fehler"));
    }
    // Once the context is gone, Error writes a warning instead of showing a dialog. ignoreMessage
    // makes the test expect exactly that text.
    QTest::ignoreMessage(QtWarningMsg, "Das Feld darf nicht leer sein.");
    TGUXReport::Error(QStringLiteral("Das Feld darf nicht leer sein."));
    QVERIFY(!TGUXReport::Confirm(QStringLiteral("Datensatz löschen?")));
    // The count is still 2, because neither call reached the presenter without a context.
    QCOMPARE(m_script.count(), 2);
}

void TestDialogService::textIsPlainExceptSafeLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("markup escaped") << "<b>Projekt</b> & Co" << "&lt;b&gt;Projekt&lt;/b&gt; &amp; Co";
    // \r\n, \n\r and a lone \n each become a single <br>, so a pair never gives two breaks.
    QTest::newRow("line breaks") << "Loginfehler!\r\nKennwort falsch!\n\rEnde"
                                 << "Loginfehler!<br>Kennwort falsch!<br>Ende";
    QTest::newRow("http link") << R"(Siehe <a href="https://orbeka.de/hilfe">Hilfe</a>.)"
                               << R"(Siehe <a href="https://orbeka.de/hilfe">Hilfe</a>.)";
    QTest::newRow("mailto link") << R"(<a href="mailto:info@orbeka.de">Mail</a>)"
                                 << R"(<a href="mailto:info@orbeka.de">Mail</a>)";
    // A link with any other scheme keeps only its label text.
    QTest::newRow("file link is text") << R"(<a href="file:///bin/sh">Start</a>)" << "Start";
    QTest::newRow("markup in label escaped") << R"(<a href="http://x.de"><img src=x></a>)"
                                             << R"(<a href="http://x.de">&lt;img src=x&gt;</a>)";
    QTest::newRow("script tag stays text") << "<script>alert(1)</script>" << "&lt;script&gt;alert(1)&lt;/script&gt;";
}

void TestDialogService::textIsPlainExceptSafeLinks()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(TGUXDialogText::toHtml(text), html);
}

void TestDialogService::qtDialogShowsRequestAndAnswers()
{
    TGUXDialogRequest request;
    request.title = "T";
    request.heading = "Vorgang fortsetzen?";
    request.content = "Wirklich?";
    request.commonButtons = cbYes | cbNo;
    request.defaultButton = No;
    request.verificationText = TGUXDialog::DontAskText;
    request.radioButtons = QStringList{"A", "B"};
    request.expandControlText = "Details";
    request.expandedText = "Mehr Text";

    // Built without exec, so the test can read and click its widgets directly.
    TGUXTaskDialog dialog(request);
    QVERIFY(dialog.button(Yes) && dialog.button(No));
    QVERIFY(!dialog.button(OK));
    // The request's default No becomes the default push button.
    QVERIFY(qobject_cast<QPushButton*>(dialog.button(No))->isDefault());
    QVERIFY(dialog.radioButton(0)->isChecked());
    QVERIFY(!dialog.verificationBox()->isChecked());
    QVERIFY(dialog.expandedLabel()->isHidden());

    dialog.radioButton(1)->setChecked(true);
    dialog.verificationBox()->setChecked(true);
    dialog.reject();  // no Cancel and two buttons: Esc does nothing
    QCOMPARE(dialog.result(), 0);
    dialog.button(Yes)->click();
    QCOMPARE(dialog.result(), Yes);
    const TGUXDialogAnswer answer = dialog.answer();
    QCOMPARE(answer.buttonId, Yes);
    QVERIFY(answer.verificationChecked);
    // The second radio (index 1) is reported as id 201.
    QCOMPARE(answer.radioButtonId, 201);

    TGUXDialogRequest okOnly;
    // An empty request falls back to a single OK button.
    TGUXTaskDialog single(okOnly);
    single.reject();  // a single button answers Esc
    QCOMPARE(single.answer().buttonId, OK);
}


void TestDialogService::defaultRadioButtonAndLinkHandlerReachTheDialog()
{
    TGUXDialog dlg;
    // Until another id is set, the first radio is preselected.
    QCOMPARE(dlg.DefaultRadioButton(), FirstRadio);
    QStringList clicked;
    dlg.setOnDialogHyperlinkClick([&clicked](const QString& link) { clicked << link; });
    dlg.setDefaultRadioButton(201);
    dlg.AddRadioButton("A");
    dlg.AddRadioButton("B");
    dlg.Show(R"(Siehe <a href="https://example.org/hilfe">Hilfe</a>)");  // unscripted: takes the defaults
    // Drops what the script recorded of the unscripted Show before cleanup looks at it.
    m_script.clear();
    QCOMPARE(dlg.RadioResult(), 2);

    // The service's stored request still carries default radio 201 and the link handler. A Qt
    // dialog built from it therefore checks the second radio and passes link clicks on to the
    // handler.
    TGUXDialogRequest shown = dlg.Dialog();
    shown.content = R"(Siehe <a href="https://example.org/hilfe">Hilfe</a>)";
    shown.radioButtons = QStringList{"A", "B"};
    TGUXTaskDialog dialog(shown);
    QVERIFY(dialog.radioButton(1)->isChecked());
    emit dialog.contentLabel()->linkActivated(QStringLiteral("https://example.org/hilfe"));
    QCOMPARE(clicked, QStringList{"https://example.org/hilfe"});

    shown.defaultRadioButton = 205;  // out of range: the first one
    TGUXTaskDialog fallback(shown);
    QVERIFY(fallback.radioButton(0)->isChecked());
}

void TestDialogService::tagsAreCopied()
{
    TGUXDialog dlg;
    TGUXTags tags;
    tags.Int32 = 12010;
    tags.Text = "Projekt";
    dlg.setGUXTags(tags);
    // Changed after setGUXTags; the dialog's copy must keep 12010.
    tags.Int32 = 0;
    QCOMPARE(dlg.GUXTags()->Int32, 12010);
    QCOMPARE(dlg.GUXTags()->Text, QStringLiteral("Projekt"));
}

QTEST_MAIN(TestDialogService)
#include "tst_dialogservice.moc"
