#include "MainWindowTest.h"

#include "app/TJEXApplication.h"

#include <QLineEdit>
#include <QtTest>

// The connection to the server is lost while the window is open (the network
// went, the server was restarted): what the user does next that needs the
// server is refused with the German text and the advice to sign in again,
// also where a timer runs the statement rather than a click. The program runs
// under its own application object, whose last-resort report would otherwise
// show the server's English.
class TstE2ELostConnection : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2elostconnection")); }
    void init() { startProgram(); }
    void cleanup();
    void cleanupTestCase() { m_other.close(); }

    void searchAfterALostConnectionSaysSoInGerman();

private:
    // The program's sessions end as on a lost network.
};

void TstE2ELostConnection::cleanup()
{
    endProgram();
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

// The search runs its query when the typing pauses, from a timer: the message
// is the one a click would give.
void TstE2ELostConnection::searchAfterALostConnectionSaysSoInGerman()
{
    auto* search = widget<QLineEdit>(QStringLiteral("edSuche"));
    QVERIFY(search);
    QVERIFY(killTheProgramsSessions() > 0);
    E2E_CHECK();
    type(search, QStringLiteral("Intern"));
    QTRY_COMPARE_WITH_TIMEOUT(m_script.count(), 1, 10000);
    QCOMPARE(m_script.last().content, QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.\r\n"
                                                     "Bitte über Datei → Mandant- / Benutzerwechsel neu anmelden."));
    QCOMPARE(m_script.last().heading, QStringLiteral("Fehler"));
}

int main(int argc, char** argv)
{
    TJEXApplication app(argc, argv);
    TstE2ELostConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_lostconnection.moc"
