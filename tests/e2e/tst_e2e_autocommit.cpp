#include "CuttingRelay.h"
#include "MainWindowTest.h"
#include "TestServer.h"

#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// The program on a server whose sessions start without autocommit (by its
// default or by its init_connect, as some ERP installations are set up): a
// name saved through the project page is stored for every other session at
// once and stays when the program ends, and what others store shows in the
// program. And a session lost right after an edit's UPDATE: the change is
// stored, and the user is told so instead of being offered to go on without it.
class TstE2EAutocommit : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void savedNameIsStoredForEveryone_data();
    void savedNameIsStoredForEveryone();
    void sessionLostAfterTheUpdateTellsWhatIsStored();

private:
    static constexpr const char* Documentation = "Interne Dokumentation";
    // The client list beside the program: an ordinary account (init_connect
    // passes over the server's administrators), through another port if given.
    void writeClientList(int port = 0);
    void setServer(bool autocommit, const QString& initConnect);
    QString storedName(int id = 3)
    {
        return scalar(QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID"), {{"ID", id}}).toString();
    }

    std::unique_ptr<TestServer> m_server;
};

void TstE2EAutocommit::initTestCase()
{
    m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--init-connect=SET autocommit=0")});
    setUpDemoDatabase(QStringLiteral("e2eautocommit"), m_server->dir());
    m_db.runSql(QStringLiteral("CREATE USER 'clerk'@'127.0.0.1' IDENTIFIED BY 'clerk';"
                               "GRANT ALL ON `%1`.* TO 'clerk'@'127.0.0.1';")
                    .arg(m_db.databaseName()));
}

void TstE2EAutocommit::cleanup()
{
    endProgram();
    setServer(true, QString());
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME=:N WHERE ZP_ID=3"), {{"N", QString::fromUtf8(Documentation)}});
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME='Serverumstellung Müller' WHERE ZP_ID=1"));
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2EAutocommit::cleanupTestCase()
{
    m_other.close();
    m_server.reset();
}

void TstE2EAutocommit::writeClientList(int port)
{
    QFile list(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("jex15.cfg")));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(QStringLiteral("[MANDANTEN]\r\nM001=Demo\r\nM001_SERVER=%1\r\nM001_USER=clerk\r\nM001_PASS_C=%2\r\n"
                              "M001_DB=%3\r\nM001_PORT=%4\r\n")
                   .arg(m_db.host(), TJEXClients::EncodeString(QStringLiteral("clerk")), m_db.databaseName())
                   .arg(port > 0 ? port : m_db.port())
                   .toLatin1());
}

// The server's defaults for sessions that start from now on.
void TstE2EAutocommit::setServer(bool autocommit, const QString& initConnect)
{
    exec(QStringLiteral("SET GLOBAL autocommit = %1").arg(autocommit ? 1 : 0));
    exec(QStringLiteral("SET GLOBAL init_connect = :I"), {{"I", initConnect}});
}


void TstE2EAutocommit::savedNameIsStoredForEveryone_data()
{
    QTest::addColumn<bool>("serverAutocommit");
    QTest::addColumn<QString>("initConnect");
    QTest::newRow("init_connect switches it off") << true << QStringLiteral("SET autocommit=0");
    QTest::newRow("off by the server's default") << false << QString();
}

void TstE2EAutocommit::savedNameIsStoredForEveryone()
{
    QFETCH(bool, serverAutocommit);
    QFETCH(QString, initConnect);
    setServer(serverAutocommit, initConnect);
    writeClientList();
    startProgram();
    E2E_CHECK();
    openListedProject(QString::fromUtf8(Documentation));
    E2E_CHECK();
    const QString renamed = QStringLiteral("Interne Dokumentation, überarbeitet");
    type(widget(QStringLiteral("edDescription")), renamed);
    click(widget(QStringLiteral("btnSave")));
    E2E_CHECK();
    QTRY_VERIFY(!widget(QStringLiteral("btnSave"))->isEnabled());
    QCOMPARE(storedName(), renamed);

    // What another session stores shows at the next read of the list.
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME='Serverumstellung Müller, Teil 2' WHERE ZP_ID=1"));
    pressKey(widget(QStringLiteral("edDescription")), Qt::Key_F5);
    auto* list = mainWindow()->findChild<QTableView*>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), QStringLiteral("Serverumstellung Müller, Teil 2")) >= 0);

    endProgram();
    QCOMPARE(storedName(), renamed);
    QCOMPARE(m_script.count(), 0);
}

// The network goes between the edit's UPDATE and the lock's release, at the
// user switch after "Ja": the name is stored, the lock went with the session,
// and the message says so; the switch goes on to the sign-in.
void TstE2EAutocommit::sessionLostAfterTheUpdateTellsWhatIsStored()
{
    CuttingRelay relay(m_db.port());
    writeClientList(relay.port());
    startProgram();
    E2E_CHECK();
    openListedProject(QString::fromUtf8(Documentation));
    E2E_CHECK();
    type(widget(QStringLiteral("edDescription")), QStringLiteral("Interne Doku neu"));
    QTRY_COMPARE(scalar(QStringLiteral("SELECT IS_FREE_LOCK(CONCAT(DATABASE(), '_MOD_12010_RECID_3'))")).toInt(), 0);

    relay.cutAt("UPDATE `ZEITEN_PROJEKT`", "RELEASE_LOCK");
    m_script.answer(int(TGUXButtonId::Yes));
    whenModal(QStringLiteral("frmLogin"), [this](QWidget* form) {
        type(widget(QStringLiteral("edUserName"), form), QStringLiteral("demo"));
        type(widget(QStringLiteral("edPassWord"), form), QStringLiteral("demo"));
        click(widget(QStringLiteral("btnLogin"), form));
    });
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel"));
    E2E_CHECK();
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY(relay.hasCut());
    QCOMPARE(m_script.contents(),
             (QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?"),
                          QStringLiteral("Die Änderungen sind gespeichert. Danach ist die Verbindung zur Datenbank "
                                         "unterbrochen; die Sperre des Projekts ist mit ihr aufgehoben.")}));
    QCOMPARE(storedName(), QStringLiteral("Interne Doku neu"));
    QTRY_COMPARE(scalar(QStringLiteral("SELECT IS_FREE_LOCK(CONCAT(DATABASE(), '_MOD_12010_RECID_3'))")).toInt(), 1);
    QTRY_COMPARE(widget<QLabel>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Dora Demo"));
}

QTEST_MAIN(TstE2EAutocommit)
#include "tst_e2e_autocommit.moc"
