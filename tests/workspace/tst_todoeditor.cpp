/*
 * Drives the task editor's controller and its dialog TfrmTodo against a real database through a
 * signed-in session, while the second connection m_other seeds rows, takes or inspects named locks
 * and reads back what was stored. The clock is fixed to Now before each test, so START, ENDE,
 * ERSTELLT and FAELLIG can be compared exactly. One shared controller, m_editor, is closed and
 * taken out of archive mode by init, while tests needing keys, focus or widgets build their own
 * TfrmTodo. Messages the editor shows are recorded in m_script, which tests prime with answer()
 * before the step that asks and inspect afterwards with count() and last().
 */
#include "SignedInSessionTest.h"

#include "data/TDM1.h"
#include "platform/ERecordChanged.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/todos/core/TTodoEditorController.h"
#include "workspace/settings/TfrmTextComponent.h"
#include "workspace/todos/TfrmTodo.h"

#include "GUX/TGUXDBDateTimePicker.h"
#include "GUX/TGUXImageList.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "data/TdmImages.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"
#include "platform/TJEXRichEditBinding.h"
#include "ui/TJEXUiContext.h"
#include "GUX/GUXColor.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

// The task editor's logic: the estimated-time list, what may be changed,
// the task lock, the save rules and reopening a done task, on the private MariaDB.
class TstTodoEditor : public SignedInSessionTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void estimatedTimes_data();
    void estimatedTimes();
    void editState_data();
    void editState();
    void lockHeldElsewhere();
    void withoutTheEditRight();
    void newTaskSaveRules();
    void subjectRequired();
    void startAndEndFilledOnce();
    void reopenDoneTask_data();
    void reopenDoneTask();
    void keysReachTheDialogFromEveryControl_data();
    void keysReachTheDialogFromEveryControl();
    void focusOnOpening();
    void headerShowsTheTaskPicture();
    void newDescriptionTakesTheUsersFont();
    void progressStaysWithinItsRange_data();
    void progressStaysWithinItsRange();
    void descriptionToolbarFormatsTheText();
    void textBlockGoesIntoTheDescription();
    void closingWithChangesAsksFirst_data();
    void closingWithChangesAsksFirst();
    void anotherUsersChangeMeanwhile_data();
    void anotherUsersChangeMeanwhile();

private:
    // Inserts a task in the given status with optional START and ENDE and returns its id.
    int addTodo(int status, const QString& start = QString(), const QString& end = QString());
    // Reads one column of one task through m_other, so the value is what the other connection
    // sees, not what the editor's dataset holds.
    QVariant column(int todo, const QString& name);

    std::unique_ptr<SignedInSession> m_reader;  // may see tasks but not change them
    // Shared by many tests; init closes it and turns archive mode off, so each test starts with no
    // task open.
    std::unique_ptr<TTodoEditorController> m_editor;
    // Project every seeded or new task belongs to, created once in initTestCase.
    int m_project = 0;
};

// Fixed UTC instant the clock is set to before every test.
const QDateTime Now = QDateTime(QDate(2026, 6, 10), QTime(10, 0), Qt::UTC);

void TstTodoEditor::initTestCase()
{
    setUpSession(QStringLiteral("todoeditor"));
    // The controller is built on the session's dm, so the session must be set up first.
    m_editor = std::make_unique<TTodoEditorController>(m_session->dm());
    // A further user with a login; the next statement gives that user's group rights which, as
    // withoutTheEditRight shows, let it see tasks but not change existing ones.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, "
                                              "MAX_POSRABATT) VALUES (3, 'lese', 'Lena Lese', MD5('lese'), 0)"));
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, "
                                              "RECHTE) VALUES (3, 3, 0, 0, 0), (3, -1, 12010, 0, 65535), "
                                              "(3, -1, 12020, 0, 1), (3, -1, 12030, 0, 65535)"));
    // Signs in as that user under its own connection name, so its rights and locks are separate
    // from m_session's.
    m_reader = std::make_unique<SignedInSession>(m_db, QStringLiteral("todoeditor_reader"), QStringLiteral("lese"));
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER) VALUES (1, 'P', 'P')"));
    // The highest ZP_ID is taken as the project just inserted.
    m_project = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

void TstTodoEditor::init()
{
    // Drops answers and messages left over from the previous test.
    m_script.clear();
    TJEXClock::setNow(Now);
    // Closing releases any task lock the shared editor still holds, as editState checks after
    // FormClose; it is also called when nothing is open.
    m_editor->FormClose();
    // A test that turned archive mode on would otherwise leave every later edit read-only.
    m_editor->SetIsArchiv(false);
}

void TstTodoEditor::cleanupTestCase()
{
    // Closed while the clock is still fixed and while its session still exists.
    m_editor->FormClose();
    TJEXClock::reset();
    // The controllers were built from the sessions' dm objects, so they are destroyed before the
    // sessions.
    m_editor.reset();
    m_reader.reset();
    m_session.reset();
}

int TstTodoEditor::addTodo(int status, const QString& start, const QString& end)
{
    // Empty start or end strings are bound as a null QVariant, so those columns are NULL rather
    // than an empty string.
    SqlQuery::execute(m_other,
                      QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, STATUS, START, ENDE) "
                                     "VALUES (:P, 1, 'Aufgabe', :S, :A, :E)"),
                      {{QStringLiteral("P"), m_project},
                       {QStringLiteral("S"), status},
                       {QStringLiteral("A"), start.isEmpty() ? QVariant() : QVariant(start)},
                       {QStringLiteral("E"), end.isEmpty() ? QVariant() : QVariant(end)}});
    // MAX(ZA_ID) is the row just inserted as long as no other connection inserts in between.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
}

QVariant TstTodoEditor::column(int todo, const QString& name)
{
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_AUFGABEN WHERE ZA_ID=%2").arg(name).arg(todo));
}

void TstTodoEditor::estimatedTimes_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("minutes");
    // Under an hour keeps the min. form; 90 shows as 1:30 h and 480 as 8:00 h; the lines keep
    // their given order.
    QTest::newRow("hours and minutes") << "20\r\n90\r\n480\r\n60" << QStringList{"20 min.", "1:30 h", "8:00 h", "1:00 h"}
                                       << QList<int>{20, 90, 480, 60};
    // A word, zero, a blank line and a decimal comma are all dropped, leaving only 45.
    QTest::newRow("zero and words dropped") << "abc\r\n0\r\n45\r\n\r\n1,5" << QStringList{"45 min."} << QList<int>{45};
    // 40000 is cut to 32767; 32767 / 60 is 546 with 7 left over, hence 546:07 h.
    QTest::newRow("beyond the column clamped") << "40000" << QStringList{"546:07 h"} << QList<int>{32767};
    // Empty text yields the built-in eleven steps from 5 minutes to 8 hours.
    QTest::newRow("empty: the built-in list") << ""
                                              << QStringList{"5 min.", "10 min.", "15 min.", "30 min.", "45 min.", "1:00 h",
                                                             "2:00 h", "3:00 h", "4:00 h", "6:00 h", "8:00 h"}
                                              << QList<int>{5, 10, 15, 30, 45, 60, 120, 180, 240, 360, 480};
}

void TstTodoEditor::estimatedTimes()
{
    QFETCH(QString, lines);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, minutes);
    QStringList gotTexts;
    QList<int> gotMinutes;
    // EstimatedTimes is static, so no form or session is needed; each entry unpacks into its shown
    // text and its minutes.
    for (const auto& [text, value] : TTodoEditorController::EstimatedTimes(lines)) {
        gotTexts << text;
        gotMinutes << value;
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotMinutes, minutes);
}

void TstTodoEditor::editState_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("archive");
    QTest::addColumn<bool>("contents");
    QTest::addColumn<bool>("statusEnabled");
    QTest::addColumn<bool>("save");
    // Status values step by ten; from deferred and done on, only the status stays changeable.
    QTest::newRow("not started") << 0 << false << true << true << true;
    QTest::newRow("in progress") << 20 << false << true << true << true;
    QTest::newRow("deferred: only the status") << 30 << false << false << true << true;
    QTest::newRow("done: only the status") << 60 << false << false << true << true;
    // In the archive nothing is changeable and saving is not offered; in every row closeVisible is
    // the opposite of saveVisible.
    QTest::newRow("archive: nothing") << 0 << true << false << false << false;
}

void TstTodoEditor::editState()
{
    QFETCH(int, status);
    QFETCH(bool, archive);
    QFETCH(bool, contents);
    QFETCH(bool, statusEnabled);
    QFETCH(bool, save);
    const int todo = addTodo(status);
    m_editor->SetTodoId(todo);
    m_editor->SetMode(TTodoMode::tmEdit);
    m_editor->SetIsArchiv(archive);
    m_editor->FormShow();
    const TTodoEditState s = m_editor->EditState();
    QCOMPARE(s.contentsEnabled, contents);
    QCOMPARE(s.statusEnabled, statusEnabled);
    QCOMPARE(s.saveVisible, save);
    QCOMPARE(s.closeVisible, !save);
    // The archive takes no lock: another session can take it.
    const QString lockName = m_session->dm().LockName(12020, todo);
    // IS_FREE_LOCK gives 0 while the editor's connection holds the task's named lock and 1 once it
    // is free.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IS_FREE_LOCK(:N)"), {{QStringLiteral("N"), lockName}}).toInt(),
             archive ? 1 : 0);
    // An unchanged task still reports Saved wherever saving is offered.
    QCOMPARE(m_editor->Save(true), save ? TTodoEditorController::TSaveResult::Saved
                                        : TTodoEditorController::TSaveResult::NotOffered);
    m_editor->FormClose();
    // After FormClose the lock is free in every row.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IS_FREE_LOCK(:N)"), {{QStringLiteral("N"), lockName}}).toInt(), 1);
}

void TstTodoEditor::lockHeldElsewhere()
{
    const int todo = addTodo(0);
    const QString lockName = m_session->dm().LockName(12020, todo);
    // The other connection takes the task's lock first with a zero timeout; 1 means it got it.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT GET_LOCK(:N, 0)"), {{QStringLiteral("N"), lockName}}).toInt(), 1);
    TfrmTodo form(m_session->dm(), m_session->ui());
    form.SetTodoId(todo);
    form.SetMode(TTodoMode::tmEdit);
    form.FormShow();
    // Opening shows exactly one message, the locked notice.
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QString::fromUtf8(TTodoEditorController::LockedText));
    TTodoEditorController& editor = form.Controller();
    const TTodoEditState s = editor.EditState();
    // A task locked elsewhere opens like a read-only one, with only Close left.
    QVERIFY(!s.contentsEnabled && !s.statusEnabled && !s.saveVisible && s.closeVisible);
    // Even a value set straight on the dataset is not written.
    editor.qryTodo().setValue(QStringLiteral("BETREFF"), QStringLiteral("geändert"));
    QCOMPARE(editor.Save(true), TTodoEditorController::TSaveResult::NotOffered);
    form.reject();
    QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), QStringLiteral("Aufgabe"));
    // The other session's lock is still its own.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IS_USED_LOCK(:N) = CONNECTION_ID()"),
                              {{QStringLiteral("N"), lockName}}).toInt(), 1);
    // Released so m_other holds no lock after this test.
    SqlQuery::execute(m_other, QStringLiteral("DO RELEASE_LOCK(:N)"), {{QStringLiteral("N"), lockName}});
}

// Without the right to change tasks an existing task opens read-only and
// unlocked; a new one can still be filled in and saved with Ctrl+S only.
void TstTodoEditor::withoutTheEditRight()
{
    // A controller on the reader's session, whose rights forbid changing existing tasks.
    TTodoEditorController editor(m_reader->dm());
    const int todo = addTodo(0);
    editor.SetTodoId(todo);
    editor.SetMode(TTodoMode::tmEdit);
    editor.FormShow();
    TTodoEditState s = editor.EditState();
    QVERIFY(!s.contentsEnabled && !s.statusEnabled && !s.saveVisible && s.closeVisible);
    const QString lockName = m_reader->dm().LockName(12020, todo);
    // Opening read-only takes no lock.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IS_FREE_LOCK(:N)"), {{QStringLiteral("N"), lockName}}).toInt(), 1);
    editor.qryTodo().setValue(QStringLiteral("BETREFF"), QStringLiteral("geändert"));
    QCOMPARE(editor.Save(true), TTodoEditorController::TSaveResult::NotOffered);
    editor.FormClose();
    QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), QStringLiteral("Aufgabe"));

    editor.SetProjectId(m_project);
    editor.SetMode(TTodoMode::tmAdd);
    editor.FormShow();
    s = editor.EditState();
    // A new task is fully editable, but the Save button stays hidden.
    QVERIFY(s.contentsEnabled && s.statusEnabled && !s.saveVisible && s.closeVisible);
    editor.qryTodo().setValue(QStringLiteral("BETREFF"), QStringLiteral("vom Leser"));
    // Save() is refused, while Save(true), the path the header above ties to Ctrl+S, stores the
    // task.
    QCOMPARE(editor.Save(), TTodoEditorController::TSaveResult::NotOffered);
    QCOMPARE(editor.Save(true), TTodoEditorController::TSaveResult::Saved);
    editor.FormClose();
    // The new task belongs to the reader, user 3 from initTestCase.
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT MA_ID FROM ZEITEN_AUFGABEN WHERE BETREFF='vom Leser'")).toInt(), 3);
    // Neither the refusals nor the save showed a message.
    QCOMPARE(m_script.count(), 0);
}

void TstTodoEditor::newTaskSaveRules()
{
    TJEXClients& clients = *m_session->dm().Clients;
    // Due dates on for new tasks, three days ahead, and the subject copied into the description.
    clients.GlobalSettings().edit().setDueTodo = true;
    clients.GlobalSettings().edit().todoDueDays = 3;
    clients.UserSettings().edit().subjectToBody = true;
    m_editor->SetProjectId(m_project);
    m_editor->SetMode(TTodoMode::tmAdd);
    m_editor->FormShow();
    TJEXDataSet& q = m_editor->qryTodo();
    q.setValue(QStringLiteral("BETREFF"), QStringLiteral("Neue Aufgabe"));
    QCOMPARE(m_editor->Save(), TTodoEditorController::TSaveResult::Saved);
    // The new task's id is read while the editor is still open.
    const int todo = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    m_editor->FormClose();
    // Settings are put back before any QCOMPARE, since a failing comparison returns from the test
    // and would leave them on for later tests.
    clients.GlobalSettings().edit().setDueTodo = false;
    clients.UserSettings().edit().subjectToBody = false;
    QCOMPARE(column(todo, QStringLiteral("FAELLIG")).toDateTime().date(), QDate(2026, 6, 13));
    QCOMPARE(column(todo, QStringLiteral("ERSTELLT")).toDateTime(), Now);
    // Owner is the active user.
    QCOMPARE(column(todo, QStringLiteral("MA_ID")).toInt(), clients.Settings.ActiveUserId);
    // subjectToBody put the subject into both description columns.
    QCOMPARE(column(todo, QStringLiteral("BESCHREIBUNG")).toString(), QStringLiteral("Neue Aufgabe"));
    QCOMPARE(column(todo, QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString(), QStringLiteral("Neue Aufgabe"));
    QCOMPARE(column(todo, QStringLiteral("ZP_ID")).toInt(), m_project);
}

void TstTodoEditor::subjectRequired()
{
    TfrmTodo form(m_session->dm(), m_session->ui());
    form.SetProjectId(m_project);
    form.SetMode(TTodoMode::tmAdd);
    form.FormShow();
    const int before = SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_AUFGABEN")).toInt();
    // Save(true) only reports the empty subject without showing anything.
    QCOMPARE(form.Controller().Save(true), TTodoEditorController::TSaveResult::SubjectMissing);
    QCOMPARE(m_script.count(), 0);  // the dialog says it
    // The dialog's save handler turns SubjectMissing into the message.
    form.btnSaveClick(true);
    QCOMPARE(m_script.last().content, QStringLiteral("Der Betreff darf nicht leer sein."));
    // The dataset stays in edit, the dialog stays open with result 0, and no row was added.
    QVERIFY(form.Controller().qryTodo().isEditing());
    QCOMPARE(form.result(), 0);
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_AUFGABEN")).toInt(), before);
    form.reject();
}

void TstTodoEditor::startAndEndFilledOnce()
{
    const int todo = addTodo(0);
    m_editor->SetTodoId(todo);
    m_editor->SetMode(TTodoMode::tmEdit);
    m_editor->FormShow();
    // Index 2 is status 20, the index being status / 10; moving a not-started task there is no
    // reopening.
    QVERIFY(!m_editor->StatusIndexReopens(2));
    m_editor->SetStatusIndex(2);
    // The first move into progress stamps START with the clock.
    QCOMPARE(m_editor->Save(), TTodoEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    QCOMPARE(column(todo, QStringLiteral("START")).toDateTime(), Now);

    // A day later the same task is shown again: the id set above is kept across FormClose.
    TJEXClock::setNow(Now.addDays(1));
    m_editor->FormShow();
    // Index 6 is status 60, done, which stamps ENDE with the new clock.
    m_editor->SetStatusIndex(6);
    QCOMPARE(m_editor->Save(), TTodoEditorController::TSaveResult::Saved);
    m_editor->FormClose();
    // START keeps its first value; it is filled only while empty.
    QCOMPARE(column(todo, QStringLiteral("START")).toDateTime(), Now);
    QCOMPARE(column(todo, QStringLiteral("ENDE")).toDateTime(), Now.addDays(1));
}

void TstTodoEditor::reopenDoneTask_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    QTest::newRow("yes") << int(TGUXButtonId::Yes) << 20;
    QTest::newRow("no") << int(TGUXButtonId::No) << 60;
}

void TstTodoEditor::reopenDoneTask()
{
    QFETCH(int, answer);
    QFETCH(int, status);
    // A done task with both START and ENDE filled.
    const int todo = addTodo(60, "2026-06-01 08:00:00", "2026-06-02 08:00:00");
    TfrmTodo form(m_session->dm(), m_session->ui());
    form.SetTodoId(todo);
    form.SetMode(TTodoMode::tmEdit);
    form.FormShow();
    // Queued before the change, so the question the status handler asks takes this answer.
    m_script.answer(answer);
    // Index 2 means status 20; the change handler is then called directly.
    form.cbTodoStatus->setCurrentIndex(2);
    form.cbTodoStatusChange();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QString::fromUtf8(TTodoEditorController::ReopenQuestion));
    QCOMPARE(form.cbTodoStatus->currentIndex(), status / 10);  // a refusal shows the stored status again
    if (status == 20)
        QCOMPARE(form.Controller().Save(), TTodoEditorController::TSaveResult::Saved);
    form.reject();
    QCOMPARE(column(todo, QStringLiteral("STATUS")).toInt(), status);
    // Reopening clears ENDE; a refusal keeps it.
    QCOMPARE(column(todo, QStringLiteral("ENDE")).isNull(), status == 20);
    // START is kept either way.
    QCOMPARE(column(todo, QStringLiteral("START")).toString().left(10), QStringLiteral("2026-06-01"));
}

// The dialog sees Esc and Ctrl+S before its controls: whichever control has
// the focus, Esc closes without saving and Ctrl+S saves and closes.
void TstTodoEditor::keysReachTheDialogFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    // Each name is found with findChild, so it must match the widget's objectName.
    for (const char* name : {"edDescription", "rvText", "cbTodoStatus", "cbPriority", "edProgress", "dtTodoDue",
                             "cbTimeValued"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstTodoEditor::keysReachTheDialogFromEveryControl()
{
    QFETCH(QString, control);
    const int todo = addTodo(0);
    TfrmTodo editor(m_session->dm(), m_session->ui());
    // Reopens the same dialog for each key: loads and shows the task, replaces the subject in
    // edDescription and focuses the control under test.
    const auto open = [&]() -> QWidget* {
        editor.SetTodoId(todo);
        editor.SetMode(TTodoMode::tmEdit);
        editor.SetIsArchiv(false);
        editor.FormShow();
        editor.show();
        editor.edDescription->selectAll();
        QTest::keyClicks(editor.edDescription, QStringLiteral("per Taste"));
        // A null target fails the QVERIFY below instead of crashing.
        QWidget* target = editor.findChild<QWidget*>(control);
        if (target)
            target->setFocus();
        return target;
    };

    QWidget* target = open();
    QVERIFY(target && editor.isVisible());
    m_script.answer(TGUXButtonId::No);  // the changed subject is not to be saved
    // Esc with a changed subject asks once; No closes without saving.
    QTest::keyClick(target, Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), 0);
    QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), QStringLiteral("Aufgabe"));
    QCOMPARE(m_script.count(), 1);
    m_script.clear();

    target = open();
    QVERIFY(target && editor.isVisible());
    // Ctrl+S saves with no question and closes with result 1.
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), 1);
    QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), QStringLiteral("per Taste"));
    QCOMPARE(m_script.count(), 0);
}

// A new task starts in its subject; an existing one the user may change starts
// in its description.
void TstTodoEditor::focusOnOpening()
{
    TfrmTodo editor(m_session->dm(), m_session->ui());
    editor.SetProjectId(m_project);
    editor.SetMode(TTodoMode::tmAdd);
    editor.FormShow();
    // A new task focuses edDescription, the field the other tests type the subject into.
    QCOMPARE(editor.focusWidget(), editor.edDescription);
    editor.reject();

    editor.SetTodoId(addTodo(0));
    editor.SetMode(TTodoMode::tmEdit);
    editor.FormShow();
    // An existing task the user may change focuses rvText, the description.
    QCOMPARE(editor.focusWidget(), editor.rvText);
    editor.reject();
}

void TstTodoEditor::headerShowsTheTaskPicture()
{
    // The form reads the global dmImages while it is built; it is cleared right after, so nothing
    // later reaches this stack object.
    TdmImages images;
    dmImages = &images;
    TfrmTodo editor(m_session->dm(), m_session->ui());
    dmImages = nullptr;
    QCOMPARE(editor.pnlMain->HeaderImageCollection(), images.imgCollect48);
    QCOMPARE(editor.pnlMain->HeaderImageIndex(), int(TdmImages::TodoImage));
    // Sizing and grabbing paints the panel, so the header picture can be checked after rendering.
    editor.pnlMain->resize(400, 70);
    editor.pnlMain->grab();
    QVERIFY(!editor.pnlMain->HeaderPicture().isNull());
}

void TstTodoEditor::newDescriptionTakesTheUsersFont()
{
    TDM1& dm = m_session->dm();
    TJEXUiContext& ui = m_session->ui();  // the window services the editor is given
    // Current defaults are kept to restore them afterwards.
    const QString font = ui.RichTextFont();
    const int size = ui.RichTextSize();
    // 14 points must appear as \fs28, since RTF counts font size in half points.
    ui.SetRichTextDefaults(QStringLiteral("Courier New"), 14, clWindowText);
    TfrmTodo editor(dm, ui);
    editor.SetProjectId(m_project);
    editor.SetMode(TTodoMode::tmAdd);
    // Applied before FormShow, to the new task's empty description.
    editor.SetDefaultRichText();
    editor.FormShow();
    editor.show();
    QTest::keyClicks(editor.edDescription, QStringLiteral("Schrift"));
    QTest::keyClicks(editor.rvText, QStringLiteral("Hallo"));
    QTest::keyClick(editor.rvText, Qt::Key_S, Qt::ControlModifier);
    // Restored before the checks, so a failing one does not leave these defaults for later tests.
    ui.SetRichTextDefaults(font, size, clWindowText);
    QCOMPARE(editor.result(), 1);
    const QString rtf =
        SqlQuery::scalar(m_other, QStringLiteral("SELECT BESCHREIBUNG FROM ZEITEN_AUFGABEN WHERE BETREFF='Schrift'")).toString();
    QVERIFY2(rtf.contains(QStringLiteral("Courier New")), qPrintable(rtf));
    QVERIFY2(rtf.contains(QStringLiteral("\\fs28")), qPrintable(rtf));
}

void TstTodoEditor::progressStaysWithinItsRange_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");
    QTest::newRow("55") << 55 << 55;
    QTest::newRow("100") << 100 << 100;
    // 150 is above the spin box's maximum; QSpinBox clamps it to 100, and the progress bar and
    // FORTSCHRITT follow the clamped value.
    QTest::newRow("150: back to 100") << 150 << 100;
}

void TstTodoEditor::progressStaysWithinItsRange()
{
    QFETCH(int, typed);
    QFETCH(int, kept);
    TfrmTodo editor(m_session->dm(), m_session->ui());
    editor.SetTodoId(addTodo(0));
    editor.SetMode(TTodoMode::tmEdit);
    editor.FormShow();
    editor.edProgress->setValue(typed);
    QCOMPARE(editor.edProgress->value(), kept);
    QCOMPARE(editor.Progress->value(), kept);
    QCOMPARE(editor.Controller().qryTodo().value(QStringLiteral("FORTSCHRITT")).toInt(), kept);
    // The progress change leaves the task modified, so closing asks; No discards the change.
    m_script.answer(TGUXButtonId::No);
    editor.reject();
    // Rejecting also closes the dataset.
    QVERIFY(!editor.Controller().qryTodo().isOpen());
}

// The description's tool bar carries the shared rich-text actions in their
// order, then the text-block button; bold from the bar reaches the stored text.
void TstTodoEditor::descriptionToolbarFormatsTheText()
{
    TfrmTodo editor(m_session->dm(), m_session->ui());
    QStringList order;
    // Direct children only, in child order; a tool button is named by its default action, so the
    // shared actions compare by name.
    for (QWidget* button : editor.tlb1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* tool = qobject_cast<QToolButton*>(button);
        order << (tool && tool->defaultAction() ? tool->defaultAction()->objectName() : button->objectName());
    }
    QCOMPARE(order, (QStringList{"RVAlignLeft", "RVAlignCenter", "RVAlignRight", "RVAlignJustify", "RVBold", "RVItalic",
                                 "RVUnderline", "RVFonts", "RVFontColor", "RVCut", "RVCopy", "RVPaste", "RVSelectAll",
                                 "RVUndo", "RVRedo", "btnTextModul"}));

    const int todo = addTodo(0);
    editor.SetTodoId(todo);
    editor.SetMode(TTodoMode::tmEdit);
    editor.FormShow();
    editor.show();
    // The window must be active for focusing rvText to make it the action list's current editor,
    // which the next check requires.
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.rvText->setFocus();
    QCOMPARE(m_session->ui().ActionList().editor(), editor.rvText);
    QTest::keyClicks(editor.rvText, QStringLiteral("wichtig"));
    editor.rvText->selectAll();
    // The bar's bold button works on the selected text.
    editor.tlb1->findChild<QToolButton*>(QStringLiteral("btnRVBold"))->click();
    QTest::keyClick(editor.rvText, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor.result(), 1);
    const QString rtf = column(todo, QStringLiteral("BESCHREIBUNG")).toString();
    // \b is RTF's bold control word.
    QVERIFY2(rtf.contains(QStringLiteral("\\b")), qPrintable(rtf));
    // Trimmed, so a trailing line break in the plain text does not matter.
    QCOMPARE(column(todo, QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString().trimmed(), QStringLiteral("wichtig"));
}

// "Textbaustein einfügen" opens the text blocks over the editor; the block
// taken there is saved with the task's description.
void TstTodoEditor::textBlockGoesIntoTheDescription()
{
    // Emptied so the chooser holds only this one block.
    SqlQuery::execute(m_other, QStringLiteral("DELETE FROM TEXTBAUSTEINE"));
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO TEXTBAUSTEINE (BESCHREIBUNG, LANGTEXT) VALUES ('Vor Ort', "
                                              "'{\\\\rtf1\\\\ansi Arbeiten vor Ort erledigt.\\\\par}')"));
    const int todo = addTodo(0);
    TfrmTodo editor(m_session->dm(), m_session->ui());
    editor.SetTodoId(todo);
    editor.SetMode(TTodoMode::tmEdit);
    editor.FormShow();
    QVERIFY(editor.btnTextModul->isEnabled());
    QWidget* owner = nullptr;
    // click() below runs the chooser modally and returns only after it closes, so a timer polls
    // every 20 ms for the modal TfrmTextComponent, records its parent and presses OK.
    QTimer chooser;
    connect(&chooser, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<TfrmTextComponent*>(QApplication::activeModalWidget())) {
            owner = dialog->parentWidget();
            dialog->btnOkClick();
        }
    });
    chooser.start(20);
    editor.btnTextModul->click();
    chooser.stop();
    // The chooser must have been opened over the editor.
    QCOMPARE(owner, &editor);
    QVERIFY2(editor.rvText->toPlainText().contains(QStringLiteral("Arbeiten vor Ort erledigt.")),
             qPrintable(editor.rvText->toPlainText()));
    // The inserted block must also reach the stored plain text.
    editor.btnSaveClick();
    QVERIFY(column(todo, QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString().contains(
        QLatin1String("Arbeiten vor Ort erledigt.")));
}

void TstTodoEditor::closingWithChangesAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");     // the editor stays
    QTest::addColumn<QString>("stored");
    QTest::newRow("Ja saves") << int(TGUXButtonId::Yes) << false << "Neuer Betreff";
    QTest::newRow("Nein drops the change") << int(TGUXButtonId::No) << false << "Aufgabe";
    QTest::newRow("Abbrechen stays") << int(TGUXButtonId::Cancel) << true << "Aufgabe";
}

// A changed subject is never thrown away by Esc without a question; an
// unchanged task closes without one.
void TstTodoEditor::closingWithChangesAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, open);
    QFETCH(QString, stored);
    const int todo = addTodo(0);
    TfrmTodo editor(m_session->dm(), m_session->ui());
    editor.SetTodoId(todo);
    editor.SetMode(TTodoMode::tmEdit);
    editor.FormShow();
    editor.show();
    // Unchanged task: Esc closes with no question.
    QTest::keyClick(editor.rvText, Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(m_script.count(), 0);

    // The same dialog is shown again on the same task.
    editor.FormShow();
    editor.show();
    editor.edDescription->selectAll();
    // Replacing the subject makes the task modified.
    QTest::keyClicks(editor.edDescription, QStringLiteral("Neuer Betreff"));
    m_script.answer(answer);
    QTest::keyClick(editor.edDescription, Qt::Key_Escape);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Sollen die Änderungen gespeichert werden?"));
    QList<int> buttons = m_script.last().buttonIds();  // Ja, Nein, Abbrechen
    // Sorted, so the check does not depend on the buttons' order.
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(buttons, (QList<int>{TGUXButtonId::Cancel, TGUXButtonId::Yes, TGUXButtonId::No}));
    QCOMPARE(editor.isVisible(), open);
    QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), stored);
    // Cancel keeps the dialog open with the typed subject and the dataset still in edit; it is
    // then closed with No.
    if (open) {
        QCOMPARE(editor.edDescription->text(), QStringLiteral("Neuer Betreff"));
        QVERIFY(editor.Controller().qryTodo().isEditing());
        m_script.answer(TGUXButtonId::No);
        editor.reject();
        QVERIFY(!editor.isVisible());
    }
    // m_script reports no problems for the whole run.
    QCOMPARE(m_script.problems(), QStringList{});
}

// Another user changes the open task meanwhile (another program, or the
// stamp editor's progress, neither of which takes the task's lock). The
// editor's save keeps that change when it touched other columns; when it
// touched the subject saved now too, the save is refused and the typed
// subject stays in the editor.
void TstTodoEditor::anotherUsersChangeMeanwhile_data()
{
    QTest::addColumn<QString>("otherChange");
    QTest::addColumn<bool>("refused");
    // Other columns changed elsewhere: the save writes the subject and keeps them.
    QTest::newRow("description and progress")
        << "BESCHREIBUNG='Text von A', BESCHREIBUNG_PLAINTEXT='Text von A', FORTSCHRITT=50" << false;
    // Subject changed elsewhere too: the save throws.
    QTest::newRow("the subject too") << "BETREFF='von A'" << true;
}

void TstTodoEditor::anotherUsersChangeMeanwhile()
{
    QFETCH(QString, otherChange);
    QFETCH(bool, refused);
    const int todo = addTodo(0);
    // Description and plain text are seeded before opening, the plain text taken from plainTextOf,
    // so both columns match.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Aufgabentext\\par}");
    SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_AUFGABEN SET BESCHREIBUNG=:R, BESCHREIBUNG_PLAINTEXT=:P "
                                              "WHERE ZA_ID=:ID"),
                      {{QStringLiteral("R"), rtf},
                       {QStringLiteral("P"), TJEXRichEditBinding::plainTextOf(rtf)},
                       {QStringLiteral("ID"), todo}});
    m_editor->SetTodoId(todo);
    m_editor->SetMode(TTodoMode::tmEdit);
    m_editor->FormShow();
    // Changed on m_other after FormShow, so the row the editor loaded no longer matches the stored
    // one.
    SqlQuery::execute(m_other, QStringLiteral("UPDATE ZEITEN_AUFGABEN SET %1 WHERE ZA_ID=:ID").arg(otherChange),
                      {{QStringLiteral("ID"), todo}});
    // The editor's own subject change, made after the other change.
    m_editor->qryTodo().setValue(QStringLiteral("BETREFF"), QStringLiteral("von B"));
    if (refused) {
        // ERecordChanged reaches the caller of Save(); the dataset stays in edit with the typed
        // subject, while the stored subject is the other connection's.
        QVERIFY_THROWS_EXCEPTION(ERecordChanged, m_editor->Save());
        QVERIFY(m_editor->qryTodo().isEditing());
        QCOMPARE(m_editor->qryTodo().value(QStringLiteral("BETREFF")).toString(), QStringLiteral("von B"));
        QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), QStringLiteral("von A"));
    } else {
        // Only the subject is overwritten; description and progress from the other change remain.
        QCOMPARE(m_editor->Save(), TTodoEditorController::TSaveResult::Saved);
        QCOMPARE(column(todo, QStringLiteral("BETREFF")).toString(), QStringLiteral("von B"));
        QCOMPARE(column(todo, QStringLiteral("BESCHREIBUNG")).toString(), QStringLiteral("Text von A"));
        QCOMPARE(column(todo, QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString(), QStringLiteral("Text von A"));
        QCOMPARE(column(todo, QStringLiteral("FORTSCHRITT")).toInt(), 50);
    }
    // Closed on both paths, including with the dataset still in edit after the refused save.
    m_editor->FormClose();
}

// Creates the QApplication and runs every slot; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TstTodoEditor)
#include "tst_todoeditor.moc"
