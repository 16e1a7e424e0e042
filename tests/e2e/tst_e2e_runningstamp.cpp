#include "MainWindowTest.h"
#include "SignedInSession.h"

#include "platform/TJEXClock.h"
#include "workspace/times/core/TTimeEditorController.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// The running stamp after a start of the program: the status bar's link
// leads to its project, whose start/stop button then offers to stop it; ended
// by another user meanwhile, it no longer runs in the window after the reload.
class TstE2ERunningStamp : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2erunningstamp")); }
    void init()
    {
        TJEXClock::reset();
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void statusBarLinkOffersTheStop();
    void stampEndedElsewhereNoLongerRunsAfterTheReload_data();
    void stampEndedElsewhereNoLongerRunsAfterTheReload();

private:
    // Led by the status bar's link to the running stamp's project.
    void followTheStatusBarLink();
};

void TstE2ERunningStamp::followTheStatusBarLink()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    clickLink(widget<QLabel>(QStringLiteral("StatusPanel3")),
              [pager] { return pager->currentWidget()->objectName() == QLatin1String("pProjectDetails"); });
}

// demo's stamp on "Interne Dokumentation" ran when the program started.
void TstE2ERunningStamp::statusBarLinkOffersTheStop()
{
    const auto startButtons = mainWindow()->findChildren<QWidget*>(QStringLiteral("btnStartTime"));
    QVERIFY(!startButtons.isEmpty());
    // The list's first project is another one: its Start/Stop names the project whose stamp runs.
    for (const QWidget* button : startButtons)
        QVERIFY2(button->toolTip() != QStringLiteral("Projekt Zeiterfassung stoppen"), qPrintable(button->toolTip()));

    followTheStatusBarLink();
    E2E_CHECK();
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Dokumentation"));
    auto* button = widget(QStringLiteral("btnStartTime"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Projekt Zeiterfassung stoppen"));
    QVERIFY(m_script.contents().isEmpty());
}

void TstE2ERunningStamp::stampEndedElsewhereNoLongerRunsAfterTheReload_data()
{
    QTest::addColumn<bool>("projectChanged");
    QTest::addColumn<QString>("message");
    QTest::newRow("stamp ended") << false
                                 << QStringLiteral("Der Zeitstempel wurde zwischenzeitlich geändert!\r\n"
                                                   "Zeitstempel wird neu geladen");
    QTest::newRow("stamp ended, then the project changed")
        << true << QStringLiteral("Das Projekt wurde zwischenzeitlich geändert!\r\nProjekt wird neu geladen");
}

// Another user ends demo's running stamp in the stamp editor of his program
// (and then changes the project). "Start/Stop" on the stamp then finds the
// change and reloads: the stamp no longer runs in the window (status bar,
// clock icon, button), and the next click starts a new stamp instead of
// saying "bereits beendet".
void TstE2ERunningStamp::stampEndedElsewhereNoLongerRunsAfterTheReload()
{
    QFETCH(bool, projectChanged);
    QFETCH(QString, message);
    const int stamp = scalar("SELECT ZS_ID FROM ZEITEN_STEMPEL WHERE MA_ID=1 AND ENDE IS NULL").toInt();
    QVERIFY(stamp > 0);
    followTheStatusBarLink();
    E2E_CHECK();
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    const QString started =
        scalar("SELECT DATE_FORMAT(BEGINN, '%d.%m.%Y %H:%i') FROM ZEITEN_STEMPEL WHERE ZS_ID=:S", {{"S", stamp}}).toString();
    int row = -1;
    QTRY_VERIFY((row = rowWith(times, QStringLiteral("Startzeit"), started)) >= 0);
    clickRow(times, row);
    auto* button = widget(QStringLiteral("btnStartTime"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Projekt Zeiterfassung stoppen"));

    {
        SignedInSession other(m_db, QStringLiteral("e2erunningstamp_other"), QStringLiteral("test"));
        TTimeEditorController editor(other.dm());
        editor.SetProjectId(scalar("SELECT ZP_ID FROM ZEITEN_STEMPEL WHERE ZS_ID=:S", {{"S", stamp}}).toInt());
        editor.SetTimeId(stamp);
        editor.SetMode(TTimeMode::tmEdit);  // a running stamp opens with now as its end
        editor.FormShow();
        QCOMPARE(editor.Save(), TTimeEditorController::TSaveResult::Saved);
        editor.FormClose();
    }
    QVERIFY(!scalar("SELECT ENDE FROM ZEITEN_STEMPEL WHERE ZS_ID=:S", {{"S", stamp}}).isNull());
    if (projectChanged)
        QCOMPARE(exec("UPDATE ZEITEN_PROJEKT SET NAME=CONCAT(NAME, ' (Teil 2)') WHERE ZP_ID=(SELECT ZP_ID FROM "
                      "ZEITEN_STEMPEL WHERE ZS_ID=:S)",
                      {{"S", stamp}}),
                 1);

    click(button);
    const QStringList reloaded{message};
    QTRY_COMPARE(m_script.contents(), reloaded);
    QVERIFY2(widget<QLabel>(QStringLiteral("StatusPanel3"))->text().isEmpty(),
             qPrintable(widget<QLabel>(QStringLiteral("StatusPanel3"))->text()));
    QVERIFY(!mainWindow()->findChild<QTimer*>(QStringLiteral("PlayTimer"))->isActive());
    QVERIFY(!mainWindow()->findChild<QTimer*>(QStringLiteral("TrayAnimateTimer"))->isActive());
    QCOMPARE(button->toolTip(), QStringLiteral("Projekt Zeiterfassung starten"));
    QVERIFY(button->isEnabled());

    click(button);
    QTRY_COMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE MA_ID=1 AND ENDE IS NULL AND ZS_ID > :S",
                        {{"S", stamp}})
                     .toInt(),
                 1);
    QCOMPARE(m_script.contents(), reloaded);
    QTRY_VERIFY(widget<QLabel>(QStringLiteral("StatusPanel3"))->text().contains(QStringLiteral("läuft")));
}

QTEST_MAIN(TstE2ERunningStamp)
#include "tst_e2e_runningstamp.moc"
