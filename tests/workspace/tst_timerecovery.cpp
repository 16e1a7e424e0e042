/*
 * Checks that a stamp left open by a program killed with SIGKILL is found by the next session and
 * can be stopped and edited like any other. The helper program TIME_STAMP_STARTER starts a stamp
 * on a new project and prints "STARTED" followed by the stamp id. The test kills the helper, opens
 * a session on the same database, and expects the running stamp to be that one, with begin 10:00
 * and no end. It stops the stamp at 11:20, then checks the 80 minutes shown in the editor, in the
 * list and in the sum text.
 */
#include "SignedInSession.h"
#include "TestDatabase.h"

#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/TTimeListController.h"
#include "workspace/TTimeRecordingController.h"
#include "workspace/TfrmTime.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <signal.h>

// A stamp running when the program is killed is a committed row without an
// end: the next start finds it with its original begin and stops it normally.
class TstTimeRecovery : public QObject {
    Q_OBJECT

private slots:
    void stampOfAKilledProgramIsTakenOver();
};

void TstTimeRecovery::stampOfAKilledProgramIsTakenOver()
{
    TGUXScriptedPresenter script;
    TGUXPresenterGuard guard(&script);
    const TestDatabase db = TestDatabase::create(QStringLiteral("timerecovery"));
    QSqlDatabase check = db.connect(QStringLiteral("timerecovery_check"));
    SqlQuery::execute(check, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER, IST_START) "
                                            "VALUES (1, 'Absturz', '000042', '2026-03-01 08:00:00')"));
    const int project = SqlQuery::scalar(check, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();

    QProcess starter;
    starter.start(QStringLiteral(TIME_STAMP_STARTER), {QStringLiteral("timerecovery"), QString::number(project)});
    QVERIFY2(starter.waitForStarted(10000), qPrintable(starter.errorString()));
    QByteArray output;
    // Output is collected until a full line arrives, or until 20 seconds pass with nothing to
    // read.
    while (!output.contains('\n') && starter.waitForReadyRead(20000))
        output += starter.readAllStandardOutput();
    QVERIFY2(output.startsWith("STARTED "), output.constData());
    // The eight characters of "STARTED " are skipped to reach the id.
    const int stamp = output.mid(8).trimmed().toInt();
    ::kill(pid_t(starter.processId()), SIGKILL);
    QVERIFY(starter.waitForFinished(10000));
    // CrashExit confirms the helper was killed while the stamp was still open.
    QCOMPARE(starter.exitStatus(), QProcess::CrashExit);

    SignedInSession session(db, QStringLiteral("timerecovery"));
    TJEXClock::setNow(QDateTime(QDate(2026, 3, 2), QTime(11, 20)));
    TTimeListController times(session.dm());
    TTimeRecordingController clock(session.dm(), times);
    times.SetProjectId(project);
    times.UpdateTimeQuery();
    const TJEXLastTime running = clock.GetRunningTime();
    QCOMPARE(running, (TJEXLastTime{stamp, project, QStringLiteral("000042"), QStringLiteral("P")}));
    QCOMPARE(times.qryTime().value(QStringLiteral("BEGINN")).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    QVERIFY(times.qryTime().value(QStringLiteral("ENDE")).isNull());

    // From 10:00 to the pinned 11:20 is 80 minutes, or 01:20 hours, which the editor, the list and
    // the sum text all show.
    QCOMPARE(clock.StopTime(), running);
    TfrmTime editor(session.dm());
    editor.SetProjectState(0);
    editor.SetProjectId(project);
    editor.SetTimeId(stamp);
    editor.SetTimeStop(true);
    QVERIFY(editor.SetMode(TTimeMode::tmEdit));
    editor.FormShow();
    QCOMPARE(editor.lblTime->text(), QStringLiteral("80 min."));
    editor.done(QDialog::Accepted);
    times.UpdateTimeQuery();
    QCOMPARE(times.qryTime().value(QStringLiteral("ZEIT")).toInt(), 80);
    QCOMPARE(times.qryTime().value(QStringLiteral("ZEIT_STD")).toString(), QStringLiteral("01:20"));
    QCOMPARE(TTimeListController::SumPanelText(times.qrySum().value(QStringLiteral("GESAMT")).toDouble(),
                                               QLocale(QLocale::German, QLocale::Germany)),
             QStringLiteral("Gesamtzeit: 80 min. (01:20 Std.)"));
    // After the stop, no open stamp is left, and no message was raised.
    QCOMPARE(clock.GetRunningTime(), TJEXLastTime{});
    QCOMPARE(script.count(), 0);
    TJEXClock::reset();
}

QTEST_MAIN(TstTimeRecovery)
#include "tst_timerecovery.moc"
