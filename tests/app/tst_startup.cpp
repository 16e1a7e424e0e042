/*
 * Checks program start-up in two ways: in-process checks of the switch matcher, the start box and
 * the creation sequence, and runs of a copy of the real program as a child process whose stderr is
 * collected and searched for its German messages. Every child run gets the same temporary home
 * with its own runtime, data and config folders, so the local store written by one run is still
 * there for the next. initTestCase has to run first, because it makes those folders and copies the
 * program into a bin folder. That bin folder is where the tests remove or write the jex15.cfg
 * client list, which decides whether the program stops at an empty sign-in.
 */
#include "TestDatabase.h"
#include "app/StartupSwitches.h"
#include "app/TStartBox.h"
#include "app/TStartupSequence.h"
#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "platform/DbConnection.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Counts every Paint event since the filter was installed; it is never reset.
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Hands the event on with the base result (false), so the widget still paints and the
        // filter only counts.
        return QObject::eventFilter(watched, event);
    }
};

// Program start-up: switches, the start box, the creation order and the
// single-instance guard (the real program, run offscreen).
class TestStartup : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so all child runs share one home and the store files under
    // data/Orbeka carry over between tests.
    QTemporaryDir m_home;
    QString m_program;

    // Builds the child's environment: offscreen drawing and every home and XDG path inside m_home.
    // If autoConfirm is false, TEMPALO_AUTO_CONFIRM is removed, so a value inherited from the
    // caller cannot switch it on.
    QProcessEnvironment environment(bool autoConfirm) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        // Points at the run folder that initTestCase limited to its owner.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        if (autoConfirm)
            env.insert(QStringLiteral("TEMPALO_AUTO_CONFIRM"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("TEMPALO_AUTO_CONFIRM"));
        return env;
    }

    // Runs the program to its end; returns its exit code, stderr in *log.
    int runToEnd(const QStringList& args, QString* log)
    {
        QProcess p;
        p.setProcessEnvironment(environment(true));
        p.start(m_program, args);
        // After 60 s the child is killed and reaped, and -1 is returned; *log is then left as it
        // was.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        *log = QString::fromUtf8(p.readAllStandardError());
        // A crash also gives -1 even when exitCode() reads 0, so a caller that expects 0 can only
        // pass on a normal exit.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Starts the program and waits until its log shows the text (or it ended).
    void startUntilLogged(QProcess& p, const QStringList& args, bool autoConfirm, const QString& text, QString* log)
    {
        p.setProcessEnvironment(environment(autoConfirm));
        // Appends stderr as it arrives. The lambda keeps p and log by reference, so both must live
        // as long as the process; each caller holds them in its own scope.
        connect(&p, &QProcess::readyReadStandardError, this, [&p, log] { *log += QString::fromUtf8(p.readAllStandardError()); });
        p.start(m_program, args);
        QVERIFY(p.waitForStarted());
        // Stops waiting as soon as the text shows up or the program is no longer running, so a
        // crash does not use up the 30 s; the caller checks the state itself.
        QTRY_VERIFY2_WITH_TIMEOUT(log->contains(text) || p.state() != QProcess::Running, qPrintable(*log), 30000);
    }

    // Ends the program as the session does (SIGTERM): it closes its forms and
    // leaves through its normal end, so a sanitizer build checks that end too.
    static void stop(QProcess& p)
    {
        // On Unix this sends SIGTERM, which the program has to turn into its normal end.
        p.terminate();
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program did not end on SIGTERM");
        }
        // A child killed by a signal, or one that ends with a code other than 0, fails here.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    void writeClientList(const QByteArray& content)
    {
        // Same folder as the copied program, which is where the program looks for its client list;
        // Truncate replaces any earlier list.
        QFile f(QFileInfo(m_program).absolutePath() + QStringLiteral("/jex15.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Creates the runtime folder with owner-only rights, the form an XDG runtime folder is
        // expected to have.
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A program folder of its own, so no client list of a developer run is found.
        QDir(m_home.path()).mkpath(QStringLiteral("bin"));
        m_program = m_home.filePath(QStringLiteral("bin/tempalo"));
        // The copy must succeed; m_home is new for each test run, so the target does not exist
        // yet.
        QVERIFY(QFile::copy(QStringLiteral(TEMPALO_EXE), m_program));
    }

    void switches_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("matches");
        // Matching ignores case but must cover the whole argument: a value after '=' or a leading
        // dash gives no match.
        QTest::newRow("exact") << QStringList{"/opt/tempalo", "NOSPLASH"} << true;
        QTest::newRow("lower case") << QStringList{"/opt/tempalo", "nosplash"} << true;
        QTest::newRow("mixed case") << QStringList{"/opt/tempalo", "NoSplash"} << true;
        QTest::newRow("with value") << QStringList{"/opt/tempalo", "NOSPLASH=1"} << false;
        QTest::newRow("dash") << QStringList{"/opt/tempalo", "-nosplash"} << false;
        // The first element is checked too: a list holding only "nosplash" still matches.
        QTest::newRow("program path counts") << QStringList{"nosplash"} << true;
        QTest::newRow("none") << QStringList{"/opt/tempalo"} << false;
    }

    void switches()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, matches);
        QCOMPARE(HasStartupSwitch(arguments, QStringLiteral("NOSPLASH")), matches);
    }

    void startBox()
    {
        TStartBox box;
        // The start box has a fixed size of 436 by 300.
        QCOMPARE(box.size(), QSize(436, 300));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(box.windowTitle(), QStringLiteral("Programm-Information"));
        QVERIFY(!box.Modal);
        QVERIFY(box.Label1->text().endsWith(QDate::currentDate().toString(QStringLiteral("yyyy")) + QStringLiteral(" Orbeka Software")));
        QVERIFY(!box.lblVersion->text().isEmpty());
        box.setAppText(QStringLiteral("TEMPALO"));
        QCOMPARE(box.lblApp->text(), QStringLiteral("TEMPALO"));

        // Not modal: clicks and keys leave it shown.
        box.show();
        // Waits until the window is exposed, so the clicks and keys below reach a drawn window.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.Image1, Qt::LeftButton);
        QTest::keyClick(&box, Qt::Key_Space);
        QVERIFY(box.isVisible());
        // With Modal set, either a click on the image or any key press, here A, hides the box.
        box.Modal = true;
        QTest::mouseClick(box.Image1, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        box.show();
        QTest::keyClick(&box, Qt::Key_A);
        QVERIFY(!box.isVisible());
    }

    void progressStepsBeforeEachNumberedCreation()
    {
        TStartBox box;
        // The bar runs from 0 to the sequence's own maximum, so the step numbers below map
        // straight to bar values.
        box.PBar->setMaximum(TStartupSequence::ProgressMaximum);
        box.PBar->setValue(0);
        // Shown as main shows it: no event loop has run yet.
        box.show();
        // Installed after show() but before run(), so a count above zero in the first step means
        // the sequence itself let the bar paint before creating anything.
        PaintCounter paints;
        box.PBar->installEventFilter(&paints);
        QList<QPair<QString, int>> seen;
        int paintedBeforeFirstStep = 0;
        // The true argument says the box is shown; run with false below, the bar is left
        // untouched.
        TStartupSequence sequence(&box, true);
        sequence.add(1, QStringLiteral("TDM1"), [&] {
            seen << qMakePair(QStringLiteral("TDM1"), box.PBar->value());
            paintedBeforeFirstStep = paints.count;
        });
        sequence.add(TStartupSequence::NoProgress, QStringLiteral("TdmImages"),
                     [&] { seen << qMakePair(QStringLiteral("TdmImages"), box.PBar->value()); });
        sequence.add(14, QStringLiteral("TfrmUserSettings"),
                     [&] { seen << qMakePair(QStringLiteral("TfrmUserSettings"), box.PBar->value()); });
        sequence.run();
        // Each step sees its own number on the bar before it runs. NoProgress keeps the value of
        // the previous step, so TdmImages still reads 1 and TfrmUserSettings reads 14.
        QCOMPARE(seen, (QList<QPair<QString, int>>{{"TDM1", 1}, {"TdmImages", 1}, {"TfrmUserSettings", 14}}));
        QVERIFY2(paintedBeforeFirstStep > 0, "the start box was not drawn before the first creation step");

        // Without the start box shown, no progress is drawn.
        TStartBox hidden;
        hidden.PBar->setValue(0);
        // With false and an added step numbered 5, the bar stays at the 0 it was set to.
        TStartupSequence quiet(&hidden, false);
        quiet.add(5, QStringLiteral("TfrmTime"), [] {});
        quiet.run();
        QCOMPARE(hidden.PBar->value(), 0);
    }

    // The real main: the creation table in its order, and the program's name
    // set before the data module, so the local store keeps this program's rows
    // under "JEX-Tempalo".
    void mainCreatesInOrderUnderTheProgramName()
    {
        // Without a client list the program stops at its sign-in with "Keine Mandanten
        // vorhanden!", the point at which it is stopped here.
        QFile::remove(QFileInfo(m_program).absolutePath() + QStringLiteral("/jex15.cfg"));
        QProcess p;
        QProcessEnvironment env = environment(true);
        // Turns on the tempalo.startup debug category, which writes an "Erstelle <name>" line for
        // each creation step.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tempalo.startup.debug=true"));
        QString log;
        connect(&p, &QProcess::readyReadStandardError, this, [&p, &log] { log += QString::fromUtf8(p.readAllStandardError()); });
        p.setProcessEnvironment(env);
        // NOSPLASH and NOMUTEX: no start box and no single-instance guard.
        p.start(m_program, {QStringLiteral("NOSPLASH"), QStringLiteral("NOMUTEX")});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(log.contains(QStringLiteral("Keine Mandanten vorhanden!")) || p.state() != QProcess::Running,
                                  qPrintable(log), 30000);
        stop(p);
        QStringList created;
        // Takes the word after each "Erstelle" as a created name; static, so the pattern is built
        // once.
        static const QRegularExpression step(QStringLiteral("Erstelle (\\w+)"));
        for (auto it = step.globalMatch(log); it.hasNext();)
            created << it.next().captured(1);
        const QStringList table{"TDM1", "TdmImages", "TfrmProject", "TfrmAddress", "TfrmTime", "TfrmPrint",
                                "TfrmTeamviewer", "TfrmSettings", "TfrmUserSettings"};
        // Forms still to come join the table; those there keep this order.
        QStringList known;
        // Keeps only names from the table, in log order. For example, created = TDM1, TfrmExtra,
        // TdmImages, … still gives known equal to table.
        for (const QString& name : created)
            if (table.contains(name))
                known << name;
        QCOMPARE(known, table);
        // After the previous check the list cannot be empty; TDM1 must come before every creation,
        // including names not in the table.
        QCOMPARE(created.first(), QStringLiteral("TDM1"));

        const QString store = m_home.filePath(QStringLiteral("data/Orbeka/registry.jex"));
        QVERIFY2(QFile::exists(store), qPrintable(store));
        {
            // The handle lives in its own scope, so it is gone before the connection is removed.
            const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("store"), store);
            QCOMPARE(SqlQuery::scalar(db, QStringLiteral("SELECT COUNT(*) FROM REGISTRY WHERE REGKEY='APPLICATION' "
                                                         "AND NAME='JEX-Tempalo'"))
                         .toInt(),
                     1);
        }
        DbConnection::remove(QStringLiteral("store"));
    }

    void withoutClientListTheSignInSaysSo()
    {
        QFile::remove(QFileInfo(m_program).absolutePath() + QStringLiteral("/jex15.cfg"));
        QProcess p;
        QString log;
        // Auto-confirm is on, so the only wait left is the sign-in with no clients.
        startUntilLogged(p, {QStringLiteral("NOSPLASH")}, true, QStringLiteral("Keine Mandanten vorhanden!"), &log);
        QVERIFY2(log.contains(QStringLiteral("Keine Mandanten vorhanden!")), qPrintable(log));
        // The sign-in form stays open with an empty client list until closed.
        QCOMPARE(p.state(), QProcess::Running);
        stop(p);
    }

    void secondInstanceStopsWithMessage()
    {
        QFile::remove(QFileInfo(m_program).absolutePath() + QStringLiteral("/jex15.cfg"));
        // The first instance waits in its sign-in and holds the guard.
        QProcess first;
        QString firstLog;
        startUntilLogged(first, {QStringLiteral("nosplash")}, true, QStringLiteral("Keine Mandanten"), &firstLog);
        QCOMPARE(first.state(), QProcess::Running);

        QString log;
        // The second instance gets no arguments, so the guard applies: it must end on its own with
        // code 0 and show the message; a hang gives -1 and fails.
        QCOMPARE(runToEnd({}, &log), 0);
        QVERIFY2(log.contains(QStringLiteral("Es läuft bereits eine Instanz der JEX-Projektverwaltung")), qPrintable(log));

        // "nomutex" (any case) skips the guard: this one gets as far as the client list.
        QProcess third;
        QString thirdLog;
        startUntilLogged(third, {QStringLiteral("nomutex"), QStringLiteral("NOSPLASH")}, true,
                         QStringLiteral("Keine Mandanten vorhanden!"), &thirdLog);
        QVERIFY2(!thirdLog.contains(QStringLiteral("Es läuft bereits")), qPrintable(thirdLog));
        QVERIFY2(thirdLog.contains(QStringLiteral("Keine Mandanten vorhanden!")), qPrintable(thirdLog));
        stop(third);

        // The first instance must survive both the refused second instance and the unguarded
        // third.
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    // A local store that cannot be read: the program says so once, keeps the
    // file aside and goes on to the sign-in with a new store.
    void brokenLocalStoreStartsWithMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("other columns") << "columns";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("damaged table page") << "page";
        QTest::newRow("write version damaged") << "writeversion";
    }

    void brokenLocalStoreStartsWithMessage()
    {
        QFETCH(QString, kind);
        QFile::remove(QFileInfo(m_program).absolutePath() + QStringLiteral("/jex15.cfg"));
        const QString folder = m_home.filePath(QStringLiteral("data/Orbeka"));
        // Each row starts with no store and no set-aside copies, so exactly one copy can be
        // counted afterwards.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString store = folder + QStringLiteral("/registry.jex");
        if (kind == QLatin1String("garbage")) {
            QFile f(store);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes of one repeated byte, with no database header.
            f.write(QByteArray(4096, '\x5a'));
        } else if (kind == QLatin1String("columns")) {
            {
                const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("othercolumns"), store);
                // A readable SQLite file whose REGISTRY table has columns other than the ones the
                // program uses.
                SqlQuery::execute(db, QStringLiteral("CREATE TABLE REGISTRY (A TEXT, B TEXT)"));
            }
            DbConnection::remove(QStringLiteral("othercolumns"));
        } else if (kind == QLatin1String("folder")) {
            // A folder stands where the store file should be.
            QVERIFY(QDir().mkpath(store));
        } else {
            // A sound store, then damaged in place: the table's page, or the
            // header's write version (the file then refuses every write).
            { TJEXLocalRegistry(store).Write(QStringLiteral("K"), QStringLiteral("JEX-Tempalo"), QStringLiteral("v")); }
            QFile f(store);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray header = f.read(18);
            // In the SQLite header, bytes 16–17 hold the page size, big-endian; for example 0x10
            // 0x00 gives 4096.
            const qint64 pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));
            // Page one starts at offset 0, so pageSize is the start of page two; offset 18 is the
            // header's write-version byte.
            QVERIFY(f.seek(kind == QLatin1String("page") ? pageSize : 18));
            f.write(kind == QLatin1String("page") ? QByteArray(pageSize, '\x77') : QByteArray(1, '\x7f'));
        }

        QProcess p;
        QString log;
        startUntilLogged(p, {QStringLiteral("NOSPLASH")}, true, QStringLiteral("Keine Mandanten vorhanden!"), &log);
        QCOMPARE(p.state(), QProcess::Running);  // the start went on
        stop(p);
        // The damage message must appear exactly once, even though the store is opened more than
        // once during start-up.
        QCOMPARE(log.count(QStringLiteral("ist beschädigt")), 1);
        // libstdc++ prints "terminate called" when an exception escapes.
        QVERIFY2(!log.contains(QStringLiteral("terminate called")), qPrintable(log));
        const QStringList aside = QDir(folder).entryList({QStringLiteral("registry.jex.defekt-*")},
                                                         QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(aside.size(), 1);
        // The new store is a regular file, even where the broken one was a folder.
        QVERIFY(QFileInfo(store).isFile());
    }

    void clientListFromJexcfgConnects()
    {
        TestDatabase db = TestDatabase::create(QStringLiteral("startup"));
        QProcess tool;
        // The tool writes a client list for the test database to stdout.
        tool.start(QStringLiteral(JEXCFG_EXE),
                   {QStringLiteral("--name"), QStringLiteral("Demo"), QStringLiteral("--host"), db.host(),
                    QStringLiteral("--port"), QString::number(db.port()), QStringLiteral("--user"), db.user(),
                    QStringLiteral("--password"), db.password(), QStringLiteral("--database"), db.databaseName()});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QByteArray list = tool.readAllStandardOutput();
        QVERIFY(list.contains("M001_PASS_C=CBC7A2DBB2E6A6\r\n"));  // "tempalo", scrambled
        // The plain password must not end a line directly before an M001_DB key.
        QVERIFY(!list.contains("tempalo\r\nM001_DB"));
        writeClientList(list);

        // The list as the program reads it from its folder connects with all checks.
        TJEXClients clients;
        clients.SetConnection(QStringLiteral("tst_startup"));
        // Reads the file from the program folder, where the program itself would read it.
        QVERIFY(clients.ReadClients(QStringLiteral("jex15.cfg"), QFileInfo(m_program).absolutePath()));
        QCOMPARE(clients.ClientNames(), QStringList{QStringLiteral("Demo")});
        // The password read back equals the database's, so reading reverses the scrambled form.
        QCOMPARE(clients.Clients().at(0).sPassword, db.password());
        QCOMPARE(clients.Clients().at(0).sDBProvider, QStringLiteral("MySQL"));
        QVERIFY(clients.SetConnect(QStringLiteral("Demo")));
        QVERIFY2(clients.Connect(), qPrintable(clients.LastError()));
        QCOMPARE(clients.Settings.DBVersion, QStringLiteral("1.43"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
