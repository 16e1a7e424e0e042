#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"

#include "data/TDM1.h"
#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/frame/TfrmProject.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <csignal>

// Deleting a project while another workstation starts a stamp on it: the
// stamp begun after the delete read the running stamps again is not deleted
// with the project (the delete holds the project's stamps until it commits,
// the start waits for it).
class TstProjectDelete : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stampStartedDuringTheDeleteIsKept_data();
    void stampStartedDuringTheDeleteIsKept();

private:
    std::unique_ptr<TfrmProject> m_window;
    int m_project = 0;
};

namespace {

// Another workstation, on a thread of its own while the window's delete runs:
// it holds the project's task so that the delete waits after reading the
// running stamps again, starts a stamp through the stamp starter program
// while the delete waits, and lets the task go once the start is through or
// waits itself.
class OtherWorkstation {
public:
    OtherWorkstation(const TestDatabase& db, int project, qint64 windowSession)
        : m_db(db), m_project(project), m_windowSession(windowSession)
    {
    }

    ~OtherWorkstation()
    {
        if (m_thread)
            m_thread->wait();
    }

    void start()
    {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }
    bool holdsTheTask() const { return m_holding; }
    bool finished() const { return m_thread && m_thread->isFinished(); }
    int stampId() const { return m_stampId; }
    QString problem() const { return m_problem; }

private:
    void run()
    {
        const QString name = QStringLiteral("projectdelete_other");
        {
            QSqlDatabase other = m_db.connect(name);
            SqlQuery::execute(other, QStringLiteral("START TRANSACTION"));
            SqlQuery::execute(other, QStringLiteral("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE ZP_ID=:P FOR UPDATE"),
                              {{QStringLiteral("P"), m_project}});
            m_holding = true;
            startStampWhileTheDeleteWaits(other);
            SqlQuery::execute(other, QStringLiteral("COMMIT"));
            m_holding = false;
            takeTheStartedStamp();
        }
        DbConnection::remove(name);
    }

    // The server reads its list of transactions anew only when it was not
    // asked for 0.1 s: asked more often, it keeps telling the same.
    static constexpr int PollMs = 150;

    // Sessions waiting for a row lock; the window's own or the others.
    int waiting(const QSqlDatabase& other, bool window)
    {
        return SqlQuery::scalar(other,
                                QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                               "trx_state='LOCK WAIT' AND (trx_mysql_thread_id=:W) = :OWN"),
                                {{QStringLiteral("W"), m_windowSession}, {QStringLiteral("OWN"), window ? 1 : 0}})
            .toInt();
    }

    void startStampWhileTheDeleteWaits(const QSqlDatabase& other)
    {
        const QDeadlineTimer deadline(30000);
        while (waiting(other, true) == 0 && !deadline.hasExpired())
            QThread::msleep(PollMs);
        if (deadline.hasExpired()) {
            m_problem = QStringLiteral("the delete never waited for the task");
            return;
        }
        m_starter = std::make_unique<QProcess>();
        m_starter->start(QStringLiteral(TIME_STAMP_STARTER),
                         {QStringLiteral("projectdelete"), QString::number(m_project)});
        if (!m_starter->waitForStarted(10000)) {
            m_problem = m_starter->errorString();
            return;
        }
        // Through (it says so) or waiting for the delete.
        while (!m_output.contains('\n') && waiting(other, false) == 0 && !deadline.hasExpired()) {
            m_starter->waitForReadyRead(PollMs);
            m_output += m_starter->readAllStandardOutput();
        }
        if (deadline.hasExpired())
            m_problem = QStringLiteral("the stamp start neither ended nor waited");
    }

    void takeTheStartedStamp()
    {
        if (!m_starter)
            return;
        while (!m_output.contains('\n') && m_starter->waitForReadyRead(30000))
            m_output += m_starter->readAllStandardOutput();
        if (m_output.startsWith("STARTED "))
            m_stampId = m_output.mid(8).trimmed().toInt();
        else if (m_problem.isEmpty())
            m_problem = QStringLiteral("starter: ") + QString::fromUtf8(m_output + m_starter->readAllStandardError());
        ::kill(pid_t(m_starter->processId()), SIGKILL);
        m_starter->waitForFinished(10000);
        m_starter.reset();
    }

    const TestDatabase& m_db;
    const int m_project;
    const qint64 m_windowSession;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QProcess> m_starter;
    QByteArray m_output;
    std::atomic<bool> m_holding = false;
    std::atomic<int> m_stampId = 0;
    QString m_problem;
};

}  // namespace

void TstProjectDelete::initTestCase()
{
    QVERIFY(setUpDemoClient(QStringLiteral("projectdelete")));
}

void TstProjectDelete::init()
{
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_MITARBEITER", "ZEITEN_PROJEKT"});
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER) VALUES (1, 0, 'Bestand', '000042')");
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:ID, 1)", {{"ID", m_project}});
    exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, POS_ID, VORGANG_ID, GESCHAETZT_ZEIT, FORTSCHRITT, PRIORITAET, "
         "STATUS, ERLEDIGT, DEL_FLAG) VALUES (:ID, 1, 5, 9, 0, 0, 1, 20, 0, 0)",
         {{"ID", m_project}});
    QVERIFY(openDataModule());
    rememberSignIn(*m_dm->Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    m_window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    m_window->show();
    QTRY_VERIFY(win::gridRows(m_window.get(), "grdProjects") > 0);
    m_script.clear();
}

void TstProjectDelete::cleanup()
{
    m_window.reset();
    closeDataModule();
}

void TstProjectDelete::stampStartedDuringTheDeleteIsKept_data()
{
    QTest::addColumn<bool>("soft");
    QTest::newRow("marked deleted") << true;
    QTest::newRow("removed") << false;
}

void TstProjectDelete::stampStartedDuringTheDeleteIsKept()
{
    QFETCH(bool, soft);
    m_dm->Clients->GlobalSettings().edit().deleteProject = soft;
    QVERIFY(win::openProject(m_window.get(), m_project));
    const qint64 windowSession =
        SqlQuery::scalar(m_dm->Connection(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    OtherWorkstation other(m_db, m_project, windowSession);
    other.start();
    QTRY_VERIFY(other.holdsTheTask() || other.finished());

    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDelete"));
    QTRY_VERIFY_WITH_TIMEOUT(other.finished(), 60000);
    QVERIFY2(other.problem().isEmpty(), qPrintable(other.problem()));

    const QVariantMap key{{"ID", m_project}};
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID AND DEL_FLAG=0", key).toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID AND DEL_FLAG=0", key).toInt(), 0);
    QVERIFY(other.stampId() > 0);
    // The stamp begun meanwhile runs on, neither removed nor marked deleted.
    QCOMPARE(scalar("SELECT CONCAT(DEL_FLAG, '/', ENDE IS NULL) FROM ZEITEN_STEMPEL WHERE ZS_ID=:S",
                    {{"S", other.stampId()}})
                 .toString(),
             QStringLiteral("0/1"));
}

QTEST_MAIN(TstProjectDelete)
#include "tst_projectdelete.moc"
