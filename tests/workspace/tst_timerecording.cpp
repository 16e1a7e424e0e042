/*
 * Tests how time stamps are started and stopped in a signed-in session. It covers the stamp rows
 * the recording controller writes, how the user's running stamp is read back, stamps ended or
 * refused elsewhere, lost connections, the button, panel and tray texts, and how the time list and
 * its sum follow each start and stop. Before each test, init empties ZEITEN_STEMPEL, creates a new
 * project, points the list at it and pins the clock at 10:00, so every written time is
 * predictable. Rows are checked through the second connection m_other. Messages are recorded in
 * m_script, whose count shows whether any message appeared.
 */
#include "SignedInSessionTest.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "data/TJEXDataChanges.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/times/TRunningStampIndicator.h"
#include "workspace/times/TTimeStopAnswer.h"
#include "workspace/times/core/TTimeListController.h"
#include "workspace/times/core/TTimeRecordingController.h"

#include <QtTest>

// QTest::addColumn and QFETCH can only carry these two types in data rows once they are declared
// as metatypes.
Q_DECLARE_METATYPE(TJEXLastTime)
Q_DECLARE_METATYPE(TTimeButtonContext)

// Starting and stopping time stamps: the rows written, the open stamps found,
// stamps ended elsewhere, refused and lost statements, and the rules and texts
// of the buttons, the status bar and the tray.
class TstTimeRecording : public SignedInSessionTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void buttons_data();
    void buttons();
    void panelAndBalloonTexts();
    void todoStartRules_data();
    void todoStartRules();
    void startWritesTheRowWithServerDefaults();
    void taskStampCarriesTaskAndPosition();
    void runningStampsOfTheUser_data();
    void runningStampsOfTheUser();
    void actualStartIsSetOnce();
    void stopAfterAnotherSessionEndedIt();
    void stopWithSeveralOpenStampsEndsTheRunningOne();
    void refusedInsertStartsNothing();
    void lostConnectionIsReported();
    void listFollowsStartAndStop_data();
    void listFollowsStartAndStop();

private:
    QVariant stampValue(int id, const QString& column);
    int newProject();
    TTimeStartRequest request(int project) const;
    // A stop as the time list makes it: a stop that ends nothing is told.
    TJEXLastTime stop();
    int addStamp(int todo, const QString& begin, const QString& end, int deleted = 0, int billed = 0, int user = 1);
    void compareWithFreshRead(const TTimeViewOptions& options, const QString& sortField, const QString& direction);

    std::unique_ptr<TTimeListController> m_list;
    std::unique_ptr<TTimeRecordingController> m_clock;
    int m_project = 0;
};

void TstTimeRecording::initTestCase()
{
    // These objects are built once and shared by all tests; only the data they show is reset per
    // test in init.
    setUpSession(QStringLiteral("timerecording"));
    m_list = std::make_unique<TTimeListController>(m_session->dm());
    // The list follows the notices of written stamps, as the window's time list does.
    connect(&m_session->dm().Changes, &TJEXDataChanges::stampChanged, this,
            [this](int stamp, int project) { m_list->stampWritten(stamp, project); });
    // The recording controller holds the list it updates, so the list must exist first and outlive
    // it; cleanupTestCase resets them in the reverse order.
    m_clock = std::make_unique<TTimeRecordingController>(m_session->dm(), *m_list);
}

void TstTimeRecording::init()
{
    m_script.clear();
    // Every test starts with no stamps, so lookups of the running stamp and list row counts depend
    // only on what that test inserts.
    exec(QStringLiteral("DELETE FROM ZEITEN_STEMPEL"));
    m_project = newProject();
    // The list is reset to default options and read again, so the previous test's view or sort
    // does not carry over.
    m_list->SetProjectId(m_project);
    m_list->SetOptions({});
    m_list->UpdateTimeQuery();
    // The pinned time is what BEGINN, ERSTELLT and IST_START are compared against below.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
}

void TstTimeRecording::cleanupTestCase()
{
    // The clock goes before the list it refers to, and both go before the session whose data
    // module they use.
    TJEXClock::reset();
    m_clock.reset();
    m_list.reset();
    m_session.reset();
}

TJEXLastTime TstTimeRecording::stop()
{
    // StopTime returns the stamp it ended, or an empty TJEXLastTime when it ended none. Passing
    // that result to answer is what raises the message that tests then find in m_script; a real
    // stop raises none.
    const TJEXLastTime ended = m_clock->StopTime();
    TTimeStopAnswer::answer(m_session->ui().Dialog(), ended);
    return ended;
}

int TstTimeRecording::newProject()
{
    exec(QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER) VALUES (1, 'Uhr', '000777')"));
    // The new id is read back as MAX(ZP_ID), which holds only while nothing else inserts projects
    // during the test.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

QVariant TstTimeRecording::stampValue(int id, const QString& column)
{
    // The column is spliced into the text, so callers may also pass an expression such as
    // TIMESTAMPDIFF; only the id is bound.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT %1 FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID").arg(column),
                            {{QStringLiteral("ID"), id}});
}

TTimeStartRequest TstTimeRecording::request(int project) const
{
    TTimeStartRequest r;
    r.projectId = project;
    // The number matches the one newProject writes. With the other fields left at their defaults,
    // a start writes a project stamp: TYP P, with ZA_ID and POS_ID -1.
    r.projectNumber = QStringLiteral("000777");
    return r;
}

void TstTimeRecording::buttons_data()
{
    QTest::addColumn<TJEXLastTime>("started");
    QTest::addColumn<TTimeButtonContext>("context");
    // Each expected text is "on" or "off" for enabled, then 10 for the start image or 11 for the
    // stop image, first for the project button and then for the task button.
    QTest::addColumn<QString>("expected");  // project enabled/image, task enabled/image
    const TTimeButtonContext full{7, true, false, true, false, true};
    // A default TJEXLastTime means no stamp is running. Its fields are id, pid, pnr and typ, as
    // the later comparisons show.
    const TJEXLastTime idle;
    QTest::newRow("1+2 idle") << idle << full << "on 10, on 10";
    TTimeButtonContext deletedProject = full;
    deletedProject.projectDeleted = true;
    deletedProject.todosHaveRows = false;
    QTest::newRow("2 deleted project, no tasks") << idle << deletedProject << "off 10, off 10";
    TTimeButtonContext deletedTask = full;
    deletedTask.todoDeleted = true;
    QTest::newRow("2 deleted task") << idle << deletedTask << "on 10, off 10";
    TTimeButtonContext noInsert = full;
    noInsert.canInsert = false;
    QTest::newRow("2 no insert right") << idle << noInsert << "off 10, off 10";
    // A project stamp runs here, so the project button still offers stop even without the insert
    // right.
    QTest::newRow("5 no insert right, stopping still works") << TJEXLastTime{5, 7, "000007", "P"} << noInsert
                                                             << "on 11, off 11";
    // Id -2 with pid -1 is what several open stamps give, as runningStampsOfTheUser shows. The
    // buttons then act as when idle: both enabled, with the start image.
    QTest::newRow("2 several open stamps") << TJEXLastTime{-2, -1, {}, {}} << full << "on 10, on 10";
    // The running stamp's pid 3 differs from the 7 used in the other rows, so both buttons are
    // disabled and show the stop image.
    QTest::newRow("3 runs on another project") << TJEXLastTime{5, 3, "000003", "P"} << full << "off 11, off 11";
    QTest::newRow("4 task stamp here") << TJEXLastTime{5, 7, "000007", "A"} << full << "off 11, on 11";
    QTest::newRow("5 project stamp here") << TJEXLastTime{5, 7, "000007", "P"} << full << "on 11, off 11";
    // With kind X, neither button is disabled, and both keep the stop image.
    QTest::newRow("6 unknown kind") << TJEXLastTime{5, 7, "000007", "X"} << full << "on 11, on 11";
}

void TstTimeRecording::buttons()
{
    QFETCH(TJEXLastTime, started);
    QFETCH(TTimeButtonContext, context);
    QFETCH(QString, expected);
    // Both buttons start enabled with the stop image: what is not set stays.
    TTimeButtonState state{true, true, TStampAction::Stop, TStampAction::Stop};
    TTimeRecordingController::UpdateTimeButtons(started, context, state);
    // The picture the window shows for the action: 10 start, 11 stop.
    const auto show = [](bool on, TStampAction action) {
        return QStringLiteral("%1 %2").arg(on ? "on" : "off").arg(action == TStampAction::Stop ? 11 : 10);
    };
    // Both halves are joined the same way as the data column. For example, an enabled project
    // button with the stop image and a disabled task button with the start image give "on 11, off
    // 10".
    QCOMPARE(show(state.projectEnabled, state.project) + QStringLiteral(", ") + show(state.todoEnabled, state.todo),
             expected);
}

void TstTimeRecording::panelAndBalloonTexts()
{
    // The characters <, " and & check escaping. The panel text is HTML, so the number is escaped
    // both in the link target and in the link text, while the balloon text keeps it raw.
    const QString number = QStringLiteral("<\"&1");
    QCOMPARE(TRunningStampIndicator::RunningPanelText(number),
             QStringLiteral("<P align=\"right\"><B><FONT color=\"#FF0000\">Zeitstempel für Projekt <a "
                            "href=\"&lt;&quot;&amp;1\">&lt;&quot;&amp;1</a> läuft</FONT></B></P>"));
    QCOMPARE(TRunningStampIndicator::RunningPanelText(QStringLiteral("000003")),
             QStringLiteral("<P align=\"right\"><B><FONT color=\"#FF0000\">Zeitstempel für Projekt <a "
                            "href=\"000003\">000003</a> läuft</FONT></B></P>"));
    QCOMPARE(TRunningStampIndicator::BalloonText(number),
             QStringLiteral("Zeitstempel für Projekt <\"&1 läuft!\n\rDoppelklick um zum Projekt zu springen."));
}

void TstTimeRecording::todoStartRules_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("startIsNull");
    QTest::addColumn<QString>("plan");
    // For status 60 the plan is only refused, with nothing set.
    QTest::newRow("done") << 60 << true << "refused";
    for (int status : {10, 30, 40, 50})
        QTest::newRow(qPrintable(QStringLiteral("status %1").arg(status))) << status << false << "ask";
    QTest::newRow("in progress, started") << 20 << false << "";
    // Status 20 with no start sets only the start; with a start set, the plan is empty.
    QTest::newRow("in progress, never started") << 20 << true << "start";
    // Status 0 with no start sets both in-progress and the start, so the plan reads "progress
    // start".
    QTest::newRow("not started") << 0 << true << "progress start";
}

void TstTimeRecording::todoStartRules()
{
    QFETCH(int, status);
    QFETCH(bool, startIsNull);
    QFETCH(QString, plan);
    const TTodoStartPlan p = TTimeRecordingController::TodoStartPlan(status, startIsNull);
    // The parts are added in a fixed order, so each plan compares as one string; a plan with no
    // flags set gives "".
    QStringList parts;
    if (p.refused)
        parts << QStringLiteral("refused");
    if (p.ask)
        parts << QStringLiteral("ask");
    if (p.setInProgress)
        parts << QStringLiteral("progress");
    if (p.setStart)
        parts << QStringLiteral("start");
    QCOMPARE(parts.join(QLatin1Char(' ')), plan);
}

void TstTimeRecording::startWritesTheRowWithServerDefaults()
{
    // The start happens at the pinned 10:00, which is why BEGINN and ERSTELLT are expected at
    // 10:00.
    const TJEXLastTime started = m_clock->StartTime(request(m_project));
    QVERIFY(started.id > 0);
    QCOMPARE(started, (TJEXLastTime{started.id, m_project, QStringLiteral("000777"), QStringLiteral("P")}));
    // The list already shows the new row in Browse state without a full reread: the insert went
    // through and is not left pending.
    QCOMPARE(m_list->qryTime().rowCount(), 1);
    QCOMPARE(m_list->qryTime().state(), TJEXDataSetState::Browse);
    const QVariantMap expected{{"ZP_ID", m_project},     {"ZA_ID", -1},           {"MA_ID", 1},
                               {"POS_ID", -1},           {"TYP", "P"},            {"ABRECHNEN", 0},
                               {"ABGERECHNET", 0},       {"ABRECHNUNG_TYP", 0},   {"DEL_FLAG", 0},
                               {"ERSTELLT_VON", "Dora Demo"}};
    // Values are compared as strings, so numbers and texts read back from the row match the map
    // alike.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(stampValue(started.id, it.key()).toString(), it.value().toString());
    QCOMPARE(stampValue(started.id, "BEGINN").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    QCOMPARE(stampValue(started.id, "ERSTELLT").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    QVERIFY(stampValue(started.id, "ENDE").isNull());
    QCOMPARE(m_clock->GetRunningTime(), started);

    // Stopping at 11:20 gives ENDE 11:20, and TIMESTAMPDIFF from 10:00 gives the 80 minutes
    // checked next.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(11, 20)));
    QCOMPARE(stop(), started);
    QCOMPARE(stampValue(started.id, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(11, 20)));
    QCOMPARE(stampValue(started.id, "TIMESTAMPDIFF(MINUTE, BEGINN, ENDE)").toInt(), 80);
    // After the stop, no open stamp of the user is left, so the running stamp reads as empty.
    QCOMPARE(m_clock->GetRunningTime(), TJEXLastTime{});
    QCOMPARE(m_script.count(), 0);
}

void TstTimeRecording::taskStampCarriesTaskAndPosition()
{
    exec(QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, BETREFF) VALUES (%1, 44, 'Aufgabe')").arg(m_project));
    // The new task's id is read back as the newest ZA_ID; the request below carries it together
    // with POS_ID 44.
    const int todo = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    TTimeStartRequest r = request(m_project);
    r.type = QStringLiteral("A");
    r.todoId = todo;
    r.posId = 44;
    const TJEXLastTime started = m_clock->StartTime(r);
    QCOMPARE(started.typ, QStringLiteral("A"));
    QCOMPARE(stampValue(started.id, "ZA_ID").toInt(), todo);
    QCOMPARE(stampValue(started.id, "POS_ID").toInt(), 44);
    QCOMPARE(stampValue(started.id, "TYP").toString(), QStringLiteral("A"));
    // The next project stamp of the same run is a project stamp again.
    stop();
    const TJEXLastTime project = m_clock->StartTime(request(m_project));
    // ZA_ID and POS_ID are -1 again, so the task fields of the earlier request do not carry over
    // to a plain project stamp.
    QCOMPARE(stampValue(project.id, "ZA_ID").toInt(), -1);
    QCOMPARE(stampValue(project.id, "POS_ID").toInt(), -1);
}

void TstTimeRecording::runningStampsOfTheUser_data()
{
    // "mine" inserts an open stamp of user 1, "other user" one of user 2, and "mine deleted" one
    // of user 1 with DEL_FLAG 1.
    QTest::addColumn<QString>("rows");  // open stamps: "mine", "mine deleted", "other user"
    // Here 1 stands for the id of the first row inserted, -1 for no running stamp and -2 for
    // several.
    QTest::addColumn<int>("expectedId");
    QTest::newRow("none") << "" << -1;
    QTest::newRow("one") << "mine" << 1;
    QTest::newRow("one, another user's beside") << "mine,other user" << 1;
    // Two open stamps of user 1 give -2 even though one has DEL_FLAG 1.
    QTest::newRow("two, one soft-deleted") << "mine,mine deleted" << -2;
}

void TstTimeRecording::runningStampsOfTheUser()
{
    QFETCH(QString, rows);
    QFETCH(int, expectedId);
    int first = 0;
    // SkipEmptyParts makes the "none" row insert nothing.
    for (const QString& row : rows.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, DEL_FLAG, ERSTELLT) "
                            "VALUES (%1, %2, 'P', NOW(), %3, NOW())")
                 .arg(m_project)
                 .arg(row == QLatin1String("other user") ? 2 : 1)
                 .arg(row == QLatin1String("mine deleted") ? 1 : 0));
        // Only the first inserted id is kept; in every row expecting 1, that is the "mine" stamp.
        if (!first)
            first = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
    }
    const TJEXLastTime t = m_clock->GetRunningTime();
    if (expectedId == 1) {
        QCOMPARE(t, (TJEXLastTime{first, m_project, QStringLiteral("000777"), QStringLiteral("P")}));
    } else {
        // In the none and several cases there is no single stamp, so no project or project number
        // is reported either.
        QCOMPARE(t.id, expectedId);
        QCOMPARE(t.pid, -1);
        QVERIFY(t.pnr.isEmpty());
    }
}

void TstTimeRecording::actualStartIsSetOnce()
{
    // The first call writes IST_START at 10:00. The clock then moves to 9:00 on the next day, and
    // the second call leaves the column as it was.
    QCOMPARE(m_clock->SetActualStart(m_project), TStartRowWrite::Written);
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    QCOMPARE(m_clock->SetActualStart(m_project), TStartRowWrite::Unchanged);
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT IST_START FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"),
                              {{QStringLiteral("P"), m_project}})
                 .toDateTime(),
             QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
}

void TstTimeRecording::stopAfterAnotherSessionEndedIt()
{
    const TJEXLastTime started = m_clock->StartTime(request(m_project));
    // The other workstation ends it at 10:30 between our reading and our stop:
    // simulated by ending it, then stopping; and by a trigger-free race below.
    exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ENDE='2026-03-02 10:30:00' WHERE ZS_ID=%1").arg(started.id));
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    // The stop at 11:00 ends nothing and reports it. It raises exactly one message, with a
    // heading, and ENDE keeps the 10:30 written by the other connection.
    QCOMPARE(stop(), TJEXLastTime{});
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Dieser Zeitstempel wurde bereits beendet!"));
    QCOMPARE(m_script.last().heading.isEmpty(), false);
    QCOMPARE(stampValue(started.id, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
}

void TstTimeRecording::stopWithSeveralOpenStampsEndsTheRunningOne()
{
    const TJEXLastTime first = m_clock->StartTime(request(m_project));
    // Two starts with no stop between them leave two open stamps, so reading the running stamp
    // gives Several.
    const TJEXLastTime second = m_clock->StartTime(request(m_project));
    QCOMPARE(m_clock->GetRunningTime().id, TJEXLastTime::Several);
    // The session's running stamp is the second: that one ends, the other stays open.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 45)));
    QCOMPARE(stop(), second);
    QCOMPARE(m_script.count(), 0);
    QCOMPARE(stampValue(second.id, "ENDE").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 45)));
    QVERIFY(stampValue(first.id, "ENDE").isNull());
    QCOMPARE(m_clock->Started(), TJEXLastTime{});

    // Taken over at a start with two open stamps, none is this session's: none ends.
    m_clock->StartTime(request(m_project));
    // Reading again replaces the session's own stamp with Several, so the session no longer knows
    // which stamp it started. The stop ends nothing, raises the message, and both stamps stay
    // open.
    m_clock->ReadRunningTime();
    QCOMPARE(m_clock->Started().id, TJEXLastTime::Several);
    QCOMPARE(stop(), TJEXLastTime{});
    QCOMPARE(m_script.last().content, QStringLiteral("Dieser Zeitstempel wurde bereits beendet!"));
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ENDE IS NULL")).toInt(), 2);
}

void TstTimeRecording::refusedInsertStartsNothing()
{
    const QString db = m_db.databaseName();
    // The trigger makes every insert into ZEITEN_STEMPEL fail with SQLSTATE 45000 and a known
    // text, which StartTime is expected to pass on in an EDatabaseError.
    m_db.runSql(QStringLiteral("CREATE TRIGGER %1.refuse_stamp BEFORE INSERT ON %1.ZEITEN_STEMPEL FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Zeitstempel abgelehnt'")
                    .arg(db));
    bool refused = false;
    try {
        m_clock->StartTime(request(m_project));
    } catch (const EDatabaseError& error) {
        refused = error.message().contains(QLatin1String("Zeitstempel abgelehnt"));
    }
    // The trigger is dropped before the check, because a failing QVERIFY returns at once and would
    // otherwise leave the trigger for later tests.
    m_db.runSql(QStringLiteral("DROP TRIGGER %1.refuse_stamp").arg(db));
    QVERIFY(refused);
    // After the refused insert, the list is back in Browse state with no row, and no stamp counts
    // as running.
    QCOMPARE(m_list->qryTime().state(), TJEXDataSetState::Browse);
    QCOMPARE(m_list->qryTime().rowCount(), 0);
    QCOMPARE(m_clock->GetRunningTime(), TJEXLastTime{});
    // The next start works.
    QVERIFY(m_clock->StartTime(request(m_project)).id > 0);
}

void TstTimeRecording::lostConnectionIsReported()
{
    // This is a separate session with its own connection, list and controller, so killing its
    // connection leaves m_session untouched.
    SignedInSession lost(m_db, QStringLiteral("timerecording_lost"));
    TTimeListController list(lost.dm());
    TTimeRecordingController clock(lost.dm(), list);
    list.SetProjectId(m_project);
    list.UpdateTimeQuery();
    const TJEXLastTime started = clock.StartTime(request(m_project));
    // KILL ends that session's connection on the server, and exec runs it through the test's
    // connection.
    exec(QStringLiteral("KILL %1").arg(lost.connectionId()));
    // Both calls throw instead of reconnecting. The stamp stays open, and the count of 1 shows
    // that the failed start wrote no row.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, clock.StopTime());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, clock.StartTime(request(m_project)));
    // Nothing reconnected behind the user's back: the stamp still runs.
    QVERIFY(stampValue(started.id, "ENDE").isNull());
    QCOMPARE(SqlQuery::scalar(m_other, QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL")).toInt(), 1);
}

int TstTimeRecording::addStamp(int todo, const QString& begin, const QString& end, int deleted, int billed, int user)
{
    // TYP is A when a task id above 0 is given and P otherwise. ERSTELLT takes the begin value,
    // and an empty end is stored as NULL, which makes an open stamp.
    exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, DEL_FLAG, ABGERECHNET, "
                        "KOMMENTAR_PLAINTEXT, ERSTELLT, ERSTELLT_VON) VALUES (:P, :A, :U, :T, :B, :E, :D, :G, 'x', :B, 'Dora Demo')"),
         {{"P", m_project}, {"A", todo}, {"U", user}, {"T", todo > 0 ? "A" : "P"}, {"B", begin},
          {"E", end.isEmpty() ? QVariant() : QVariant(end)}, {"D", deleted}, {"G", billed}});
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
}

// The list and the sum as they are now against a list opened afresh with the
// same view and order: the same rows in the same order with the same values.
void TstTimeRecording::compareWithFreshRead(const TTimeViewOptions& options, const QString& sortField,
                                            const QString& direction)
{
    // This controller shares the session's data module but starts from nothing, so its rows come
    // only from a full read with the same options and order.
    TTimeListController fresh(m_session->dm());
    fresh.SetOptions(options);
    fresh.SetProjectId(m_project);
    fresh.UpdateTimeQuery(sortField, direction);
    const TJEXDataSet& shown = m_list->qryTime();
    const TJEXDataSet& read = fresh.qryTime();
    // Each row becomes one string of every name=value pair, so any differing column, value or row
    // order makes the comparison fail.
    const auto rowText = [](const TJEXDataSet& ds, int row) {
        QStringList cells;
        for (int i = 0; i < ds.fieldCount(); ++i)
            cells << ds.fieldAt(i).name + QLatin1Char('=') + ds.value(row, i).toString();
        return cells.join(QLatin1Char('|'));
    };
    QCOMPARE(shown.rowCount(), read.rowCount());
    for (int row = 0; row < read.rowCount(); ++row)
        QCOMPARE(rowText(shown, row), rowText(read, row));
    // An empty sum gives an invalid QVariant on both sides, so two empty lists compare equal.
    const auto total = [](TJEXDataSet& sum) {
        return sum.isEmpty() ? QVariant() : sum.value(QStringLiteral("GESAMT"));
    };
    QCOMPARE(total(m_list->qrySum()), total(fresh.qrySum()));
    QCOMPARE(m_list->SumPanelText(), fresh.SumPanelText());
    // The change check before the next action agrees with the list.
    const int current = shown.isEmpty() ? 0 : shown.value(QStringLiteral("ZS_ID")).toInt();
    QCOMPARE(m_list->TimesChanged(m_project, current), TTimeListChange::Unchanged);
    QCOMPARE(m_list->TimesChanged(m_project, 0), TTimeListChange::Unchanged);
    QCOMPARE(m_script.count(), 0);
}

void TstTimeRecording::listFollowsStartAndStop_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("hideBilled");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<QString>("sortField");  // as the grid hands it over; empty: newest first
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("kind");       // the stamp started: "P" project, "A" the first task
    const struct {
        const char* name;
        int view;
        bool hideBilled;
        bool showDeleted;
    } views[] = {{"all stamps", 1, false, false},
                 {"all, deleted shown", 1, false, true},
                 {"project stamps", 2, false, false},
                 {"project stamps without billed", 2, true, false},
                 {"task stamps", 3, false, false},
                 {"task stamps, deleted shown, without billed", 3, true, true}};
    const struct {
        const char* name;
        const char* field;
        const char* direction;
    } sorts[] = {{"newest first", "", ""},
                 {"by start", "BEGINN", ""},
                 {"by minutes descending", "ZEIT", " DESC"},
                 {"by billed", "ABGERECHNET", ""},
                 {"by task text", "AUFGABE", " DESC"}};
    // Six views, five sorts and two kinds give 60 rows.
    for (const auto& v : views)
        for (const auto& o : sorts)
            for (const char* kind : {"P", "A"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3 stamp").arg(v.name, o.name, kind)))
                    << v.view << v.hideBilled << v.showDeleted << QString::fromLatin1(o.field)
                    << QString::fromLatin1(o.direction) << QString::fromLatin1(kind);
}

// Start and stop change one row of the list and the sum without reading the
// whole list again; afterwards both equal what a full read shows.
void TstTimeRecording::listFollowsStartAndStop()
{
    QFETCH(int, view);
    QFETCH(bool, hideBilled);
    QFETCH(bool, showDeleted);
    QFETCH(QString, sortField);
    QFETCH(QString, direction);
    QFETCH(QString, kind);
    // The two rows of one insert get consecutive ids, so MAX is 'Erste' with POS_ID 8, and the id
    // before it is 'Zweite'.
    exec(QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, POS_ID, BETREFF) VALUES (%1, 7, 'Zweite'), (%1, 8, 'Erste')")
             .arg(m_project));
    const int todo = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN")).toInt();
    const int otherTodo = todo - 1;
    // Stamps before and after the start time (10:00), equal times, seconds
    // that do not make whole minutes, deleted, billed and running ones.
    addStamp(-1, "2026-03-02 08:00:00", "2026-03-02 09:00:20");
    // The first two stamps are identical, so the order of equal sort keys is tested as well.
    addStamp(-1, "2026-03-02 08:00:00", "2026-03-02 09:00:20");
    // This stamp begins at the same 10:00 as the stamp about to be started.
    addStamp(todo, "2026-03-02 10:00:00", "2026-03-02 10:00:20");
    addStamp(otherTodo, "2026-03-02 11:00:00", "2026-03-02 11:45:00");
    // A deleted stamp, and below, two billed stamps (one of them from the day before), so that the
    // showDeleted and hideBilled options each remove rows.
    addStamp(-1, "2026-03-02 12:00:00", "2026-03-02 12:10:40", 1);
    addStamp(todo, "2026-03-01 12:00:00", "2026-03-01 12:30:00", 0, 1);
    addStamp(-1, "2026-03-02 09:30:00", "2026-03-02 09:31:00", 0, 1);
    // An open stamp of user 2 is not counted as one of this user's running stamps, so the start
    // below is not seen as several.
    addStamp(-1, "2026-03-02 09:45:00", QString(), 0, 0, 2);
    // A stamp on the following day, ending 40 seconds after its start.
    addStamp(todo, "2026-03-03 07:00:00", "2026-03-03 07:00:40");
    TTimeViewOptions options;
    options.view = view;
    options.hideBilled = hideBilled;
    options.showDeleted = showDeleted;
    // The first task is the one the task views are tied to.
    options.todoId = todo;
    m_list->SetOptions(options);
    m_list->UpdateTimeQuery(sortField, direction);

    TTimeStartRequest r = request(m_project);
    r.type = kind;
    r.todoId = kind == QLatin1String("A") ? todo : -1;
    r.posId = kind == QLatin1String("A") ? 8 : -1;
    const TJEXLastTime started = m_clock->StartTime(r);
    QVERIFY(started.id > 0);
    compareWithFreshRead(options, sortField, direction);

    // The stop comes 50 minutes 10 seconds after the start, which is not a whole number of
    // minutes.
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 50, 10)));
    QCOMPARE(stop(), started);
    // What the editor may save on the stopped stamp: another start, a comment.
    exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET BEGINN='2026-03-02 07:59:30', KOMMENTAR='Kunde angerufen' "
                        "WHERE ZS_ID=:ID"),
         {{"ID", started.id}});
    m_list->stampWritten(started.id, m_project);
    compareWithFreshRead(options, sortField, direction);
}

// QTEST_MAIN provides main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstTimeRecording)
#include "tst_timerecording.moc"
