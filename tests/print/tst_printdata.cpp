// What the print dialog reads and writes in the database: the rows of each
// report kind, the stored layouts and the per-user print settings, the PDF
// file and the print job; headless, with scripted dialogs.
#include "TestDatabase.h"

#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "print/PrintSpooler.h"
#include "print/PrintUserSettings.h"
#include "print/ReportDataSet.h"
#include "print/ReportDefaultLayouts.h"
#include "print/ReportKinds.h"
#include "print/ReportLayoutStore.h"
#include "print/TfrmPrintController.h"
#include "print/engine/ReportLayoutCodec.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Project, task and stamp ids of the fixture; P3 is a soft-deleted public project.
enum : int { P1 = 9101, P2 = 9102, P3 = 9103, P4 = 9104 };
enum : int { T1 = 9201, T2 = 9202, T3 = 9203 };
// S2 to S7 count on from S1, giving 9302 to 9307 as in the fixture rows.
enum : int { S1 = 9301, S2, S3, S4, S5, S6, S7 };

// Keeps each job instead of printing it and reports success; initTestCase installs it so the
// controller's print reaches it.
class RecordingSpooler : public PrintSpooler {
public:
    bool print(const Job& job, QString*) override
    {
        jobs.append(job);
        // pages receives the size in bytes of the job's file, which the print test uses to see
        // that a real file arrived.
        pages.append(QFileInfo(job.file).size());
        return true;
    }
    QStringList trays(const QString& printer) override
    {
        // Only "Laser" offers trays beyond "Default", so a stored tray can be dropped when the
        // chosen printer lacks it.
        return printer == "Laser" ? QStringList{"Default", "Schacht 1", "Schacht 2"} : QStringList{"Default"};
    }
    QList<Job> jobs;
    QList<qint64> pages;
};

// Walks every row of one pipeline and collects one field; it calls the ReportMemoryData moveTo
// explicitly, while the detail test uses ReportDataSet's own moveTo to move master rows.
QList<int> ids(ReportDataSet& data, const QString& pipeline, const QString& field)
{
    QList<int> result;
    for (int row = 0; row < data.rowCount(pipeline); ++row) {
        data.ReportMemoryData::moveTo(pipeline, row);
        result.append(data.value(pipeline, field).toInt());
    }
    return result;
}

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 30 s; if the program cannot start, the output is empty and the text checks fail.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Lets QFETCH carry these types through the data tables.
Q_DECLARE_METATYPE(ReportRequest)
Q_DECLARE_METATYPE(ReportLayout)

class TestPrintData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsPerKind_data();
    void rowsPerKind();
    void detailsFollowTheirMasterRow();
    void calculatedFields();
    void projectShowsItsDocument_data();
    void projectShowsItsDocument();

    void layoutListOrderAndTypeFilter();
    void saveInsertsAndUpdatesByName();
    void saveRefusesWhatLoadingRefuses_data();
    void saveRefusesWhatLoadingRefuses();
    void foreignLayoutIsNeverOverwrittenAndPrintsTheDefault();
    void defaultLayoutsReadAndShowTheirKind();
    void userSettingsText_data();
    void userSettingsText();
    void userSettingsFollowTheKind();
    void vanishedPrinterAndTray();
    void singleStampKeepsNoUserSettings();
    void rightPerKind();
    void printHandsTheJobToTheSpooler();
    void emptyMainDataSaysSo();

    void pdfFolderMissing();
    void pdfExistingFile_data();
    void pdfExistingFile();
    void pdfLockedFile();
    void pdfNameTitleAuthorAndText();
    void pdfThatCannotBeWrittenIsNoSuccess();
    void demoLayoutsAreReadable();

private:
    // Builds a started controller that refuses only module 12030 and offers the printers "Laser"
    // and "Tinte".
    std::unique_ptr<TfrmPrintController> controller(const ReportRequest& request);
    void insertFixture();
    QString blob(JEXTimePrintType kind, const QString& name);

    TestDatabase m_db;
    QSqlDatabase m_conn;
    std::unique_ptr<TJEXClients> m_clients;
    TGUXDialog m_dialog;
    TGUXScriptedPresenter m_script;
    // Created with m_script for the whole run; the tests read the dialog texts and set the answers
    // through m_script.
    std::unique_ptr<TGUXPresenterGuard> m_guard;
    RecordingSpooler m_spooler;
    QTemporaryDir m_dir;
};

void TestPrintData::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("printdata"));
    m_conn = m_db.connect(QStringLiteral("printdata"));
    m_clients = std::make_unique<TJEXClients>();
    m_clients->SetConnection(QStringLiteral("printdata"));
    m_clients->Settings.ActiveUser = QStringLiteral("demo");
    // This user name is what the PDF test expects as the author; user id 1 owns P1 and P4.
    m_clients->Settings.ActiveUserName = QStringLiteral("Dora Demo");
    m_clients->Settings.ActiveUserId = 1;
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    // Installed once, so every print in every test reaches m_spooler.
    PrintSpooler::setInstance(&m_spooler);
    // The fixture is inserted once; a test that changes fixture rows restores them itself.
    insertFixture();
}

void TestPrintData::init()
{
    // cleanup deletes every MAIN% key again, so each test starts with exactly this export folder,
    // which the settings and PDF tests expect.
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR) VALUES ('MAIN\\\\PFADE', 'EXPORT_DIR', :D)",
                      {{"D", m_dir.path()}});
}

void TestPrintData::cleanup()
{
    // USERSETTINGS% covers the print settings that controllers store on close.
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY LIKE 'MAIN%' OR MAINKEY LIKE 'USERSETTINGS%'");
    m_script.clear();
    m_spooler.jobs.clear();
}

void TestPrintData::insertFixture()
{
    // P1 is public and owned by user 1, P2 private to user 2, P3 public but deleted, and P4
    // private to user 1; the number 'P/12:3' feeds the file name test.
    SqlQuery::execute(m_conn,
                      "INSERT INTO ZEITEN_PROJEKT (ZP_ID, MA_ID, PRIVAT, DEL_FLAG, NAME, PROJEKTNUMMER, INFO_1) VALUES "
                      "(9101, 1, 0, 0, 'Umzug', 'P/12:3', 'Info eins'), (9102, 2, 1, 0, 'Privat anderer', 'P2', NULL), "
                      "(9103, 2, 0, 1, 'Gelöscht', 'P3', NULL), (9104, 1, 1, 0, 'Privat eigener', 'P4', NULL)");
    // T3 is deleted, so only T1 and T2 count as live; T1's status gives the text checked in
    // calculatedFields.
    SqlQuery::execute(m_conn,
                      "INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, STATUS, DEL_FLAG, BETREFF) VALUES "
                      "(9201, 9101, 40, 0, 'Kabel'), (9202, 9101, 60, 0, 'Server'), (9203, 9101, 0, 1, 'weg')");
    // S2 has no end and is still running, S3 is billed, S5 is deleted, S3 to S5 have no task (-1),
    // S7 belongs to the deleted P3, and S1 lasts 61 minutes 30 seconds.
    SqlQuery::execute(m_conn,
                      "INSERT INTO ZEITEN_STEMPEL (ZS_ID, ZP_ID, ZA_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, "
                      "KOMMENTAR, ERSTELLT) VALUES "
                      "(9301, 9101, 9201, 'A', '2026-03-01 10:00:00', '2026-03-01 11:01:30', 0, 0, 'Stempel eins', NOW()),"
                      "(9302, 9101, 9201, 'A', '2026-03-02 08:00:00', NULL, 0, 0, 'läuft', NOW()),"
                      "(9303, 9101, -1, 'P', '2026-03-03 08:00:00', '2026-03-03 09:00:00', 1, 0, 'abgerechnet', NOW()),"
                      "(9304, 9101, -1, 'P', '2026-03-04 08:00:00', '2026-03-04 08:30:00', 0, 0, 'offen', NOW()),"
                      "(9305, 9101, -1, 'P', '2026-03-05 08:00:00', '2026-03-05 08:30:00', 0, 1, 'gelöscht', NOW()),"
                      "(9306, 9101, 9202, 'A', '2026-03-06 08:00:00', '2026-03-06 08:10:00', 0, 0, 'Server', NOW()),"
                      "(9307, 9103, -1, 'P', '2026-03-07 08:00:00', '2026-03-07 08:10:00', 0, 0, 'alt', NOW())");
}

std::unique_ptr<TfrmPrintController> TestPrintData::controller(const ReportRequest& request)
{
    auto c = std::make_unique<TfrmPrintController>(*m_clients, m_dialog);
    c->setRightCheck([](int module) { return module != 12030; });
    c->setPrinterNames({"Laser", "Tinte"});
    c->start(request);
    return c;
}

QString TestPrintData::blob(JEXTimePrintType kind, const QString& name)
{
    // Reads the raw stored text, so a test can see that a row was left untouched.
    return SqlQuery::scalar(m_conn, "SELECT VAL_BLOB FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N",
                            {{"K", ReportKinds::layoutKey(kind)}, {"N", name}})
        .toString();
}

// ---- data per kind --------------------------------------------------------------

void TestPrintData::rowsPerKind_data()
{
    QTest::addColumn<ReportRequest>("request");
    QTest::addColumn<QString>("pipeline");
    QTest::addColumn<QString>("idField");
    QTest::addColumn<QList<int>>("expected");

    // A request with only its kind set; each row below adds the ids it needs.
    auto req = [](JEXTimePrintType kind) {
        ReportRequest r;
        r.kind = kind;
        return r;
    };
    ReportRequest todoList = req(tpTodoList);
    todoList.projectId = P1;
    // T3 is deleted, so only T1 and T2 come back.
    QTest::newRow("task list: live tasks") << todoList << "Aufgaben" << "ZA_ID" << QList<int>{T1, T2};
    QTest::newRow("task list: project") << todoList << "Projekt" << "ZP_ID" << QList<int>{P1};

    ReportRequest projects = req(tpProjectList);
    projects.userId = 1;
    // P2 is another user's private project and P3 is deleted, so only P1 and P4 remain.
    QTest::newRow("project list: own and public, no deleted public one")
        << projects << "Projekt" << "ZP_ID" << QList<int>{P1, P4};
    projects.userId = 2;
    // For user 2, P1 is public and P2 is their own, while P4 is private to user 1.
    QTest::newRow("project list of another user") << projects << "Projekt" << "ZP_ID" << QList<int>{P1, P2};

    ReportRequest times = req(tpTimeList);
    times.projectId = P1;
    // All of P1's stamps except the deleted S5.
    QTest::newRow("time list, all") << times << "Zeitstempel" << "ZS_ID" << QList<int>{S1, S2, S3, S4, S6};
    times.filter = 2;
    // Filter 2 keeps the stamps without a task: S3 and S4, since S5 is deleted.
    QTest::newRow("time list, project's own") << times << "Zeitstempel" << "ZS_ID" << QList<int>{S3, S4};
    times.hideBilled = true;
    // S3 is billed, so only S4 is left.
    QTest::newRow("time list, own, billed hidden") << times << "Zeitstempel" << "ZS_ID" << QList<int>{S4};
    times.hideBilled = false;
    times.filter = 3;
    times.todoId = 0;
    // With no task given, filter 3 falls back to the first task, T1, and its stamps S1 and S2.
    QTest::newRow("time list, filter 3 without task: first task's")
        << times << "Zeitstempel" << "ZS_ID" << QList<int>{S1, S2};
    times.todoId = T2;
    QTest::newRow("time list, one task") << times << "Zeitstempel" << "ZS_ID" << QList<int>{S6};
    QTest::newRow("time list, one task's task row") << times << "Aufgaben" << "ZA_ID" << QList<int>{T2};

    ReportRequest stamp = req(tpTime);
    stamp.stampId = S7;
    // The stamp prints, but its deleted project gives no project row.
    QTest::newRow("stamp of a deleted project: no project") << stamp << "Projekt" << "ZP_ID" << QList<int>{};
    QTest::newRow("stamp of a deleted project: the stamp") << stamp << "Zeitstempel" << "ZS_ID" << QList<int>{S7};
    stamp.stampId = S1;
    QTest::newRow("stamp: its task") << stamp << "Aufgaben" << "ZA_ID" << QList<int>{T1};
    QTest::newRow("stamp: its project") << stamp << "Projekt" << "ZP_ID" << QList<int>{P1};

    ReportRequest todo = req(tpTodo);
    todo.todoId = T1;
    QTest::newRow("task: its project") << todo << "Projekt" << "ZP_ID" << QList<int>{P1};
    QTest::newRow("task: its stamps") << todo << "Zeitstempel" << "ZS_ID" << QList<int>{S1, S2};

    ReportRequest project = req(tpProject);
    project.projectId = P1;
    // This pipeline holds only the stamps without a task, while "Zeitstempel" holds all live
    // stamps.
    QTest::newRow("project: project stamps") << project << "Tempalostempel" << "ZS_ID" << QList<int>{S3, S4};
    QTest::newRow("project: all stamps") << project << "Zeitstempel" << "ZS_ID" << QList<int>{S1, S2, S3, S4, S6};
}

void TestPrintData::rowsPerKind()
{
    QFETCH(ReportRequest, request);
    QFETCH(QString, pipeline);
    QFETCH(QString, idField);
    QFETCH(QList<int>, expected);
    // A fresh data set for each row, so no cursor position carries over.
    ReportDataSet data(m_conn);
    data.open(request);
    QCOMPARE(ids(data, pipeline, idField), expected);
}

void TestPrintData::detailsFollowTheirMasterRow()
{
    ReportRequest request = ReportRequest::forProject(tpTodoList, P1);
    ReportDataSet todoList(m_conn);
    todoList.open(request);
    QCOMPARE(ids(todoList, "Zeitstempel", "ZS_ID"), (QList<int>{S1, S2}));  // of the first task
    // Moving the master to T2 makes the detail pipeline show only T2's stamp.
    todoList.moveTo("Aufgaben", 1);
    QCOMPARE(ids(todoList, "Zeitstempel", "ZS_ID"), QList<int>{S6});

    request.kind = tpProject;
    ReportDataSet project(m_conn);
    project.open(request);
    // In the project report the task stamps follow "Aufgaben" through their own pipeline.
    project.moveTo("Aufgaben", 1);
    QCOMPARE(ids(project, "Aufgabenzeitstempel", "ZS_ID"), QList<int>{S6});

    request.kind = tpProjectList;
    request.userId = 1;
    ReportDataSet list(m_conn);
    list.open(request);
    QCOMPARE(ids(list, "Aufgaben", "ZA_ID"), (QList<int>{T1, T2}));
    list.moveTo("Projekt", 1);  // P4 has no tasks
    QCOMPARE(ids(list, "Aufgaben", "ZA_ID"), QList<int>{});
}

void TestPrintData::calculatedFields()
{
    ReportRequest request = ReportRequest::forProject(tpTodoList, P1);
    ReportDataSet data(m_conn);
    data.open(request);
    QCOMPARE(data.value("Aufgaben", "AUFGABENSTATUS").toString(), QStringLiteral("Warte auf Rückantwort"));
    // The 30 leftover seconds are cut off, and ZEIT_STD shows the same minutes as hours:minutes.
    QCOMPARE(data.value("Zeitstempel", "ZEIT_MIN").toInt(), 61);  // 10:00:00-11:01:30
    QCOMPARE(data.value("Zeitstempel", "ZEIT_STD").toString(), "01:01");
    data.ReportMemoryData::moveTo("Zeitstempel", 1);  // running
    // A stamp without an end counts as 0 minutes.
    QCOMPARE(data.value("Zeitstempel", "ZEIT_MIN").toInt(), 0);
    QCOMPARE(data.value("Zeitstempel", "ZEIT_STD").toString(), "00:00");
    // A status without a text gives an empty string, not a fallback.
    QCOMPARE(ReportDataSet::todoStatusText(45), QString());
    bool offered = false;
    // The project pipeline offers INFO_1 under the display name "INFO (1)".
    for (const ReportField& f : data.fields("Projekt")) offered |= f.name == "INFO_1" && f.displayName == "INFO (1)";
    QVERIFY(offered);
}

void TestPrintData::projectShowsItsDocument_data()
{
    QTest::addColumn<int>("linkedKind");  // the kind copied into the project when it was linked
    QTest::addColumn<int>("documentKind");  // the kind the document has now
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("kindText");
    QTest::newRow("open order") << 18 << 18 << "AU-777" << "Auftrag";
    QTest::newRow("open invoice") << 13 << 13 << "RE-777" << "Rechnung";
    // Once the document's current kind differs from the one copied into the project, the number
    // still prints but the kind text is empty.
    QTest::newRow("invoice closed since linking") << 13 << 3 << "RE-777" << "";
    QTest::newRow("order closed since linking") << 18 << 8 << "AU-777" << "";
}

// The project report prints the number of the linked document also after
// the ERP closed that document.
void TestPrintData::projectShowsItsDocument()
{
    QFETCH(int, linkedKind);
    QFETCH(int, documentKind);
    QFETCH(QString, number);
    QFETCH(QString, kindText);
    // A journal id that no fixture row uses.
    SqlQuery::execute(m_conn, "INSERT INTO JOURNAL (REC_ID, QUELLE, VRENUM) VALUES (9701, :Q, :N)",
                      {{"Q", documentKind}, {"N", number}});
    SqlQuery::execute(m_conn, "UPDATE ZEITEN_PROJEKT SET VORGANG_ID=9701, QUELLE=:Q WHERE ZP_ID=9101",
                      {{"Q", linkedKind}});
    ReportDataSet data(m_conn);
    data.open(ReportRequest::forProject(tpProject, P1));
    // Both values are read before the fixture is restored, and compared only afterwards: a failing
    // QCOMPARE returns at once and would skip the restore.
    const QString vrenum = data.value("Projekt", "VRENUM").toString();
    const QString kind = data.value("Projekt", "BELEGART").toString();
    SqlQuery::execute(m_conn, "UPDATE ZEITEN_PROJEKT SET VORGANG_ID=-1, QUELLE=0 WHERE ZP_ID=9101");
    SqlQuery::execute(m_conn, "DELETE FROM JOURNAL WHERE REC_ID=9701");
    QCOMPARE(vrenum, number);
    QCOMPARE(kind, kindText);
}

// ---- layouts ----------------------------------------------------------------------

void TestPrintData::layoutListOrderAndTypeFilter()
{
    const QString key = ReportKinds::layoutKey(tpTodoList);
    SqlQuery::execute(m_conn,
                      "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BLOB, VAL_TYP) VALUES "
                      "(:K, 'Zweites', '', 8), (:K, 'Wert', 'x', 1), (:K, 'Erstes', '', 8), (:K, 'Alt', '', 3)",
                      {{"K", key}});
    ReportLayoutStore store(*m_clients);
    // Names come back in insertion order, not sorted, and the row of type 1 is left out.
    QCOMPARE(store.names(tpTodoList), (QStringList{"Zweites", "Erstes", "Alt"}));
    // Layouts are kept per kind, so another kind lists none.
    QCOMPARE(store.names(tpProjectList), QStringList{});
}

void TestPrintData::saveInsertsAndUpdatesByName()
{
    ReportLayoutStore store(*m_clients);
    ReportLayout layout = ReportDefaultLayouts::forKind(tpTimeList);
    layout.title = "Erste Fassung";
    QCOMPARE(store.save(tpTimeList, "Meine Liste", layout), ReportLayoutStore::SaveResult::Saved);
    layout.title = "Zweite Fassung";
    // Saving under an existing name updates that row, so only one row exists afterwards.
    QCOMPARE(store.save(tpTimeList, "Meine Liste", layout), ReportLayoutStore::SaveResult::Saved);
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM REGISTRY WHERE NAME='Meine Liste'").toInt(), 1);
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT VAL_TYP FROM REGISTRY WHERE NAME='Meine Liste'").toInt(), 8);
    QCOMPARE(store.load(tpTimeList, "Meine Liste").layout.title, QStringLiteral("Zweite Fassung"));
    // A name of 101 characters is refused, and so is a name of only blanks.
    QCOMPARE(store.save(tpTimeList, QString(101, 'x'), layout), ReportLayoutStore::SaveResult::InvalidName);
    QCOMPARE(store.save(tpTimeList, "  ", layout), ReportLayoutStore::SaveResult::InvalidName);
}

// A layout that loading would refuse is never stored: the user hears the
// same reason that loading it would give, and no row is written.
void TestPrintData::saveRefusesWhatLoadingRefuses_data()
{
    QTest::addColumn<ReportLayout>("layout");
    ReportLayout longTitle = ReportDefaultLayouts::forKind(tpTimeList);
    // One character over the codec's limit.
    longTitle.title = QString(ReportLayoutCodec::kMaxTitle + 1, QLatin1Char('T'));
    QTest::newRow("title too long") << longTitle;
    ReportLayout noRoom = ReportDefaultLayouts::forKind(tpTimeList);
    noRoom.page.size = ReportPageSize::A5;
    noRoom.page.orientation = ReportOrientation::Landscape;
    // A5 landscape with these margins leaves the page no room for the layout.
    noRoom.page.margins = {100, 100, 100, 100};
    QTest::newRow("page cannot hold it") << noRoom;
}

void TestPrintData::saveRefusesWhatLoadingRefuses()
{
    QFETCH(ReportLayout, layout);
    // What loading says about such a row, stored by other means.
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BLOB, VAL_TYP) VALUES (:K, 'Fremd', :B, 8)",
                      {{"K", ReportKinds::layoutKey(tpTimeList)},
                       {"B", QString::fromLatin1(ReportLayoutCodec::write(layout))}});
    ReportLayoutStore store(*m_clients);
    const ReportLayoutStore::Loaded loaded = store.load(tpTimeList, "Fremd");
    // Loading falls back instead of using the stored row, and it gives a reason.
    QVERIFY(loaded.source != ReportLayoutStore::Source::Stored);
    QVERIFY(!loaded.reason.isEmpty());

    QString reason;
    QCOMPARE(store.save(tpTimeList, "Neu", layout, &reason), ReportLayoutStore::SaveResult::Refused);
    QCOMPARE(reason, loaded.reason);
    QVERIFY(!store.exists(tpTimeList, "Neu"));

    auto c = controller(ReportRequest::forProject(tpTimeList, P1));
    // Cleared after start, so the message counted below comes from the save alone.
    m_script.clear();
    QVERIFY(!c->saveLayout("Neu", layout));
    QCOMPARE(m_script.count(), 1);
    // The message is a fixed first line, CR LF, then exactly the reason from loading.
    QCOMPARE(m_script.last().content, "Das Formular \"Neu\" kann nicht gespeichert werden.\r\n" + loaded.reason);
    QVERIFY(!store.exists(tpTimeList, "Neu"));
}

void TestPrintData::foreignLayoutIsNeverOverwrittenAndPrintsTheDefault()
{
    // Text in a format the codec does not write.
    const QString foreign = "object ppReport: TppReport\r\n  Template.Format = ftASCII\r\nend\r\n";
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BLOB, VAL_TYP) VALUES (:K, 'Alt', :B, 8)",
                      {{"K", ReportKinds::layoutKey(tpTodoList)}, {"B", foreign}});
    ReportRequest request = ReportRequest::forProject(tpTodoList, P1);
    auto c = controller(request);
    // The unreadable layout is still offered by name.
    QCOMPARE(c->forms(), QStringList{"Alt"});
    // Starting with it produces exactly one message, which says the default layout is used.
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.startsWith("Das Formular \"Alt\" kann nicht geladen werden (fremdes oder beschädigtes "
                                               "Format).\r\nEs wird das Standardformular verwendet."));
    QVERIFY(c->layout() == ReportDefaultLayouts::forKind(tpTodoList));
    // The default layout still renders at least one page.
    QVERIFY(c->render().pages.size() >= 1);

    QVERIFY(!c->saveLayout("Alt", c->layout()));
    // The refused save leaves the foreign text unchanged.
    QCOMPARE(blob(tpTodoList, "Alt"), foreign);
}

void TestPrintData::defaultLayoutsReadAndShowTheirKind()
{
    for (JEXTimePrintType kind : ReportKinds::all) {
        const ReportLayout layout = ReportDefaultLayouts::forKind(kind);
        // Every kind has a default layout with at least one section.
        QVERIFY(!layout.sections.isEmpty());
        // Every pipeline a default uses is one the designer offers for the kind.
        const QStringList offered = ReportDataSet::designerPipelines(kind);
        for (const ReportSection& s : layout.sections) QVERIFY2(offered.contains(s.pipeline), qPrintable(s.pipeline));
    }
}

void TestPrintData::userSettingsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << "[ZEITEN_PROJEKT]\r\nFORMULAR=B\r\nPRINTER=Laser\r\nTRAY=Schacht 2\r\nCOPYS=3\r\nPDFPATH=/x\r\n";
    // Input with LF only reads the same, and toIni always writes CR LF.
    QTest::newRow("LF") << "[ZEITEN_PROJEKT]\nFORMULAR=B\nPRINTER=Laser\nTRAY=Schacht 2\nCOPYS=3\nPDFPATH=/x\n";
}

void TestPrintData::userSettingsText()
{
    QFETCH(QString, text);
    const PrintUserSettings s = PrintUserSettings::fromIni(text);
    QCOMPARE(s.form, "B");
    QCOMPARE(s.printer, "Laser");
    QCOMPARE(s.tray, "Schacht 2");
    QCOMPARE(s.copies, 3);
    QCOMPARE(s.pdfPath, "/x");
    QCOMPARE(s.toIni(), "[ZEITEN_PROJEKT]\r\nFORMULAR=B\r\nPRINTER=Laser\r\nTRAY=Schacht 2\r\nCOPYS=3\r\nPDFPATH=/x\r\n");
}

// Two layouts A and B for the task list: B comes back for the task list only.
void TestPrintData::userSettingsFollowTheKind()
{
    ReportLayoutStore store(*m_clients);
    // b is a copy of a with its own title, so the two can be told apart after reloading.
    ReportLayout a = ReportDefaultLayouts::forKind(tpTodoList), b = a;
    b.title = "Liste B";
    QCOMPARE(store.save(tpTodoList, "A", a), ReportLayoutStore::SaveResult::Saved);
    QCOMPARE(store.save(tpTodoList, "B", b), ReportLayoutStore::SaveResult::Saved);
    ReportRequest request = ReportRequest::forProject(tpTodoList, P1);
    {
        auto c = controller(request);
        QCOMPARE(c->forms(), (QStringList{"A", "B"}));
        // The first saved layout is the one preselected.
        QCOMPARE(c->form(), "A");
        c->setUseUserSettings(true);
        c->selectForm("B");
        c->selectPrinter("Laser");
        c->selectTray("Schacht 2");
        c->setCopies(2);
        // Closing stores the chosen form, printer, tray and copies as this user's settings.
        c->close();
    }
    {
        auto c = controller(request);
        // The use-settings flag itself was stored, and activate applies the saved values.
        QVERIFY(c->useUserSettings());
        c->activate();
        QCOMPARE(c->form(), "B");
        QCOMPARE(c->layout().title, "Liste B");
        QCOMPARE(c->printer(), "Laser");
        QCOMPARE(c->tray(), "Schacht 2");
        QCOMPARE(c->copies(), 2);
        // The PDF folder is the export folder set in init.
        QCOMPARE(c->pdfFolder(), m_dir.path());
    }
    request.kind = tpProjectList;
    auto other = controller(request);
    other->activate();
    // No settings were saved for the project list, so printer and copies keep their defaults.
    QCOMPARE(other->printer(), "Default");
    QCOMPARE(other->copies(), 1);
}

void TestPrintData::vanishedPrinterAndTray()
{
    m_clients->UserSettings().set(&TJEXUserValues::usePrintUserSettings, true);
    // The stored printer "Weg" is not among the printer names, so printer, trays and tray all fall
    // back.
    m_clients->setUserValueLong("ZEITEN_PROJEKT", "E_AUFGABENLISTE",
                                "[ZEITEN_PROJEKT]\r\nFORMULAR=\r\nPRINTER=Weg\r\nTRAY=Schacht 1\r\nCOPYS=1\r\nPDFPATH=\r\n");
    ReportRequest request = ReportRequest::forProject(tpTodoList, P1);
    auto c = controller(request);
    c->activate();
    QCOMPARE(c->printer(), "Default");
    QCOMPARE(c->trays(), QStringList{"Default"});
    QCOMPARE(c->tray(), QString());

    m_clients->setUserValueLong("ZEITEN_PROJEKT", "E_AUFGABENLISTE",
                                "[ZEITEN_PROJEKT]\r\nPRINTER=Laser\r\nTRAY=Schacht 9\r\nCOPYS=1\r\n");
    c->activate();
    QCOMPARE(c->printer(), "Laser");
    QCOMPARE(c->trays(), (QStringList{"Default", "Schacht 1", "Schacht 2"}));
    QCOMPARE(c->tray(), QString());
}

void TestPrintData::singleStampKeepsNoUserSettings()
{
    m_clients->UserSettings().set(&TJEXUserValues::usePrintUserSettings, true);
    ReportRequest request = ReportRequest::forStamp(S1);
    auto c = controller(request);
    c->activate();
    c->setCopies(4);
    c->close();
    // The backslash makes the underscore in LIKE literal, so only names starting with "E_" are
    // counted: the single-stamp report stores none.
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY LIKE 'USERSETTINGS%' AND NAME LIKE 'E\\_%'")
                 .toInt(),
             0);
}

void TestPrintData::rightPerKind()
{
    QList<int> asked;
    for (JEXTimePrintType kind : ReportKinds::all) {
        TfrmPrintController c(*m_clients, m_dialog);
        // No printers, so only the rights check matters here.
        c.setPrinterNames({});
        c.setRightCheck([&asked](int module) {
            asked.append(module);
            return module == 12010;
        });
        ReportRequest request;
        request.kind = kind;
        request.projectId = P1;
        c.start(request);
        // Editing is allowed only for kinds whose module is the one granted.
        QCOMPARE(c.canEditLayout(), ReportKinds::editModule(kind) == 12010);
    }
    // One module is asked per kind, in the order of ReportKinds::all.
    QCOMPARE(asked, (QList<int>{12020, 12010, 12030, 12030, 12010, 12010}));
}

void TestPrintData::printHandsTheJobToTheSpooler()
{
    ReportRequest request = ReportRequest::forStamp(S1);
    auto c = controller(request);
    c->activate();
    c->setCopies(0);
    // Zero copies make printing impossible, and print refuses without handing anything over.
    QVERIFY(!c->canPrint());
    QVERIFY(!c->print());
    QVERIFY(m_spooler.jobs.isEmpty());
    c->selectPrinter("Laser");
    c->selectTray("Schacht 1");
    c->setCopies(2);
    QVERIFY(c->print());
    QCOMPARE(m_spooler.jobs.size(), 1);
    const PrintSpooler::Job& job = m_spooler.jobs.first();
    QCOMPARE(job.printer, "Laser");
    QCOMPARE(job.title, "Orbeka Zeitstempel");
    QCOMPARE(job.copies, 2);
    QCOMPARE(job.tray, "Schacht 1");
    // More than 1000 bytes means a complete PDF, not an empty file.
    QVERIFY(m_spooler.pages.first() > 1000);  // a real PDF was handed over
}

void TestPrintData::emptyMainDataSaysSo()
{
    // P4 has no tasks, so the main pipeline is empty.
    ReportRequest request = ReportRequest::forProject(tpTodoList, P4);  // no tasks
    auto c = controller(request);
    const ReportDocument doc = c->render();
    // The user hears this once, and a single page with the heading still renders.
    QCOMPARE(m_script.contents(), QStringList{"Keine Daten zum Drucken vorhanden."});
    QCOMPARE(doc.pages.size(), 1);
    QVERIFY(doc.pageTexts(0).contains("Aufgabenliste"));
}

// ---- PDF ----------------------------------------------------------------------------

void TestPrintData::pdfFolderMissing()
{
    ReportRequest request = ReportRequest::forProjectList(1);
    auto c = controller(request);
    c->setPdfFolder(m_dir.filePath("fehlt"));
    QCOMPARE(c->savePdf(), QString());
    QCOMPARE(m_script.contents(), QStringList{QStringLiteral("Das Export-Verzeichnis :\r\n%1 existiert nicht, PDF-Erstellung "
                                                             "nicht möglich.")
                                                  .arg(m_dir.filePath("fehlt"))});
    // A missing folder is reported, not created.
    QVERIFY(!QFileInfo::exists(m_dir.filePath("fehlt")));
}

void TestPrintData::pdfExistingFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("No keeps the old file") << int(TGUXButtonId::No) << false;
    QTest::newRow("Yes replaces it") << int(TGUXButtonId::Yes) << true;
}

void TestPrintData::pdfExistingFile()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    ReportRequest request = ReportRequest::forProjectList(1);
    auto c = controller(request);
    const QString file = m_dir.filePath("JEX_Projektliste.pdf");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    // The answer to the overwrite question that savePdf asks.
    m_script.answer(answer);
    QCOMPARE(c->savePdf(), replaced ? file : QString());
    QCOMPARE(m_script.requests().first().content,
             "Ein PDF mit gleichem Namen existiert bereits.\r\nSoll das Dokument überschrieben werden ?");
    // The old file held 3 bytes, so size 3 means it was kept.
    QCOMPARE(QFileInfo(file).size() == 3, !replaced);
    QFile::remove(file);
}

void TestPrintData::pdfLockedFile()
{
    ReportRequest request = ReportRequest::forProjectList(1);
    auto c = controller(request);
    // A folder of that name cannot be removed like a file: the name stays taken.
    QVERIFY(QDir(m_dir.path()).mkpath("JEX_Projektliste.pdf/inhalt"));
    m_script.answer(TGUXButtonId::Yes);
    QCOMPARE(c->savePdf(), QString());
    // The message names the path without ".pdf" and then adds the extension.
    QCOMPARE(m_script.last().content, QStringLiteral("PDF mit dem Dateinamen:\r\n%1.pdf ist zur Zeit gesperrt.")
                                          .arg(QDir(m_dir.path()).filePath("JEX_Projektliste")));
    // The folder and its content are left as they were.
    QVERIFY(QFileInfo(m_dir.filePath("JEX_Projektliste.pdf/inhalt")).isDir());
    QDir(m_dir.filePath("JEX_Projektliste.pdf")).removeRecursively();
}

void TestPrintData::pdfNameTitleAuthorAndText()
{
    ReportRequest request = ReportRequest::forProject(tpTimeList, P1);
    auto c = controller(request);
    const QString file = c->savePdf();
    // "/" and ":" of the project number never reach the path.
    QCOMPARE(file, m_dir.filePath("JEX_Zeitstempelliste_P_12_3.pdf"));
    QVERIFY(m_script.contents().isEmpty());
    const QString info = runTool("pdfinfo", {file});
    // The title keeps the raw project number, "/" and ":" included.
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+JEX Zeitstempel zu Projekt P/12:3")), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression("Author:\\s+Dora Demo")));
    QVERIFY(info.contains(QRegularExpression("Pages:\\s+1")));
    // The file is encrypted with AES-256 and refuses changes.
    QVERIFY(info.contains(QRegularExpression("Encrypted:\\s+yes .*change:no.*AES-256")));
    const QString text = runTool("pdftotext", {"-layout", file, "-"});
    for (const char* expected : {"Zeitstempelliste", "Stempel eins", "01:01", "Umzug", "Seite 1 von 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The deleted stamp S5 must not print.
    QVERIFY(!text.contains(QStringLiteral("gelöscht")));
}

void TestPrintData::pdfThatCannotBeWrittenIsNoSuccess()
{
    auto c = controller(ReportRequest::forProjectList(1));
    // The file name leads into a folder that does not exist: no writer can open it.
    const QString file = m_dir.filePath("JEX_Projektliste.pdf");
    // A link whose target lies in a missing folder takes the file name, so opening it for writing
    // fails.
    QVERIFY(QFile::link(m_dir.filePath("fehlt/ziel.pdf"), file));
    QCOMPARE(c->savePdf(), QString());
    QCOMPARE(m_script.contents(), QStringList{QStringLiteral("PDF konnte nicht geschrieben werden:\r\n") + file});
    // Writing did not create the missing folder.
    QVERIFY(!QFileInfo::exists(m_dir.filePath("fehlt")));
    QFile::remove(file);
    // Nothing of the engine's own intermediate file is left behind.
    QCOMPARE(QDir(m_dir.path()).entryList({".tempalo-*"}, QDir::Files | QDir::Hidden), QStringList{});
}

void TestPrintData::demoLayoutsAreReadable()
{
    // A separate database built with the Demo option, which holds the stored layouts checked
    // below.
    TestDatabase demo = TestDatabase::create(QStringLiteral("printdata_demo"), TestDatabase::Demo);
    QSqlDatabase conn = demo.connect(QStringLiteral("printdata_demo"));
    TJEXClients clients;
    clients.SetConnection(QStringLiteral("printdata_demo"));
    ReportLayoutStore store(clients);
    QCOMPARE(store.names(tpTodoList), (QStringList{"Altes Formular", "Aufgabenliste kompakt"}));
    // The old layout is listed but cannot be read, while the compact one loads as stored.
    QCOMPARE(store.load(tpTodoList, "Altes Formular").source, ReportLayoutStore::Source::Unreadable);
    const ReportLayoutStore::Loaded ours = store.load(tpTodoList, "Aufgabenliste kompakt");
    QCOMPARE(ours.source, ReportLayoutStore::Source::Stored);
    QCOMPARE(ours.layout.title, "Aufgabenliste (kompakt)");
}

QTEST_MAIN(TestPrintData)
#include "tst_printdata.moc"
