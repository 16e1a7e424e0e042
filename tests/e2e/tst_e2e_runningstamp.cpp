#include "MainWindowTest.h"

#include "platform/TJEXClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QtTest>

// The running stamp after a start of the program: the status bar's link
// leads to its project, whose start/stop button then offers to stop it.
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
};

// demo's stamp on "Interne Dokumentation" ran when the program started.
void TstE2ERunningStamp::statusBarLinkOffersTheStop()
{
    const auto startButtons = mainWindow()->findChildren<QWidget*>(QStringLiteral("btnStartTime"));
    QVERIFY(!startButtons.isEmpty());
    // The list's first project is another one: its Start/Stop names the project whose stamp runs.
    for (const QWidget* button : startButtons)
        QVERIFY2(button->toolTip() != QStringLiteral("Projekt Zeiterfassung stoppen"), qPrintable(button->toolTip()));

    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    clickLink(widget<QLabel>(QStringLiteral("StatusPanel3")),
              [pager] { return pager->currentWidget()->objectName() == QLatin1String("pProjectDetails"); });
    E2E_CHECK();
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Dokumentation"));
    auto* button = widget(QStringLiteral("btnStartTime"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Projekt Zeiterfassung stoppen"));
    QVERIFY(m_script.contents().isEmpty());
}

QTEST_MAIN(TstE2ERunningStamp)
#include "tst_e2e_runningstamp.moc"
