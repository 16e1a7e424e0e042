#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"
#include "LatencyRelay.h"
#include "SqlStatementLog.h"

#include "data/TDM1.h"
#include "data/TdmImages.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/ProgramSettings.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalConfig.h"
#include "signin/TJEXLocalRegistry.h"
#include "signin/forms/TfrmLogin.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"
#include "ui/TJEXUiContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

// The sign-in over the network: from the click on the sign-in button to the
// main window shown, counted in round trips to the server (through a relay
// that counts them) and in writes of the machine-local store. Over a VPN
// every round trip costs 20 ms or more.
class TstSignInRoundTrips : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signInFromTheFormTakesFewRoundTrips_data();
    void signInFromTheFormTakesFewRoundTrips();

private:
    std::unique_ptr<LatencyRelay> m_relay;
};

void TstSignInRoundTrips::initTestCase()
{
    QVERIFY(setUpDemoClient(QStringLiteral("signinroundtrips")));
    // The SQL monitor stays on after the sign-in, so every statement is seen.
    ProgramSettings::setValue(QStringLiteral("Diagnostics/SqlMonitor"), true);
    m_relay = std::make_unique<LatencyRelay>(m_db.port(), std::chrono::microseconds(0));
    QVERIFY(writeDemoClientList(m_db, m_dir.path(), m_relay->port()));
}

void TstSignInRoundTrips::init()
{
    QVERIFY(openDataModule());
}

void TstSignInRoundTrips::cleanup()
{
    closeDataModule();
}

void TstSignInRoundTrips::signInFromTheFormTakesFewRoundTrips_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("timeView");  // stored for the user; 0: none
    QTest::newRow("password saved") << true << 0;
    QTest::newRow("password not saved") << false << 0;
    // The time list shows the current task's stamps: the tasks are read at sign-in.
    QTest::newRow("task view of the time list") << true << 3;
}

void TstSignInRoundTrips::signInFromTheFormTakesFewRoundTrips()
{
    QFETCH(bool, save);
    QFETCH(int, timeView);
    const QString userKey = QStringLiteral("USERSETTINGS\\demo\\ZEITEN_PROJEKT");
    exec("DELETE FROM REGISTRY WHERE MAINKEY=:K AND NAME='SHOW_TIMES'", {{QStringLiteral("K"), userKey}});
    const auto cleanUp = qScopeGuard([this] {
        exec("DELETE FROM ZEITEN_AUFGABEN");
        exec("DELETE FROM ZEITEN_PROJEKT");
    });
    if (timeView) {
        exec("INSERT INTO REGISTRY (MAINKEY,NAME,VAL_INT,VAL_TYP,CACHABLE,READONLY) "
             "VALUES (:K,'SHOW_TIMES',:V,3,'N','N')",
             {{QStringLiteral("K"), userKey}, {QStringLiteral("V"), timeView}});
        // A project with a task, so the task view has a task to show.
        exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER) VALUES (1, 'Mit Aufgabe', '000001')");
        exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF) SELECT MAX(ZP_ID), 1, 'Erste Aufgabe' FROM ZEITEN_PROJEKT");
    }
    // No remembered password: the window opens the sign-in form.
    TJEXClients& clients = *m_dm->Clients;
    clients.Settings.RegClient = QStringLiteral("Demo");
    clients.Settings.RegUser = QStringLiteral("demo");
    clients.Settings.RegPassword.clear();
    clients.Settings.RegAutoLogin = false;
    clients.WriteUserConfigRegistry();
    TdmImages images;
    dmImages = &images;
    auto window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    window->resize(1280, 800);
    // The settings forms are there as at start-up: the window reads their values.
    frmSettings = new TfrmSettings(m_ui->Dialog(), window.get());
    frmSettings->setClients(m_dm->Clients.get());
    frmUserSettings = new TfrmUserSettings(m_ui->Dialog(), window.get());
    frmUserSettings->setClients(m_dm->Clients.get());

    int storeOpenings = 0;
    int roundTrips = -1;
    bool clicked = false;
    QTimer signer;
    connect(&signer, &QTimer::timeout, this, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form)
            return;
        if (clicked) {
            form->reject();  // the sign-in failed: the test ends instead of waiting
            return;
        }
        form->edUserName->clear();
        QTest::keyClicks(form->edUserName, QStringLiteral("demo"));
        form->edPassWord->clear();
        QTest::keyClicks(form->edPassWord, QStringLiteral("demo"));
        form->cbSave->setChecked(save);
        m_relay->resetCounts();
        clicked = true;
        QTest::mouseClick(form->btnLogin, Qt::LeftButton);
    });
    // The window read the store when it was made; from its show on nothing
    // reaches the server before the click.
    const QStringList statements = SqlStatementLog::during([&] {
        signer.start(10);
        window->show();
        QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo"));
        QTest::qWait(50);
        roundTrips = m_relay->roundTrips();
    });
    const QString labelAfterSignIn = window->findChild<QLabel*>(QStringLiteral("lblTimeView"))->text();

    signer.stop();
    for (const QString& statement : statements)
        if (statement.startsWith(QLatin1String("CREATE TABLE IF NOT EXISTS REGISTRY")))
            ++storeOpenings;
    frmSettings = nullptr;
    frmUserSettings = nullptr;
    window->close();
    window.reset();
    dmImages = nullptr;

    QVERIFY(clicked);
    // The connection (TCP, log-in with character set and database) and one
    // statement each for the server checks, the account with its rights, the
    // grid layouts with the settings, the project list, the first project's
    // stamps and sums, and the user's running stamp. The tasks wait until a
    // task pane is shown.
    QVERIFY2(roundTrips <= 10, qPrintable(QStringLiteral("%1 round trips").arg(roundTrips)));
    // One write of the machine-local store per sign-in (each write commits to disk).
    QCOMPARE(storeOpenings, 1);
    if (timeView)
        QCOMPARE(labelAfterSignIn, QStringLiteral("Ansicht: Aufgabenzeiten"));
    TJEXSettings stored;
    TJEXLocalConfig::Read(stored, TJEXLocalConfig::Identity::Current(m_dm->Clients->AppName()),
                          TJEXLocalRegistry::DefaultFile());
    QCOMPARE(stored.RegClient, QStringLiteral("Demo"));
    QCOMPARE(stored.RegUser, QStringLiteral("demo"));
    QCOMPARE(stored.RegPassword, save ? QStringLiteral("demo") : QString());
}

QTEST_MAIN(TstSignInRoundTrips)
#include "tst_signinroundtrips.moc"
