/*
 * Exercises the time stamp editor, both its logic controller and its TfrmTime dialog, against a
 * database session signed in as user 1. A second session signs in as a reader with limited rights,
 * and a separate connection, m_other, acts as other users and reads rows back. Each test builds
 * its own rows with addStamp and addTodo, opens the editor through open() or openForm(), changes
 * values and saves through saveAsking() or the dialog's buttons. It then checks the stored columns
 * through value(). Every question and message goes to the scripted presenter m_script: answers
 * queued with answer() are used by the next questions, and count(), last(), contents() and
 * problems() show what was shown. init() clears the script and fixes TJEXClock at noon, so "now"
 * and the stamps' creation time are known.
 */
#include "SignedInSessionTest.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "platform/EDatabaseError.h"
#include "platform/ERecordChanged.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditBinding.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/times/core/TTimeEditorController.h"
#include "workspace/times/core/TTimeListController.h"
#include "workspace/todos/core/TTodoEditorController.h"
#include "workspace/todos/core/TTodoListController.h"
#include "workspace/times/core/TTimeSpanCheck.h"
#include "workspace/settings/TfrmTextComponent.h"
#include "workspace/project/TfrmAssignProject.h"
#include "workspace/project/TfrmCustomerInfo.h"
#include "workspace/times/TfrmTime.h"
#include "workspace/times/TTimeSaveAnswer.h"
#include "data/TdmImages.h"

#include <QApplication>
#include <QTimer>

#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXToolbutton.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTimeZone>
#include <QtTest>
#include <ctime>

// The time stamp editor against the private MariaDB: what may be changed in
// which case, the stamp lock, the checks before saving and the questions
// about the task after saving; the dialog itself headless.
class TstTimeEditor : public SignedInSessionTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void editState_data();
    void editState();
    void savedTimesAreTheShownOnes_data();
    void savedTimesAreTheShownOnes();
    void endBeforeBeginKeepsTheDialogOpen();
    void lockHeldElsewhereMakesItReadOnly();
    void ownLockIsHeldUntilClosing();
    void runningStampShowsNowAsItsEnd();
    void movingToAnotherTaskOffersItsStart_data();
    void movingToAnotherTaskOffersItsStart();
    void progressOfHundredAsksForDone_data();
    void progressOfHundredAsksForDone();
    void saveWaitsForTheAnswer();
    void dialogClampsTypedProgress();
    void newStampFromAConnection();
    void minutesAcrossDaylightSavingSwitch();
    void textBlockGoesIntoTheComment();
    void overlongStampIsNotSaved();
    void stampBilledMeanwhileIsNotChanged();
    void stampTaskAndProjectAreSavedTogether();
    void stampDeletedMeanwhileIsNotWritten_data();
    void stampDeletedMeanwhileIsNotWritten();
    void taskOpenElsewhereKeepsItsEdit_data();
    void taskOpenElsewhereKeepsItsEdit();
    void projectOpenElsewhereIsNotChanged();
    void overlapIsJudgedToTheMinute_data();
    void overlapIsJudgedToTheMinute();
    void spanErrorsShowWhileTyping();
    void closingWithATypedCommentAsksFirst_data();
    void closingWithATypedCommentAsksFirst();
    void dialogHeadersShowTheirPicture_data();
    void dialogHeadersShowTheirPicture();
    void anotherUsersChangeMeanwhile_data();
    void anotherUsersChangeMeanwhile();

private:
    // Inserts a finished or running stamp of user 1 on m_project and returns its id; the test
    // calls are defined below.
    int addStamp(const QString& from, const QString& to, int todo = -1, int billed = 0);
    // Inserts a task on m_project with progress 0 and subject 'Aufgabe' and returns its id.
    int addTodo(const QString& start, int status = 0, int posId = -1);
    // Reads one column, or any SQL expression over the row's columns, of the row whose key equals
    // id.
    QVariant value(const QString& table, const QString& key, int id, const QString& column);
    // Loads the given stamp into a controller the way the dialog's setters do, with a project
    // state, mode and stop flag.
    void open(TTimeEditorController& editor, int stamp, TTimeMode mode = TTimeMode::tmEdit, bool stop = false, int state = 0);
    // Opens the real dialog on a stamp; false means the dialog refused to open it.
    bool openForm(TfrmTime& form, int stamp);
    // A save of the editor with its questions asked, as the dialog saves.
    TTimeEditorController::TSaveResult saveAsking();

    std::unique_ptr<SignedInSession> m_reader;  // may open stamps but not change them
    // Shared by the tests that drive the controller directly; each of them ends with FormClose, so
    // the stamp's lock and open datasets do not leak into the next test.
    std::unique_ptr<TTimeEditorController> m_editor;
    // The one project every stamp and task of this test belongs to; its progress starts at 10, and
    // tests that change it set it back to 10.
    int m_project = 0;
};

void TstTimeEditor::initTestCase()
{
    // Signs in the main session; m_db, m_other and m_session used below come from this setup.
    setUpSession(QStringLiteral("timeeditor"));
    // User 3 is the reader: a separate login whose rights are set by the next statement.
    exec(QStringLiteral("INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT) "
                        "VALUES (3, 'lese', 'Lena Lese', MD5('lese'), 0)"));
    // Rights rows for user 3 in group 3; the row for 12030, the id the stamp lock tests pass to
    // Lock, carries 1 instead of the 65535 of the other two modules.
    exec(QStringLiteral("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) VALUES "
                        "(3, 3, 0, 0, 0), (3, -1, 12010, 0, 65535), (3, -1, 12020, 0, 65535), (3, -1, 12030, 0, 1)"));
    // The reader gets its own session on the same database, so its locks and writes come from a
    // second user.
    m_reader = std::make_unique<SignedInSession>(m_db, QStringLiteral("timeeditor_reader"), QStringLiteral("lese"));
    // Built on the main session's data module, so it must be destroyed before that session, as
    // cleanupTestCase does.
    m_editor = std::make_unique<TTimeEditorController>(m_session->dm());
    exec(QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, FORTSCHRITT) VALUES (1, 'Editor', 10)"));
    // MAX(ZP_ID) is the project just inserted, since nothing else writes projects here.
    m_project = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

void TstTimeEditor::init()
{
    // Emptied before each test, so counts and last() refer only to that test's messages.
    m_script.clear();
    // Every test starts at 12:00 on the same day unless it sets the clock itself; the running
    // stamp and creation time checks depend on it.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
}

void TstTimeEditor::cleanupTestCase()
{
    // Gives the real clock back before the objects go, so nothing after the tests sees the fixed
    // time.
    TJEXClock::reset();
    // Destroyed in reverse order of building: the editor uses the main session's data module, and
    // the reader and main sessions go last.
    m_editor.reset();
    m_reader.reset();
    m_session.reset();
}

int TstTimeEditor::addStamp(const QString& from, const QString& to, int todo, int billed)
{
    // An empty end is written as SQL NULL, which marks a running stamp; any other value is quoted
    // as a literal.
    const QString end = to.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + to + QLatin1Char('\'');
    exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, ERSTELLT, "
                        "ERSTELLT_VON) VALUES (%1, %2, 1, '%3', '%4', %5, %6, NOW(), 'Dora Demo')")
             .arg(m_project)
             .arg(todo)
             .arg(todo > 0 ? "A" : "P", from, end)
             .arg(billed));
    // The highest id is the row just inserted, as all inserts here run one after the other.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
}

int TstTimeEditor::addTodo(const QString& start, int status, int posId)
{
    // An empty start is stored as NULL, the case in which moving a stamp to this task asks about
    // its start.
    const QString startValue = start.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + start + QLatin1Char('\'');
    exec(QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, STATUS, START, FORTSCHRITT, BETREFF) "
                        "VALUES (%1, %2, %3, %4, 0, 'Aufgabe')")
             .arg(m_project)
             .arg(posId)
             .arg(status)
             .arg(startValue));
    // Same reasoning as addStamp: the newest task id is the one just written.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
}

QVariant TstTimeEditor::value(const QString& table, const QString& key, int id, const QString& column)
{
    // Table, key and column are pasted into the text, so column may be an expression such as
    // TIMESTAMPDIFF; only the id is bound. The read goes through m_other, so it shows what is
    // stored, not what the editor still buffers.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM %2 WHERE %3=:ID").arg(column, table, key),
                            {{QStringLiteral("ID"), id}});
}

void TstTimeEditor::open(TTimeEditorController& editor, int stamp, TTimeMode mode, bool stop, int state)
{
    // The setters run before FormShow, which is the call that loads the stamp with them.
    editor.SetProjectState(state);
    editor.SetProjectId(m_project);
    editor.SetTimeId(stamp);
    editor.SetTimeStop(stop);
    editor.SetMode(mode);
    editor.FormShow();
}

bool TstTimeEditor::openForm(TfrmTime& form, int stamp)
{
    // As the list's edit button opens it.
    if (!form.Open(0, m_project, stamp, false, TTimeMode::tmEdit))
        return false;
    // FormShow only runs when Open accepted the stamp, so a refused stamp is never shown.
    form.FormShow();
    return true;
}

TTimeEditorController::TSaveResult TstTimeEditor::saveAsking()
{
    // Asks the controller's save questions through the session's dialog object, so scripted
    // answers in m_script decide them as in the real dialog.
    return TTimeSaveAnswer::save(*m_editor, m_session->ui().Dialog());
}

void TstTimeEditor::editState_data()
{
    QTest::addColumn<bool>("reader");
    QTest::addColumn<int>("billed");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("withTodo");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("open");  // what may be used
    // The names each row lists in the order of the named list in editState, so one string compares
    // all nine switches at once.
    const QString everything = QStringLiteral("todo detach progress toolbar text times save project");
    // A stamp with a task may use all of them; without a task, detach and progress drop out
    // because there is no task to detach or advance.
    QTest::newRow("editable with task") << false << 0 << 0 << true << false << false << everything;
    QTest::newRow("editable without task") << false << 0 << 0 << false << false << false
                                           << "todo toolbar text times save project";
    // A billed stamp, an interrupted project and a closed project opened to stop each leave only
    // the close button.
    QTest::newRow("billed") << false << 1 << 0 << true << false << false << "close";
    QTest::newRow("project interrupted") << false << 0 << 1 << true << false << false << "close";
    QTest::newRow("project closed, stop") << false << 0 << 3 << true << true << false << "close";
    // The reader opening from the list may change nothing; opening to stop allows progress, text
    // and save but not the task or the times.
    QTest::newRow("no right, from the list") << true << 0 << 0 << true << false << false << "close";
    QTest::newRow("no right, stop") << true << 0 << 0 << true << true << false << "progress toolbar text save project";
    QTest::newRow("no right, add") << true << 0 << 0 << false << false << true << "todo toolbar text times save project";
    // Adding a stamp from a connection import, with add and stop both set, offers everything
    // adding does except the times.
    QTest::newRow("no right, connection import") << true << 0 << 0 << false << true << true
                                                 << "todo toolbar text save project";
}

void TstTimeEditor::editState()
{
    QFETCH(bool, reader);
    QFETCH(int, billed);
    QFETCH(int, state);
    QFETCH(bool, withTodo);
    QFETCH(bool, stop);
    QFETCH(bool, add);
    QFETCH(QString, open);
    // Without a task the stamp gets -1, so addStamp makes it a project stamp.
    const int todo = withTodo ? addTodo(QString()) : -1;
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00", todo, billed);
    // Rows marked reader open the stamp through the reader's data module, and so under its rights.
    TTimeEditorController editor(reader ? m_reader->dm() : m_session->dm());
    this->open(editor, stamp, add ? TTimeMode::tmAdd : TTimeMode::tmEdit, stop, state);
    const TTimeEditState s = editor.EditState();
    QStringList usable;
    // The order here is the order of the names in each row's expected string.
    const QList<QPair<bool, const char*>> named{{s.todoEnabled, "todo"},      {s.todoDeleteEnabled, "detach"},
                                                {s.progressEnabled, "progress"}, {s.toolbarEnabled, "toolbar"},
                                                {!s.textReadOnly, "text"},     {s.timesEnabled, "times"},
                                                {s.saveVisible, "save"},       {s.closeVisible, "close"},
                                                {s.projectProgressEnabled, "project"}};
    for (const auto& [on, name] : named)
        if (on)
            usable << QString::fromLatin1(name);
    QCOMPARE(usable.join(QLatin1Char(' ')), open);
    // Only a billed stamp sets the error text at opening; every other row has none.
    QCOMPARE(editor.TimeErrorText(), billed ? QStringLiteral("Zeit ist abgerechnet!") : QString());
    // SaveOffered must agree with the saveVisible flag, so the two cannot drift apart.
    QCOMPARE(editor.SaveOffered(), open.contains(QLatin1String("save")));
    editor.FormClose();
}

void TstTimeEditor::savedTimesAreTheShownOnes_data()
{
    QTest::addColumn<QString>("end");        // empty: the stamp is still running
    QTest::addColumn<QString>("editedPicker");  // a picker whose minute the user steps up, or none
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storedBegin");
    QTest::addColumn<QString>("storedEnd");
    // 08:25:45 to 08:54:30 is 28 min 45 s, shown as 28 whole minutes; untouched, both times keep
    // their seconds when stored.
    QTest::newRow("untouched keeps its seconds")
        << "2026-03-02 08:54:30" << "" << "28 min." << "2026-03-02 08:25:45" << "2026-03-02 08:54:30";
    // A running stamp has its end filled with the clock's 08:54:30, set in the test, so it stores
    // the same values as the first row.
    QTest::newRow("running stamp ends now")
        << "" << "" << "28 min." << "2026-03-02 08:25:45" << "2026-03-02 08:54:30";
    // The begin picker shows 08:25; one step up gives 08:26:00. To 08:54:30 that is 28 min 30 s,
    // still 28 minutes.
    QTest::newRow("begin set by the user is a whole minute")
        << "2026-03-02 08:54:30" << "dtFrom" << "28 min." << "2026-03-02 08:26:00" << "2026-03-02 08:54:30";
    // The end picker shows 08:54; one step up gives 08:55:00. From 08:25:45 that is 29 min 15 s,
    // shown and stored as 29 minutes.
    QTest::newRow("end set by the user is a whole minute")
        << "2026-03-02 08:54:30" << "dtTo" << "29 min." << "2026-03-02 08:25:45" << "2026-03-02 08:55:00";
}

// What the editor shows as "Zeit:" is what is stored and billed: saving
// does not move an untouched begin or end; a time the user sets in a
// picker (which shows no seconds) is stored as the whole minute shown.
void TstTimeEditor::savedTimesAreTheShownOnes()
{
    QFETCH(QString, end);
    QFETCH(QString, editedPicker);
    QFETCH(QString, shown);
    QFETCH(QString, storedBegin);
    QFETCH(QString, storedEnd);
    // No other stamp of the user remains, so no overlap question interrupts the save.
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    // The clock sits at the end time, so a running stamp closes exactly where the finished rows
    // end.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(8, 54, 30)));
    const int stamp = addStamp("2026-03-02 08:25:45", end);
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    form.show();
    // Key clicks only reach the picker once the window is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (!editedPicker.isEmpty()) {
        auto* picker = form.findChild<QDateTimeEdit*>(editedPicker);
        QVERIFY(picker);
        picker->setFocus();
        // The minute section is chosen first so Key_Up steps minutes; the step leaves the picker's
        // seconds at zero.
        picker->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(picker, Qt::Key_Up);
    }
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblTime"))->text(), shown);
    QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    const QString stored = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "BEGINN").toDateTime().toString(stored), storedBegin);
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime().toString(stored), storedEnd);
    // TIMESTAMPDIFF counts whole minutes, so the stored span must read exactly as the label does.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "TIMESTAMPDIFF(MINUTE, BEGINN, ENDE)").toString() + " min.", shown);
    // problems() lists anything the scripted presenter found wrong, such as questions without an
    // answer; none may occur here.
    QCOMPARE(m_script.problems(), QStringList{});
    // The stamp is removed again, so later rows and tests find the user's day free.
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
}

void TstTimeEditor::endBeforeBeginKeepsTheDialogOpen()
{
    const int stamp = addStamp("2026-03-02 10:00:00", "2026-03-02 11:00:00");
    open(*m_editor, stamp);
    TJEXDataSet& t = m_editor->qryTime();
    // The end is set to half an hour before the begin, straight in the dataset, bypassing the
    // pickers.
    t.setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    // The save stops before writing: EndBeforeBegin, with the error text set and no message box.
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::EndBeforeBegin);
    QCOMPARE(m_editor->TimeErrorText(),
             QStringLiteral("Das Bis-Datum/Zeit darf nicht kleiner als das Von-Datum/Zeit sein!"));
    // With the end before the begin, TimeText is compared with "0 min", without the trailing dot
    // the positive spans carry.
    QCOMPARE(m_editor->TimeText(), QStringLiteral("0 min"));
    QCOMPARE(m_script.count(), 0);
    // The dataset stays in edit mode, so the user can still fix the end and save again.
    QVERIFY(t.isEditing());
    // The stored end is still the original 11:00.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    // Equal begin and end are allowed.
    t.setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // Begin and end both at 10:00 is a zero-length span, which saves.
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    QVERIFY(m_editor->TimeErrorText().isEmpty());
    m_editor->FormClose();
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
}

void TstTimeEditor::lockHeldElsewhereMakesItReadOnly()
{
    const int stamp = addStamp("2026-03-02 10:00:00", "2026-03-02 11:00:00");
    // The reader takes the stamp's lock first, so the main user's dialog finds it held by someone
    // else.
    TJEXServerLock elsewhere = m_reader->dm().Lock(12030, stamp);
    QVERIFY(elsewhere.isHeld());
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    // Opening shows exactly one message, the lock notice, and does not fail.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Der Zeitstempel ist zur Zeit von einen anderen Benutzer gesperrt.\r\nÄndern nicht möglich!"));
    // A stamp locked elsewhere puts the controller in project state 99, and the controls below are
    // disabled or hidden.
    QCOMPARE(form.Controller().ProjectState(), 99);
    QVERIFY(!form.dtFrom->isEnabled());
    QVERIFY(!form.lcTodo->isEnabled());
    QVERIFY(form.rvText->isReadOnly());
    QVERIFY(form.btnSave->isHidden());
    QVERIFY(!form.btnClose->isHidden());
    // Ctrl+S must not save a locked stamp: the time query stays open, so the dialog neither wrote
    // nor closed.
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(form.Controller().qryTime().isOpen(), true);  // nothing saved, nothing closed
    form.done(QDialog::Accepted);
    // Releasing succeeds only because the lock was still the reader's: the dialog neither took nor
    // dropped it. Taking it again afterwards works.
    QVERIFY(elsewhere.release());  // still the other session's
    TJEXServerLock again = m_reader->dm().Lock(12030, stamp);
    QVERIFY(again.isHeld());
    QVERIFY(again.release());
}

void TstTimeEditor::ownLockIsHeldUntilClosing()
{
    const int stamp = addStamp("2026-03-02 10:00:00", "2026-03-02 11:00:00");
    open(*m_editor, stamp);
    QCOMPARE(m_editor->ProjectState(), 0);
    // While the main editor has the stamp open, the reader cannot get its lock.
    QVERIFY(!m_reader->dm().Lock(12030, stamp).isHeld());
    // FormClose gives up the lock, so the reader gets it right after.
    m_editor->FormClose();
    TJEXServerLock after = m_reader->dm().Lock(12030, stamp);
    QVERIFY(after.isHeld());
    QVERIFY(after.release());
}

void TstTimeEditor::runningStampShowsNowAsItsEnd()
{
    const int stamp = addStamp("2026-03-02 10:40:00", QString());
    open(*m_editor, stamp);
    // A running stamp has the clock's now as its end in the buffer; from 10:40 to the fixed 12:00
    // that is 80 minutes.
    QCOMPARE(m_editor->qryTime().value(QStringLiteral("ENDE")).toDateTime(), TJEXClock::now());
    QCOMPARE(m_editor->TimeText(), QStringLiteral("80 min."));
    m_editor->FormClose();
    // Closing without a save leaves ENDE NULL: showing now as the end is not a write.
    QVERIFY(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").isNull());  // closed unsaved: still running
    open(*m_editor, stamp);
    // Saving a running stamp stores the shown end, the fixed 12:00.
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), TJEXClock::now());
}

void TstTimeEditor::movingToAnotherTaskOffersItsStart_data()
{
    QTest::addColumn<QString>("targetStart");
    QTest::addColumn<int>("answer");  // 0: no question expected
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<int>("expectedStatus");
    // Target task start 15:00 is later than the stamp's 09:00 begin, so the editor asks. Yes sets
    // the task start to 09:00 and status 20; no keeps 15:00 and status 0.
    QTest::newRow("later start, yes") << "2026-03-02 15:00:00" << 6 << "2026-03-02 09:00:00" << 20;
    QTest::newRow("later start, no") << "2026-03-02 15:00:00" << 7 << "2026-03-02 15:00:00" << 0;
    // A task without a start asks the same question; yes fills in the stamp's begin.
    QTest::newRow("no start, yes") << "" << 6 << "2026-03-02 09:00:00" << 20;
    // A start earlier than the stamp's begin is kept without a question.
    QTest::newRow("earlier start") << "2026-03-01 08:00:00" << 0 << "2026-03-01 08:00:00" << 0;
}

void TstTimeEditor::movingToAnotherTaskOffersItsStart()
{
    QFETCH(QString, targetStart);
    QFETCH(int, answer);
    QFETCH(QString, expectedStart);
    QFETCH(int, expectedStatus);
    // The source task has status 20; the target has status 0, the row's start and POS_ID 55.
    const int from = addTodo("2026-03-01 08:00:00", 20);
    const int to = addTodo(targetStart, 0, 55);
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00", from);
    open(*m_editor, stamp);
    // An answer is queued only for rows that expect the question; a question without an answer
    // would show up as a problem.
    if (answer)
        m_script.answer(answer);
    m_editor->SetTodo(to);
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    // Exactly one question when an answer was given, none otherwise.
    QCOMPARE(m_script.count(), answer ? 1 : 0);
    if (answer)
        QCOMPARE(m_script.last().content,
                 QStringLiteral("Soll die Startzeit des Zeitstempels in die Aufgabe übernommen werden?"));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", to, "START").toDateTime(),
             QDateTime::fromString(expectedStart, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", to, "STATUS").toInt(), expectedStatus);
    // After the move the stamp points at the target task, is a task stamp (A) and has taken the
    // task's POS_ID 55.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ZA_ID").toInt(), to);
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "TYP").toString(), QStringLiteral("A"));
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "POS_ID").toInt(), 55);

    // Detaching makes it a project stamp again and keeps the position.
    open(*m_editor, stamp);
    // Detaching sets ZA_ID back to -1 and TYP to 'P', but the stamp keeps POS_ID 55 from the task.
    m_editor->DetachTodo();
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ZA_ID").toInt(), -1);
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "TYP").toString(), QStringLiteral("P"));
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "POS_ID").toInt(), 55);
}

void TstTimeEditor::progressOfHundredAsksForDone_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    // The answer code in the row named yes marks the task done (status 60, with an end); the one
    // in the row named no leaves status 20 and no end.
    QTest::newRow("yes") << 6 << 60;
    QTest::newRow("no") << 7 << 20;
}

void TstTimeEditor::progressOfHundredAsksForDone()
{
    QFETCH(int, answer);
    QFETCH(int, status);
    const int todo = addTodo("2026-03-01 08:00:00", 20);
    // A second task first in the list, so progress must go to the stamp's own.
    addTodo(QString());
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00", todo);
    int todosSaved = 0;
    int projectSaved = 0;
    TJEXDataChanges& changes = m_session->dm().Changes;
    // Counts the change signals for this task and this project; each must fire exactly once for
    // the whole save.
    const QMetaObject::Connection todos = connect(&changes, &TJEXDataChanges::todoChanged, this,
                                                  [&](int id, int projectId) { todosSaved += id == todo && projectId == m_project; });
    const QMetaObject::Connection project = connect(&changes, &TJEXDataChanges::projectChanged, this,
                                                    [&](int projectId) { projectSaved += projectId == m_project; });
    open(*m_editor, stamp);
    // Progress is clamped to 0..100: 120 becomes 100 and -5 becomes 0. The return value is the
    // clamped one.
    QCOMPARE(m_editor->SetTodoProgress(120), 100);
    QCOMPARE(m_editor->SetProjectProgress(-5), 0);
    // A task progress of 100 brings the done question; the queued answer decides it.
    m_script.answer(answer);
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    disconnect(todos);
    disconnect(project);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Soll die Aufgabe auf erledigt gesetzt werden?"));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "FORTSCHRITT").toInt(), 100);
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "STATUS").toInt(), status);
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "ENDE").isNull(), status != 60);
    // The project progress was clamped to 0 and saved over the 10 set at start.
    QCOMPARE(value("ZEITEN_PROJEKT", "ZP_ID", m_project, "FORTSCHRITT").toInt(), 0);
    QCOMPARE(todosSaved, 1);
    QCOMPARE(projectSaved, 1);
    // The shared project's progress goes back to 10, which stampTaskAndProjectAreSavedTogether
    // relies on as the loaded value.
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=10"));
}

// The editor's logic shows nothing: a question of the save stops it before
// anything is written, and the answer given carries it on.
void TstTimeEditor::saveWaitsForTheAnswer()
{
    const int todo = addTodo("2026-03-01 08:00:00", 20);
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00", todo);
    open(*m_editor, stamp);
    // Two changes: a new end, and a progress of 100 that needs the done question.
    m_editor->qryTime().setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    m_editor->SetTodoProgress(100);
    // Save without answers returns Asks and names the pending question; nothing is written and no
    // message is shown.
    QCOMPARE(m_editor->Save(), TTimeEditorController::TSaveResult::Asks);
    QCOMPARE(m_editor->pendingQuestion(), TTimeSaveQuestion::TodoDone);
    QCOMPARE(m_script.count(), 0);
    // The stored end is still the original 10:00, so the asking save wrote nothing.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    TTimeSaveAnswers answers;
    // The answer is given in code, not through the presenter; the second Save uses it and writes
    // the end and the done status together.
    answers.give(TTimeSaveQuestion::TodoDone, true);
    QCOMPARE(m_editor->Save(answers), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "STATUS").toInt(), 60);
    // Neither save used the presenter: the controller itself shows nothing.
    QCOMPARE(m_script.count(), 0);
}

void TstTimeEditor::dialogClampsTypedProgress()
{
    const int todo = addTodo(QString(), 20);
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00", todo);
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    QCOMPARE(form.lcTodo->currentData().toInt(), todo);
    QVERIFY(form.edProgress->isEnabled());
    // The spin box is cleared first, so the typed 120 is not appended to the current value.
    form.edProgress->clear();
    QTest::keyClicks(form.edProgress, QStringLiteral("120"));
    // Typing past the maximum leaves 100 in the box, and the same value reaches the task's buffer.
    QCOMPARE(form.edProgress->value(), 100);
    QCOMPARE(form.Controller().qryTodo().value(QStringLiteral("FORTSCHRITT")).toInt(), 100);
    form.done(QDialog::Rejected);
    // Rejecting the dialog writes nothing: the stored progress stays 0.
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "FORTSCHRITT").toInt(), 0);  // closed without saving
}

void TstTimeEditor::newStampFromAConnection()
{
    TfrmTime form(m_session->dm(), m_session->ui());
    // The same setter order open() uses, for a new stamp stopped from a connection: add mode with
    // stop set.
    form.SetProjectState(0);
    form.SetProjectId(m_project);
    form.SetTimeStop(true);
    QVERIFY(form.SetMode(TTimeMode::tmAdd));
    TJEXDataSet& t = form.Controller().qryTime();
    // Times and comment are set straight in the new row as a connection import would set them;
    // begin keeps its 30 seconds.
    t.setValue(QStringLiteral("BEGINN"), QDateTime(QDate(2026, 3, 2), QTime(8, 5, 30)));
    t.setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 3, 2), QTime(8, 50)));
    t.setValue(QStringLiteral("KOMMENTAR"), QStringLiteral("Teamviewer Verbindung zu (123)\r\n\r\nDrucker eingerichtet"));
    // CalcTime fills the time label from the two values: 08:05:30 to 08:50:00 is 44 min 30 s,
    // shown as 44 min.
    form.CalcTime(t.value(QStringLiteral("BEGINN")).toDateTime(), t.value(QStringLiteral("ENDE")).toDateTime());
    form.FormShow();
    QCOMPARE(form.lblTime->text(), QStringLiteral("44 min."));
    QCOMPARE(form.pnlMain->Headline(), QStringLiteral("Neuer Zeitstempel"));
    // Saving through the button handler inserts the row and accepts the dialog.
    form.btnSaveClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The newest stamp id is the row the save just inserted.
    const int stamp = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
    // Stored as shown: the connection's times to the second, 44 minutes.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "BEGINN").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(8, 5, 30)));
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "TIMESTAMPDIFF(MINUTE, BEGINN, ENDE)").toInt(), 44);
    // The new stamp belongs to user 1, the session's user, and is a project stamp since no task
    // was chosen.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "MA_ID").toInt(), 1);
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "TYP").toString(), QStringLiteral("P"));
    // The creation time is the fixed clock, not the real time.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ERSTELLT").toDateTime(), TJEXClock::now());
    QVERIFY(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "KOMMENTAR_PLAINTEXT")
                .toString()
                .startsWith(QLatin1String("Teamviewer Verbindung zu (123)")));
}

void TstTimeEditor::minutesAcrossDaylightSavingSwitch()
{
    // Wall-clock minutes, whatever the workstation's zone: as the list shows them.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // In Berlin the clock jumps from 02:00 to 03:00 on that night. 01:50 to 03:10 is 20 real
    // minutes but 80 wall-clock minutes, and both the editor and the list must show 80.
    const int stamp = addStamp("2025-03-30 01:50:00", "2025-03-30 03:10:00");
    open(*m_editor, stamp);
    QCOMPARE(m_editor->TimeText(), QStringLiteral("80 min."));
    m_editor->FormClose();
    TTimeListController list(m_session->dm());
    list.SetProjectId(m_project);
    list.UpdateTimeQuery();
    QVERIFY(list.qryTime().locate(QStringLiteral("ZS_ID"), stamp));
    // The list computes its own minutes and hours columns; 80 minutes give ZEIT_STD "01:20".
    QCOMPARE(list.qryTime().value(QStringLiteral("ZEIT")).toInt(), 80);
    QCOMPARE(list.qryTime().value(QStringLiteral("ZEIT_STD")).toString(), QStringLiteral("01:20"));
    // The zone is removed again, so later tests run in the workstation's own zone.
    qunsetenv("TZ");
    tzset();
}

void TstTimeEditor::textBlockGoesIntoTheComment()
{
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));  // no other stamp of the user shares its time
    // In the C++ literal each backslash pair is doubled, and MariaDB reads the doubled backslash
    // in the SQL string as one, so LANGTEXT stores a plain RTF text.
    exec(QStringLiteral("INSERT INTO TEXTBAUSTEINE (BESCHREIBUNG, LANGTEXT) VALUES ('Vor Ort', "
                        "'{\\\\rtf1\\\\ansi Arbeiten vor Ort erledigt.\\\\par}')"));
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00");
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    // The text block chooser is modal and click() only returns when it closes. The timer fires
    // during its event loop, finds the chooser as the active modal widget and presses OK.
    QTimer chooser;
    connect(&chooser, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<TfrmTextComponent*>(QApplication::activeModalWidget()))
            dialog->btnOkClick();
    });
    chooser.start(20);
    form.btnTextModul->click();
    // Stopped at once, so the timer cannot press OK in a later modal dialog.
    chooser.stop();
    QVERIFY2(form.rvText->toPlainText().contains(QStringLiteral("Arbeiten vor Ort erledigt.")),
             qPrintable(form.rvText->toPlainText()));
    // The block is saved together with the stamp's plain-text comment column.
    form.btnSaveClick();
    QVERIFY(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "KOMMENTAR_PLAINTEXT")
                .toString()
                .contains(QLatin1String("Arbeiten vor Ort erledigt.")));
}

void TstTimeEditor::overlongStampIsNotSaved()
{
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00");
    open(*m_editor, stamp);
    TJEXDataSet& t = m_editor->qryTime();
    // An end at the latest QDate the test uses, far past 31 days after the 09:00 begin.
    t.setValue(QStringLiteral("ENDE"), QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
    // Refused as TooLong with one message naming the stamp id, both times and the minute count;
    // the stamp stays in edit mode and the stored end is unchanged.
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::TooLong);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Der Zeitstempel %1 vom 02.03.2026 09:00 bis 31.12.9999 23:59 ist länger als 31 Tage "
                            "(4193830979 Minuten) und wird so nicht gespeichert.")
                 .arg(stamp));
    QVERIFY(t.isEditing());
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // One minute past 31 days is refused, 31 days are kept.
    t.setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 4, 2), QTime(9, 1)));
    // Begin plus 31 days is 09:00 on the same day a month later; one minute past that is refused,
    // exactly that saves.
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::TooLong);
    t.setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    // Two messages in all: one for each TooLong refusal and none for the save that went through.
    QCOMPARE(m_script.count(), 2);
}

void TstTimeEditor::stampBilledMeanwhileIsNotChanged()
{
    // A day no other stamp of this test touches, so no overlap question comes first.
    const int stamp = addStamp("2026-06-15 09:00:00", "2026-06-15 10:00:00");
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    // Another session bills the stamp while the editor is open.
    exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ABGERECHNET=1, POS_ID=77 WHERE ZS_ID=%1").arg(stamp));
    form.Controller().qryTime().setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
    // The button's save finds the stamp billed meanwhile and refuses with an error message.
    form.btnSave->click();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Error);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Der Zeitstempel wurde inzwischen abgerechnet und kann nicht mehr geändert werden.\r\n"
                            "Ihre Änderungen wurden nicht gespeichert."));
    // The dialog stays open, with its result not set to Accepted, and now shows the billed text.
    QCOMPARE(form.result(), int(QDialog::Rejected));  // still open
    QCOMPARE(form.lblTimeError->text(), QStringLiteral("Zeit ist abgerechnet!"));
    form.Controller().FormClose();
    // Neither the typed end nor any other value was written; the other session's POS_ID 77 stays.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "POS_ID").toInt(), 77);
}

void TstTimeEditor::stampTaskAndProjectAreSavedTogether()
{
    const int todo = addTodo("2026-03-01 08:00:00", 20);
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00", todo);
    open(*m_editor, stamp);
    m_editor->qryTime().setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    m_editor->SetTodoProgress(50);
    m_editor->SetProjectProgress(30);
    // Another user changes the project meanwhile: its row is the last one written.
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=77 WHERE ZP_ID=%1").arg(m_project));
    // The whole save throws EDatabaseError, and the stamp, task and project rows are all left as
    // they were before the save: end 10:00, progress 0, project 77.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, saveAsking());
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "FORTSCHRITT").toInt(), 0);
    QCOMPARE(value("ZEITEN_PROJEKT", "ZP_ID", m_project, "FORTSCHRITT").toInt(), 77);
    // Nothing the user typed is lost: once the project is as loaded again, saving writes all three.
    QVERIFY(m_editor->qryTime().isEditing());
    QCOMPARE(m_editor->qryTime().value(QStringLiteral("ENDE")).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    // Putting the project back to its loaded value 10 lets the second save write all three rows.
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=10 WHERE ZP_ID=%1").arg(m_project));
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "FORTSCHRITT").toInt(), 50);
    QCOMPARE(value("ZEITEN_PROJEKT", "ZP_ID", m_project, "FORTSCHRITT").toInt(), 30);
    // Resets every project row's progress to 10 for the tests after this one.
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=10"));
    QCOMPARE(m_script.count(), 0);
}

void TstTimeEditor::stampDeletedMeanwhileIsNotWritten_data()
{
    QTest::addColumn<bool>("soft");
    QTest::newRow("delete mark") << true;
    QTest::newRow("deleted for good") << false;
}

// Another user deletes a task with its stamps while one of them is open here:
// the save writes nothing into the deleted stamp (nor brings it back) and
// says so; the dialog turns read-only and keeps the typed text to copy.
void TstTimeEditor::stampDeletedMeanwhileIsNotWritten()
{
    QFETCH(bool, soft);
    // The task has no start and status 20; the stamp hangs on it on a day of its own.
    const int todo = addTodo(QString(), 20);
    const int stamp = addStamp("2026-06-16 09:00:00", "2026-06-16 10:00:00", todo);
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    // The reader deletes the task through the task list; the rows marked delete mark flag it, the
    // others remove it for good, and the stamp goes with it.
    TTodoListController tasks(m_reader->dm());
    tasks.SetProjectId(m_project);
    // The list options are taken from CurrentOptions with these arguments, so the task is among
    // the rows of the query.
    tasks.SetOptions(tasks.CurrentOptions(1, false, false));
    tasks.UpdateTodoQuery(QStringLiteral("ZA_ID"));
    QVERIFY(tasks.qryTodo().locate(QStringLiteral("ZA_ID"), todo));
    tasks.DeleteCurrent(soft);
    form.Controller().qryTime().setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 6, 16), QTime(9, 30)));
    // The save finds the stamp gone or marked deleted and shows one error message.
    form.btnSave->click();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Error);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Der Zeitstempel wurde inzwischen von einem anderen Benutzer gelöscht.\r\n"
                            "Ihre Änderungen wurden nicht gespeichert."));
    // The dialog stays open with save hidden and close shown, so the typed text can still be
    // copied.
    QCOMPARE(form.result(), int(QDialog::Rejected));  // still open
    QVERIFY(form.btnSave->isHidden());
    QVERIFY(!form.btnClose->isHidden());
    form.Controller().FormClose();
    // A hard delete leaves no row; the save did not insert one again.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID"),
                              {{QStringLiteral("ID"), stamp}})
                 .toInt(),
             soft ? 1 : 0);
    if (soft) {
        // A soft-deleted stamp keeps its old end and its delete flag; the save did not write into
        // it.
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 6, 16), QTime(10, 0)));
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "DEL_FLAG").toInt(), 1);
    }
}

void TstTimeEditor::taskOpenElsewhereKeepsItsEdit_data()
{
    QTest::addColumn<int>("answer");  // to saving the stamp without the task
    // The answer to the question whether the stamp is to be saved without the task's changes.
    QTest::newRow("stamp saved alone") << int(TGUXButtonId::Yes);
    QTest::newRow("nothing saved") << int(TGUXButtonId::No);
}

// Another user has the task open in the task editor: a stamp saved here that
// would finish the task asks first and leaves the task alone, so the other
// user's save of the task goes through with his change.
void TstTimeEditor::taskOpenElsewhereKeepsItsEdit()
{
    QFETCH(int, answer);
    const int todo = addTodo("2026-03-01 08:00:00", 20);
    const int stamp = addStamp("2026-06-17 09:00:00", "2026-06-17 10:00:00", todo);
    // The reader has the task open in the task editor and has changed its subject but not yet
    // saved.
    TTodoEditorController taskEditor(m_reader->dm());
    taskEditor.SetProjectId(m_project);
    taskEditor.SetTodoId(todo);
    taskEditor.SetMode(TTodoMode::tmEdit);
    taskEditor.FormShow();
    QVERIFY(taskEditor.SaveOffered());
    taskEditor.qryTodo().setValue(QStringLiteral("BETREFF"), QStringLiteral("Vom Kollegen geändert"));

    open(*m_editor, stamp);
    m_editor->qryTime().setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 6, 17), QTime(10, 30)));
    // Progress 100 would normally bring the done question; with the task open elsewhere, only the
    // question about saving without the task comes.
    m_editor->SetTodoProgress(100);
    m_script.answer(answer);
    const TTimeEditorController::TSaveResult result = saveAsking();
    m_editor->FormClose();
    // Whether the task is done is not asked: it is not written either way.
    QCOMPARE(m_script.contents(),
             QStringList{QStringLiteral("Die Aufgabe wird zur Zeit von einem anderen Benutzer bearbeitet.\r\n"
                                        "Soll der Zeitstempel ohne die Änderungen an der Aufgabe gespeichert werden?")});
    const bool saved = answer == int(TGUXButtonId::Yes);
    // Yes saves only the stamp, end 10:30; no saves nothing and returns NotSaved, end still 10:00.
    QCOMPARE(result, saved ? TTimeEditorController::TSaveResult::Saved : TTimeEditorController::TSaveResult::NotSaved);
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(),
             QDateTime(QDate(2026, 6, 17), saved ? QTime(10, 30) : QTime(10, 0)));

    // The reader's save then goes through with its subject. Status 20 and progress 0 show the
    // stamp editor did not write the task either way.
    QCOMPARE(taskEditor.Save(), TTodoEditorController::TSaveResult::Saved);
    taskEditor.FormClose();
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "BETREFF").toString(), QStringLiteral("Vom Kollegen geändert"));
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "STATUS").toInt(), 20);
    QCOMPARE(value("ZEITEN_AUFGABEN", "ZA_ID", todo, "FORTSCHRITT").toInt(), 0);
}

// Another user edits the project (his window holds its record lock): the
// project's progress set here is not written under him; the stamp is, when
// the user agrees.
void TstTimeEditor::projectOpenElsewhereIsNotChanged()
{
    const int stamp = addStamp("2026-06-18 09:00:00", "2026-06-18 10:00:00");
    // The reader holds the project's lock under 12010, as an open project window would.
    TJEXServerLock elsewhere = m_reader->dm().Lock(12010, m_project);
    QVERIFY(elsewhere.isHeld());
    open(*m_editor, stamp);
    m_editor->qryTime().setValue(QStringLiteral("ENDE"), QDateTime(QDate(2026, 6, 18), QTime(10, 30)));
    m_editor->SetProjectProgress(40);
    // Yes to saving the stamp without the project's progress.
    m_script.answer(TGUXButtonId::Yes);
    QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(m_script.contents(),
             QStringList{QStringLiteral("Das Projekt wird zur Zeit von einem anderen Benutzer bearbeitet.\r\n"
                                        "Soll der Zeitstempel ohne die Änderung des Projektfortschritts gespeichert "
                                        "werden?")});
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 6, 18), QTime(10, 30)));
    // The stored progress stays 10, and the end 10:30 is saved.
    QCOMPARE(value("ZEITEN_PROJEKT", "ZP_ID", m_project, "FORTSCHRITT").toInt(), 10);
    // Release succeeds, so the reader's lock was never taken over.
    QVERIFY(elsewhere.release());  // still the other session's
}

void TstTimeEditor::overlapIsJudgedToTheMinute_data()
{
    // Another stamp of the user, then the stamp saved in the editor (as a
    // stop leaves it: with its seconds); a running stamp has no end.
    QTest::addColumn<QString>("otherFrom");
    QTest::addColumn<QString>("otherTo");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("asked");
    // Whole minutes: the other ends at 11:23 and this begins at 11:23, so they touch and are not
    // asked about.
    QTest::newRow("stopped and started within one minute")
        << "10:00:00" << "11:23:26" << "11:23:48" << "12:00:10" << false;
    QTest::newRow("touching") << "10:00:00" << "11:23:00" << "11:23:00" << "12:00:00" << false;
    QTest::newRow("one second apart") << "10:00:00" << "11:22:59" << "11:23:00" << "12:00:00" << false;
    // The other begins at 12:00:30, so in minute 12:00, the same minute this stamp ends in;
    // touching, no question.
    QTest::newRow("other begins in the last minute") << "12:00:30" << "12:30:00" << "11:23:48" << "12:00:10" << false;
    QTest::newRow("running, begun in the last minute") << "12:00:30" << "" << "11:23:48" << "12:00:10" << false;
    // The other covers 11:23 to 11:23, no whole minute; this one starts at 11:23, so they share
    // none.
    QTest::newRow("both within the same minute") << "11:23:10" << "11:23:50" << "11:23:20" << "11:40:00" << false;
    // The other ends at 11:24:10, minute 11:24, after this stamp's 11:23 begin: one whole minute
    // shared, so the overlap question comes.
    QTest::newRow("other ends a minute later") << "10:00:00" << "11:24:10" << "11:23:48" << "12:00:10" << true;
    QTest::newRow("truly overlapping") << "10:00:00" << "11:30:00" << "11:00:00" << "12:00:00" << true;
    // A running other stamp since 09:00 has no end and covers this one, so it is asked about.
    QTest::newRow("running since before") << "09:00:00" << "" << "11:23:48" << "12:00:10" << true;
}

// Two stamps overlap only when they share a whole minute: the stamps are
// stored and counted to the minute, so a stamp stopped at 11:23:26 and the
// next begun at 11:23:48 follow each other.
void TstTimeEditor::overlapIsJudgedToTheMinute()
{
    QFETCH(QString, otherFrom);
    QFETCH(QString, otherTo);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, asked);
    // A day no other stamp of this test touches.
    const QString day = QStringLiteral("2026-07-20 ");
    // An empty end makes the other stamp running.
    const int other = addStamp(day + otherFrom, otherTo.isEmpty() ? QString() : day + otherTo);
    const int stamp = addStamp(day + from, day + to);
    // No to the overlap question keeps the dialog open, so whether it was asked shows in the
    // result too.
    m_script.answer(TGUXButtonId::No);  // to the overlap question, when it comes
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    form.btnSave->click();
    // Accepted means the save went through without a question.
    const bool saved = form.result() == int(QDialog::Accepted);
    form.Controller().FormClose();
    // Both rows are removed before the checks, so a failed check leaves no stamps behind on that
    // day.
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL WHERE ZS_ID IN (%1, %2)").arg(other).arg(stamp));
    QCOMPARE(m_script.count(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_script.last().content.startsWith(QStringLiteral("Der Zeitstempel überschneidet sich")));
    // Saved only when not asked: no is the only answer queued.
    QCOMPARE(saved, !asked);
}

// An end typed before the begin shows the negative span and the red text at
// once, and the text goes as soon as the times are right again (also after a
// refused save); an end years ahead is refused with a message.
void TstTimeEditor::spanErrorsShowWhileTyping()
{
    // All stamps are removed, so the saves below meet no overlap question.
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    const int stamp = addStamp("2026-03-02 03:18:00", "2026-03-02 03:40:00");
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    // Picker values at minute precision in Qt::UTC, set straight on the pickers.
    const auto at = [](int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
    };
    const QString inverted = QString::fromUtf8(TTimeEditorController::EndBeforeBeginText);
    // 03:18 to 03:40 is 22 minutes, with no error text.
    QCOMPARE(form.lblTime->text(), QStringLiteral("22 min."));
    QVERIFY(form.lblTimeError->text().isEmpty());

    // An end of 02:50 lies 28 minutes before the 03:18 begin, so the label shows -28 and the red
    // text appears at once.
    form.dtTo->setDateTime(at(2026, 3, 2, 2, 50));
    QCOMPARE(form.lblTime->text(), QStringLiteral("-28 min."));
    QCOMPARE(form.lblTimeError->text(), inverted);
    // A save with the inverted span is refused, keeps the text, and the stored end stays 03:40.
    form.btnSaveClick();
    QCOMPARE(form.lblTimeError->text(), inverted);
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(3, 40)));

    // 03:50 makes the span 32 minutes again, and the error text is gone at once.
    form.dtTo->setDateTime(at(2026, 3, 2, 3, 50));
    QCOMPARE(form.lblTime->text(), QStringLiteral("32 min."));
    QVERIFY(form.lblTimeError->text().isEmpty());

    // An end this far ahead shows the too-long text while typing, and the save shows it once more
    // as a message without writing.
    form.dtTo->setDateTime(at(9999, 12, 31, 23, 59));
    QCOMPARE(form.lblTimeError->text(), QString::fromUtf8(TTimeSpanCheck::TooLongText));
    form.btnSaveClick();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QString::fromUtf8(TTimeSpanCheck::TooLongText));
    QVERIFY(form.Controller().qryTime().isEditing());
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(3, 40)));

    // A month-long stamp is still taken.
    form.dtTo->setDateTime(at(2026, 4, 1, 3, 18));
    QVERIFY(form.lblTimeError->text().isEmpty());
    form.btnSaveClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(3, 18)));
}

void TstTimeEditor::closingWithATypedCommentAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("stored");
    // Yes saves the typed comment; no closes without it; cancel keeps the dialog open.
    QTest::newRow("Ja saves") << int(TGUXButtonId::Yes) << false << "Kunde angerufen";
    QTest::newRow("Nein drops the comment") << int(TGUXButtonId::No) << false << "";
    QTest::newRow("Abbrechen stays") << int(TGUXButtonId::Cancel) << true << "";
}

// A typed comment is not lost by Esc: the editor asks; a stamp the user did
// not change closes at once.
void TstTimeEditor::closingWithATypedCommentAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, open);
    QFETCH(QString, stored);
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    const int stamp = addStamp("2026-03-02 09:00:00", "2026-03-02 10:00:00");
    TfrmTime form(m_session->dm(), m_session->ui());
    QVERIFY(openForm(form, stamp));
    form.show();
    // An untouched stamp closes on Esc without a question.
    QTest::keyClick(form.rvText, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(m_script.count(), 0);

    QVERIFY(openForm(form, stamp));
    form.show();
    // The typed comment makes Esc ask first; the queued answer decides.
    QTest::keyClicks(form.rvText, QStringLiteral("Kunde angerufen"));
    m_script.answer(answer);
    QTest::keyClick(form.rvText, Qt::Key_Escape);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Sollen die Änderungen gespeichert werden?"));
    QCOMPARE(form.isVisible(), open);
    // The stored plain text is trimmed, as it may carry line ends around the words.
    QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "KOMMENTAR_PLAINTEXT").toString().trimmed(), stored);
    // After cancel the typed text is still there, and a second Esc with yes saves it and closes.
    if (open) {
        QVERIFY(form.rvText->toPlainText().contains(QStringLiteral("Kunde angerufen")));
        m_script.answer(TGUXButtonId::Yes);
        QTest::keyClick(form.rvText, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "KOMMENTAR_PLAINTEXT").toString().trimmed(),
                 QStringLiteral("Kunde angerufen"));
    }
    // No unused or unexpected answer may remain.
    QCOMPARE(m_script.problems(), QStringList{});
}

void TstTimeEditor::dialogHeadersShowTheirPicture_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("image");
    QTest::newRow("Zeitstempel") << "frmTime" << int(TdmImages::TimeImage);
    QTest::newRow("Kunden / Beleg Informationen") << "frmCustomerInfo" << int(TdmImages::CustomerInfoImage);
    QTest::newRow("Projekt zuweisen") << "frmAssignProject" << int(TdmImages::AssignImage);
}

// The headers of these dialogs show a picture of the program left of the
// headline, as the task editor and the address picker do.
void TstTimeEditor::dialogHeadersShowTheirPicture()
{
    QFETCH(QString, dialog);
    QFETCH(int, image);
    // The global dmImages points at a local image module only while the dialogs are built, as
    // their constructors read the header picture from it; it is set back to null at once, before
    // images goes out of scope.
    TdmImages images;
    dmImages = &images;
    // The dialog is declared after images, so it is destroyed first.
    std::unique_ptr<QDialog> form;
    if (dialog == "frmTime")
        form = std::make_unique<TfrmTime>(m_session->dm(), m_session->ui());
    else if (dialog == "frmCustomerInfo")
        form = std::make_unique<TfrmCustomerInfo>(m_session->dm(), m_session->ui(), nullptr);
    else
        form = std::make_unique<TfrmAssignProject>(m_session->dm(), m_session->ui(), nullptr);
    dmImages = nullptr;
    auto* header = form->findChild<TGUXInfoPanel*>(QStringLiteral("pnlMain"));
    QVERIFY(header);
    // Each header uses the 48-pixel collection and the picture index of its row.
    QCOMPARE(header->HeaderImageCollection(), images.imgCollect48);
    QCOMPARE(header->HeaderImageIndex(), image);
    // A fixed size, so the picture's corner area and the background sample lie in known places.
    header->resize(400, 70);
    const QImage shown = header->grab().toImage();
    QVERIFY(!header->HeaderPicture().isNull());
    // Something of the picture is painted in the header's left corner.
    const QColor background = shown.pixelColor(shown.width() - 2, shown.height() - 2);
    bool painted = false;
    for (int y = 4; y < 52 && !painted; ++y)
        for (int x = 4; x < 52 && !painted; ++x)
            painted = shown.pixelColor(x, y) != background && shown.pixelColor(x, y) != shown.pixelColor(2, 2);
    QVERIFY(painted);
}

// Another user changes the open stamp meanwhile without its lock (another
// program). The editor's save keeps that change when it touched other
// columns; when it touched the end saved now too, the save is refused and
// the typed end stays in the editor.
void TstTimeEditor::anotherUsersChangeMeanwhile_data()
{
    QTest::addColumn<QString>("otherChange");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("commented");
    // Another program sets comment, plain-text comment and billing flag without taking the lock;
    // the save of the end keeps all three.
    QTest::newRow("comment and billing flag")
        << "KOMMENTAR='Text von A', KOMMENTAR_PLAINTEXT='Text von A', ABRECHNEN=1" << false << true;
    // The editor leaves the missing comment's twin missing, so the other's first comment stays.
    QTest::newRow("first comment of an uncommented stamp")
        << "KOMMENTAR='Text von A', KOMMENTAR_PLAINTEXT='Text von A', ABRECHNEN=1" << false << false;
    // The other program changes the end too, which the save is about to write, so it is refused.
    QTest::newRow("the end too") << "ENDE='2026-06-16 11:00:00'" << true << true;
}

void TstTimeEditor::anotherUsersChangeMeanwhile()
{
    QFETCH(QString, otherChange);
    QFETCH(bool, refused);
    QFETCH(bool, commented);
    const int stamp = addStamp("2026-06-16 09:00:00", "2026-06-16 10:00:00");
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Kommentar\\par}");
    // Only commented rows get an RTF comment and its plain text before the editor opens.
    if (commented)
        SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_STEMPEL SET KOMMENTAR=:R, KOMMENTAR_PLAINTEXT=:P WHERE ZS_ID=:ID"),
                      {{QStringLiteral("R"), rtf},
                       {QStringLiteral("P"), TJEXRichEditBinding::plainTextOf(rtf)},
                       {QStringLiteral("ID"), stamp}});
    open(*m_editor, stamp);
    // Raw write through m_other after the editor loaded the row, so the editor's buffer holds the
    // old values.
    exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET %1 WHERE ZS_ID=%2").arg(otherChange).arg(stamp));
    const QDateTime typedEnd(QDate(2026, 6, 16), QTime(10, 30));
    m_editor->qryTime().setValue(QStringLiteral("ENDE"), typedEnd);
    if (refused) {
        // A clash on the end throws ERecordChanged. The typed 10:30 stays in the editing buffer
        // and the other's 11:00 stays stored.
        QVERIFY_THROWS_EXCEPTION(ERecordChanged, saveAsking());
        QVERIFY(m_editor->qryTime().isEditing());
        QCOMPARE(m_editor->qryTime().value(QStringLiteral("ENDE")).toDateTime(), typedEnd);
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), QDateTime(QDate(2026, 6, 16), QTime(11, 0)));
    } else {
        // Without a clash on the end, the save writes 10:30 and leaves the other's comment and
        // billing flag as written.
        QCOMPARE(saveAsking(), TTimeEditorController::TSaveResult::Saved);
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ENDE").toDateTime(), typedEnd);
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "KOMMENTAR").toString(), QStringLiteral("Text von A"));
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "KOMMENTAR_PLAINTEXT").toString(), QStringLiteral("Text von A"));
        QCOMPARE(value("ZEITEN_STEMPEL", "ZS_ID", stamp, "ABRECHNEN").toInt(), 1);
    }
    // Closes the shared editor in both cases, giving up the stamp's lock.
    m_editor->FormClose();
}

QTEST_MAIN(TstTimeEditor)
#include "tst_timeeditor.moc"
