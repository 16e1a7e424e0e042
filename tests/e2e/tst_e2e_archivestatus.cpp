#include "MainWindowTest.h"

#include "platform/ProgramSettings.h"
#include "ui/TGUXDialogRequest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A status change on the archive page that the project's rules refuse is
// dropped where it was made: the message says why, the box shows the stored
// status again and the project's record lock is given back at once, so
// another workstation can edit the project, also after the user left the
// page by any way. Nothing of the change is stored.
class TstE2EArchiveStatus : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpDemoDatabase(QStringLiteral("e2earchivestatus"));
        ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
    }
    void init()
    {
        // Planned to end before it starts, as another program may have stored it.
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET PLAN_START=NOW() - INTERVAL 50 DAY, "
                            "PLAN_ENDE=NOW() - INTERVAL 62 DAY WHERE PROJEKTNUMMER IN ('000002', '000004')"));
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET STATUS=2 WHERE PROJEKTNUMMER='000002'"));
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET STATUS=3 WHERE PROJEKTNUMMER='000004'"));
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void refusedStatusChangeGivesTheLockBack_data();
    void refusedStatusChangeGivesTheLockBack();

private:
    QString currentPage();
    // Opens the list of the status box and takes the entry with Enter, as a user does.
    // What another workstation gets when it begins to edit the project: "FREE" or "HELD".
    QByteArray otherWorkstationAsksForTheLock(int project);
};

QString TstE2EArchiveStatus::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}


QByteArray TstE2EArchiveStatus::otherWorkstationAsksForTheLock(int project)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(PROJECT_LOCK_PROBE), {QStringLiteral("e2earchivestatus"), QString::number(project)});
    if (!probe.waitForStarted(10000) || !probe.waitForFinished(30000))
        return probe.errorString().toUtf8();
    return probe.readAllStandardOutput().trimmed();
}

void TstE2EArchiveStatus::refusedStatusChangeGivesTheLockBack_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("shown");     // the stored status
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("reopens");      // asked "wieder geöffnet?" first, answered "Ja"
    QTest::addColumn<QString>("wayOut");
    QTest::addColumn<QString>("nextPage");
    QTest::newRow("closed, reopened, Übersicht")
        << "000004" << "erstes Q" << "Abgeschlossen" << "Aktiv" << true << "btnProjectList" << "pProjectList";
    QTest::newRow("closed, interrupted, Kalender")
        << "000004" << "erstes Q" << "Abgeschlossen" << "Unterbrochen" << true << "btnCalendar" << "pCalendar";
    QTest::newRow("to bill, interrupted, Übersicht")
        << "000002" << "Fernwartung" << "Abrechnen" << "Unterbrochen" << false << "btnProjectList" << "pProjectList";
}

void TstE2EArchiveStatus::refusedStatusChangeGivesTheLockBack()
{
    QFETCH(QString, number);
    QFETCH(QString, search);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(bool, reopens);
    QFETCH(QString, wayOut);
    QFETCH(QString, nextPage);
    const QVariantMap key{{"N", number}};
    const int project = scalar(QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N"), key).toInt();
    const QVariant storedBefore = scalar(QStringLiteral("SELECT GEAENDERT FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"),
                                         {{"P", project}});
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), search);
    QTRY_COMPARE(list->model()->rowCount(), 1);
    doubleClickRow(list, 0);
    QTRY_COMPARE(currentPage(), QStringLiteral("pArchive"));
    auto* status = widget<QComboBox>(QStringLiteral("cbStatusArchiv"));
    QVERIFY(status);
    QCOMPARE(status->currentText(), shown);

    const int before = m_script.count();
    if (reopens)
        m_script.answer(TGUXButtonId::Yes);
    pickEntry(status, chosen);
    E2E_CHECK();
    QTRY_COMPARE(m_script.count(), before + (reopens ? 2 : 1));
    QCOMPARE(m_script.last().content, QStringLiteral("Das geplante Ende darf nicht vor dem geplanten Start liegen!"));
    QCOMPARE(status->currentText(), shown);
    QCOMPARE(otherWorkstationAsksForTheLock(project), QByteArray("FREE"));

    click(widget(wayOut));
    QTRY_COMPARE(currentPage(), nextPage);
    QTest::qWait(50);
    QCOMPARE(m_script.count(), before + (reopens ? 2 : 1));
    QCOMPARE(otherWorkstationAsksForTheLock(project), QByteArray("FREE"));
    QCOMPARE(scalar(QStringLiteral("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"), {{"P", project}}).toInt(),
             status->findText(shown));
    QCOMPARE(scalar(QStringLiteral("SELECT GEAENDERT FROM ZEITEN_PROJEKT WHERE ZP_ID=:P"), {{"P", project}}),
             storedBefore);
}

QTEST_MAIN(TstE2EArchiveStatus)
#include "tst_e2e_archivestatus.moc"
