/*
 * Drives the project time list against a seeded database and checks that each view lists and sums
 * the same stamps, that the sum text rounds as expected, that changes made through a second
 * connection are reported with the right message, and that deleting and the button rules behave.
 * initTestCase builds one controller and one shared project with stamps of every kind, and most
 * cases reuse them. Other cases insert their own project, so the shared stamps stay unchanged.
 * init clears the recorded dialogs and the view options, so each case starts from the defaults and
 * counts only its own messages.
 */
#include "SignedInSessionTest.h"

#include "data/TDM1.h"
#include "data/TJEXDataChanges.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/times/TTimeListChangeAnswer.h"
#include "workspace/times/core/TTimeListController.h"

#include <QtTest>

// Registers the input struct with Qt's meta-type system, which QTest::addColumn needs to carry it
// as data in buttonRules_data.
Q_DECLARE_METATYPE(TTimeListButtonInput)

// The time list of a project: its views, its sum, the check for changes made
// by other sessions and deleting, against the private MariaDB.
class TstTimeList : public SignedInSessionTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void viewsListAndSumTheSameStamps_data();
    void viewsListAndSumTheSameStamps();
    void sumTexts_data();
    void sumTexts();
    void sumKeepsLeftoverSeconds();
    void runningStampShowsNoDuration();
    void changesOfOtherSessions_data();
    void changesOfOtherSessions();
    void deleteSoftlyOrForGood_data();
    void deleteSoftlyOrForGood();
    void billedAndOpenTimes();
    void buttonRules_data();
    void buttonRules();

private:
    int newProject(const QString& name);
    void addStamp(int project, int todo, const QString& from, const QString& to, int billed = 0, int deleted = 0);
    // The checks as the list page answers them: the message shown, the result it gives.
    bool timesChanged(TTimeListChange found);
    bool checkOpenTimes(int project);

    std::unique_ptr<TTimeListController> m_list;
    int m_project = 0;
};

void TstTimeList::initTestCase()
{
    // The German default locale makes date and number texts such as "02.03.2026 15:00" and "90,5"
    // match the expected strings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setUpSession(QStringLiteral("timelist"));
    // The single controller is shared by all cases, so each case sets its project and options
    // before it queries.
    m_list = std::make_unique<TTimeListController>(m_session->dm());
    // The list follows the notices of written stamps, as the window's time list does.
    connect(&m_session->dm().Changes, &TJEXDataChanges::stampChanged, this,
            [this](int stamp, int project) { m_list->stampWritten(stamp, project); });

    // One project with every kind of stamp: project stamps, two tasks'
    // stamps, a billed, two deleted and a running one.
    m_project = newProject(QStringLiteral("Ansichten"));
    // Tasks 201 and 202 have fixed ids, which the task view (option 201) and the stamps below
    // refer to.
    exec(QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) VALUES (201, %1, 'Eins'), (202, %1, 'Zwei')")
             .arg(m_project));
    // Shared stamps, newest first as the list shows them: 15:00 running, 14:00 deleted task 201
    // (10 min), 13:00 deleted (60), 12:00 task 202 (20), 11:00 task 201 (45), 10:00 billed (30),
    // 09:00 (60).
    addStamp(m_project, -1, "09:00", "10:00");
    addStamp(m_project, -1, "10:00", "10:30", 1);
    addStamp(m_project, 201, "11:00", "11:45");
    addStamp(m_project, 202, "12:00", "12:20");
    addStamp(m_project, -1, "13:00", "14:00", 0, 1);
    addStamp(m_project, 201, "14:00", "14:10", 0, 1);
    addStamp(m_project, -1, "15:00", QString());
}

void TstTimeList::init()
{
    // The recorded dialogs are cleared, so the message counts below see only the current case.
    m_script.clear();
    m_list->SetOptions({});
}

void TstTimeList::cleanupTestCase()
{
    // The controller is released before the session whose dm() it was built on.
    m_list.reset();
    m_session.reset();
}

// True when the answer finds a change to report; any message it shows lands in m_script.
bool TstTimeList::timesChanged(TTimeListChange found)
{
    return TTimeListChangeAnswer::answer(*m_session->dm().Dialog, found);
}

bool TstTimeList::checkOpenTimes(int project)
{
    // Passes the controller's open-times result through the same answer path, which shows a
    // message when nothing is open.
    return TTimeListChangeAnswer::answerOpenTimes(*m_session->dm().Dialog, m_list->HasOpenTimes(project));
}

int TstTimeList::newProject(const QString& name)
{
    // The insert goes through the second connection m_other, so it reaches the database outside
    // the list's own session.
    SqlQuery::execute(m_other, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (MA_ID, NAME, PROJEKTNUMMER) VALUES (1, :N, :N)"),
                      {{QStringLiteral("N"), name}});
    // The project just inserted has the highest id, which is taken as the new project's id.
    return SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT")).toInt();
}

void TstTimeList::addStamp(int project, int todo, const QString& from, const QString& to, int billed, int deleted)
{
    // An empty end time becomes SQL NULL, which makes the stamp a running one; times are placed on
    // the fixed test day.
    const QString end = to.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'2026-03-02 %1:00'").arg(to);
    // A positive task id makes the stamp type 'A', and -1 (no task) makes it a project stamp 'P'.
    exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, "
                        "ERSTELLT) VALUES (%1, %2, 2, '%3', '2026-03-02 %4:00', %5, %6, %7, NOW())")
             .arg(project)
             .arg(todo)
             .arg(todo > 0 ? "A" : "P", from, end)
             .arg(billed)
             .arg(deleted));
}

void TstTimeList::viewsListAndSumTheSameStamps_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("hideBilled");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("sum");
    QTest::addColumn<QString>("label");
    // All view: the four finished stamps plus the running one make 5 rows, 60+30+45+20 = 155
    // minutes.
    QTest::newRow("all") << 1 << false << false << 5 << 155 << "Ansicht: Alle Zeiten";
    // Shown deleted stamps add two rows but nothing to the sum, so it stays 155.
    QTest::newRow("all, deleted shown") << 1 << false << true << 7 << 155 << "Ansicht: Alle Zeiten";
    // Hiding the billed 10:00 stamp leaves 4 rows and 155-30 = 125.
    QTest::newRow("all without billed") << 1 << true << false << 4 << 125 << "Ansicht: Alle Zeiten, ohne abgerechnete";
    // Project stamps only: 09:00, 10:00 and the running one make 3 rows, 60+30 = 90.
    QTest::newRow("project") << 2 << false << false << 3 << 90 << "Ansicht: Projekt Zeitstempel";
    // Without billed but with deleted: 09:00, 13:00 deleted and the running one make 3 rows,
    // summing only the 60 of 09:00.
    QTest::newRow("project, deleted, no billed") << 2 << true << true << 3 << 60
                                                 << "Ansicht: Projekt Zeitstempel, ohne abgerechnete";
    // Task 201 only: the 11:00 stamp of 45 minutes; its deleted 10-minute stamp appears only in
    // the next row's list and never in the sum.
    QTest::newRow("task") << 3 << false << false << 1 << 45 << "Ansicht: Aufgabenzeiten";
    QTest::newRow("task, deleted shown") << 3 << false << true << 2 << 45 << "Ansicht: Aufgabenzeiten";
    QTest::newRow("task without billed") << 3 << true << false << 1 << 45 << "Ansicht: Aufgabenzeiten, ohne abgerechnete";
}

void TstTimeList::viewsListAndSumTheSameStamps()
{
    QFETCH(int, view);
    QFETCH(bool, hideBilled);
    QFETCH(bool, showDeleted);
    QFETCH(int, rows);
    QFETCH(int, sum);
    QFETCH(QString, label);
    m_list->SetProjectId(m_project);
    // The last value, 201, picks the task that view 3 shows.
    m_list->SetOptions({view, hideBilled, showDeleted, 201});
    QCOMPARE(m_list->UpdateTimeQuery(), label);
    QCOMPARE(m_list->qryTime().rowCount(), rows);
    QCOMPARE(m_list->qrySum().value(QStringLiteral("GESAMT")).toDouble(), double(sum));
    // Newest first until the user sorts.
    QDateTime previous = m_list->qryTime().value(QStringLiteral("BEGINN")).toDateTime();
    // Starts at row 1 because row 0 was read above; each begin must not be later than the one
    // before.
    for (int row = 1; row < rows; ++row) {
        m_list->qryTime().moveTo(row);
        const QDateTime begin = m_list->qryTime().value(QStringLiteral("BEGINN")).toDateTime();
        QVERIFY(begin <= previous);
        previous = begin;
    }
    // The change check counts what the list shows: nothing changed, nothing said.
    QVERIFY(!timesChanged(m_list->TimesChanged(m_project, 0)));
    m_list->qryTime().first();
    QVERIFY(!timesChanged(m_list->TimesChanged(m_project, m_list->qryTime().value(QStringLiteral("ZS_ID")).toInt())));
    QCOMPARE(m_script.count(), 0);
}

void TstTimeList::sumTexts_data()
{
    QTest::addColumn<double>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << "Gesamtzeit: 0 min. (00:00 Std.)";
    // 0.4 minutes round down to 0, so seconds alone show as nothing.
    QTest::newRow("seconds only") << 0.4 << "Gesamtzeit: 0 min. (00:00 Std.)";
    // 90.5 shows with its decimal, while the hours text rounds half to even down to 90 minutes,
    // 01:30.
    QTest::newRow("half to even, down") << 90.5 << "Gesamtzeit: 90,5 min. (01:30 Std.)";
    // 91.5 rounds half to even up to 92 minutes, which gives 01:32.
    QTest::newRow("half to even, up") << 91.5 << "Gesamtzeit: 91,5 min. (01:32 Std.)";
    // 1234.5 rounds to 1234 minutes, 20 hours 34 minutes, and the minutes are written without a
    // group separator.
    QTest::newRow("no thousands separator") << 1234.5 << "Gesamtzeit: 1234,5 min. (20:34 Std.)";
    QTest::newRow("whole") << 80.0 << "Gesamtzeit: 80 min. (01:20 Std.)";
}

void TstTimeList::sumTexts()
{
    QFETCH(double, minutes);
    QFETCH(QString, text);
    QCOMPARE(TTimeListController::SumPanelText(minutes, QLocale(QLocale::German, QLocale::Germany)), text);
}

void TstTimeList::sumKeepsLeftoverSeconds()
{
    // The list shows whole minutes per stamp, the sum keeps the seconds.
    const int project = newProject(QStringLiteral("Sekunden"));
    // 10:00:00 to 11:30:30 is 90 minutes and 30 seconds.
    exec(QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, BEGINN, ENDE, ERSTELLT) VALUES "
                        "(%1, 2, '2026-03-02 10:00:00', '2026-03-02 11:30:30', NOW())")
             .arg(project));
    m_list->SetProjectId(project);
    m_list->UpdateTimeQuery();
    // Each row shows whole minutes, 90, while the panel below keeps 90,5.
    QCOMPARE(m_list->qryTime().value(QStringLiteral("ZEIT")).toInt(), 90);
    QCOMPARE(m_list->qryTime().value(QStringLiteral("ZEIT_STD")).toString(), QStringLiteral("01:30"));
    QCOMPARE(m_list->SumPanelText(), QStringLiteral("Gesamtzeit: 90,5 min. (01:30 Std.)"));
    QCOMPARE(m_list->qrySum().value(QStringLiteral("GESAMT_STD")).toString(), QStringLiteral("01:30 Std."));

    const int empty = newProject(QStringLiteral("Leer"));
    m_list->SetProjectId(empty);
    m_list->UpdateTimeQuery();
    // A project without stamps still gives a full sum text with 0 minutes.
    QCOMPARE(m_list->SumPanelText(), QStringLiteral("Gesamtzeit: 0 min. (00:00 Std.)"));
}

void TstTimeList::runningStampShowsNoDuration()
{
    m_list->SetProjectId(m_project);
    m_list->UpdateTimeQuery();
    TJEXDataSet& q = m_list->qryTime();
    // Newest first puts the running 15:00 stamp on row 0; with no end it has no duration, yet its
    // hours text reads 00:00.
    QVERIFY(q.value(QStringLiteral("ENDE")).isNull());  // the newest is the running one
    QVERIFY(q.value(QStringLiteral("ZEIT")).isNull());
    QCOMPARE(q.value(QStringLiteral("ZEIT_STD")).toString(), QStringLiteral("00:00"));
    QCOMPARE(q.displayText(QStringLiteral("BEGINN")), QStringLiteral("02.03.2026 15:00"));
    // The last row is the oldest, 09:00, which is not billed.
    q.last();
    QCOMPARE(q.value(QStringLiteral("CALC_ABGERECHNET")).toBool(), false);
    // Row 3 in the newest-first order 15:00, 12:00, 11:00, 10:00, 09:00.
    q.moveTo(3);  // 10:00-10:30, billed
    QCOMPARE(q.value(QStringLiteral("CALC_ABGERECHNET")).toBool(), true);
    QCOMPARE(q.value(QStringLiteral("ZEIT_STD")).toString(), QStringLiteral("00:30"));
}

void TstTimeList::changesOfOtherSessions_data()
{
    QTest::addColumn<bool>("beforeClock");  // the check before a start or stop
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<QString>("otherSql");
    QTest::addColumn<bool>("listTakesItUp");  // the list shows the changed stamp itself (its own start)
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");
    // :P is replaced by the project id and %1 by the task id, so one insert text serves project
    // and task stamps.
    const QString added = QStringLiteral("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, TYP, BEGINN, ENDE, ERSTELLT) "
                                         "VALUES (:P, %1, 2, 'P', NOW(), NOW(), NOW())");
    const QString countText = QStringLiteral("Die Zeitstempel wurden zwischenzeitlich geändert!\r\nZeitstempel werden neu geladen");
    // The row-form message differs in its text from the count message, and the cases expect each
    // exact string.
    const QString rowCountText =
        QStringLiteral("Die Zeitstelmpel wurden zwischenzeitlich geändert!\r\nZeitstempel werden neu geladen");
    const QString goneText = QStringLiteral("Der Zeitstempel ist nicht mehr verfügbar oder gelöscht!");
    // Every case runs twice, once through the full check and once through the check before a start
    // or stop.
    for (const bool clock : {false, true}) {
        // Prefixes each row name with the check used and puts the flag in the first column.
        const auto row = [clock](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(clock ? "clock" : "full", QLatin1String(name))))
                << clock;
        };
        row("nothing") << 1 << true << QString() << false << false << QString();
        row("added, no current row") << 1 << false << added.arg(-1) << false << true << countText;
        row("added, row form") << 1 << true << added.arg(-1) << false << true << rowCountText;
        row("added and shown by the list") << 1 << true << added.arg(-1) << true << false << QString();
        // The project view does not show a stamp of task 301, so adding one is not reported.
        row("added, hidden by the view") << 2 << true << added.arg(301) << false << false << QString();
        row("comment changed") << 1 << true << QStringLiteral("UPDATE ZEITEN_STEMPEL SET KOMMENTAR='anders' WHERE ZS_ID=:S")
                               << false << true
                               << "Der Zeitstempel wurde zwischenzeitlich geändert!\r\nZeitstempel wird neu geladen";
        // Only a change to KOMMENTAR_PLAINTEXT must go unreported, unlike a change to KOMMENTAR.
        row("plain twin changed") << 1 << true
                                  << QStringLiteral("UPDATE ZEITEN_STEMPEL SET KOMMENTAR_PLAINTEXT='x' WHERE ZS_ID=:S")
                                  << false << false << QString();
        // Removing the stamp and setting its delete flag both give the same message.
        row("removed") << 1 << true << QStringLiteral("DELETE FROM ZEITEN_STEMPEL WHERE ZS_ID=:S") << false << true
                       << goneText;
        row("soft-deleted") << 1 << true << QStringLiteral("UPDATE ZEITEN_STEMPEL SET DEL_FLAG=1 WHERE ZS_ID=:S") << false
                            << true << goneText;
        row("other task's stamp, task view") << 3 << true << added.arg(302) << false << false << QString();
        // In the task view for 301 a new stamp of that task counts, and with a current row the
        // row-form message is expected.
        row("this task's stamp, task view") << 3 << true << added.arg(301) << false << true << rowCountText;
    }
}

void TstTimeList::changesOfOtherSessions()
{
    QFETCH(bool, beforeClock);
    QFETCH(int, view);
    QFETCH(bool, onRow);
    QFETCH(QString, otherSql);
    QFETCH(bool, listTakesItUp);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    const int project = newProject(QStringLiteral("Prüfung"));
    // Tasks 301 and 302 have fixed ids, so those left by the previous case are removed before they
    // are inserted again.
    exec(QStringLiteral("DELETE FROM ZEITEN_AUFGABEN WHERE ZA_ID IN (301, 302)"));
    exec(QStringLiteral("INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, BETREFF) VALUES (301, %1, 'a'), (302, %1, 'b')")
             .arg(project));
    // In the task view the stamp belongs to 301 so the list shows it; otherwise it is a project
    // stamp.
    addStamp(project, view == 3 ? 301 : -1, "08:00", "09:00");
    m_list->SetProjectId(project);
    m_list->SetOptions({view, false, false, 301});
    m_list->UpdateTimeQuery();
    QCOMPARE(m_list->qryTime().rowCount(), 1);
    const int stamp = m_list->qryTime().value(QStringLiteral("ZS_ID")).toInt();
    // The placeholders are replaced as plain text before the other connection runs the statement.
    if (!otherSql.isEmpty())
        exec(QString(otherSql).replace(QLatin1String(":P"), QString::number(project))
                 .replace(QLatin1String(":S"), QString::number(stamp)));
    if (listTakesItUp) {
        const int newest = SqlQuery::scalar(m_other, QStringLiteral("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL")).toInt();
        // Telling the list about the newest stamp, as the notice of a written stamp does, lets the
        // list show it, so the check finds nothing new.
        m_list->stampWritten(newest, project);
        QCOMPARE(m_list->qryTime().rowCount(), 2);
    }
    const int current = m_list->qryTime().value(QStringLiteral("ZS_ID")).toInt();
    // Without a current row the checks receive 0 as the stamp id.
    const int timeId = onRow ? current : 0;
    QCOMPARE(timesChanged(beforeClock ? m_list->TimesChangedBeforeClock(project, timeId)
                                      : m_list->TimesChanged(project, timeId)),
             changed);
    // A reported or silent answer must show exactly one message or none.
    QCOMPARE(m_script.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_script.last().content, message);
}

void TstTimeList::deleteSoftlyOrForGood_data()
{
    QTest::addColumn<bool>("soft");
    QTest::newRow("flag") << true;
    QTest::newRow("for good") << false;
}

void TstTimeList::deleteSoftlyOrForGood()
{
    QFETCH(bool, soft);
    const int project = newProject(QStringLiteral("Löschen"));
    addStamp(project, -1, "08:00", "09:00");
    addStamp(project, -1, "09:00", "09:30");
    m_list->SetProjectId(project);
    m_list->UpdateTimeQuery();
    QCOMPARE(m_list->SumPanelText(), QStringLiteral("Gesamtzeit: 90 min. (01:30 Std.)"));
    const int stamp = m_list->qryTime().value(QStringLiteral("ZS_ID")).toInt();  // 09:00, the newest
    // Deleting the newest 30-minute stamp leaves one row and cuts the sum from 90 to 60.
    m_list->DeleteCurrent(soft);
    QCOMPARE(m_list->qryTime().rowCount(), 1);
    QCOMPARE(m_list->SumPanelText(), QStringLiteral("Gesamtzeit: 60 min. (01:00 Std.)"));
    const QVariant flag = SqlQuery::scalar(m_other, QStringLiteral("SELECT DEL_FLAG FROM ZEITEN_STEMPEL WHERE ZS_ID=:S"),
                                           {{QStringLiteral("S"), stamp}});
    // A soft delete keeps the row with DEL_FLAG 1, while deleting for good leaves no row to read,
    // so the value comes back null.
    if (soft)
        QCOMPARE(flag.toInt(), 1);
    else
        QVERIFY(flag.isNull());
    // Only the question for deleting for good contains this word.
    QCOMPARE(TTimeListController::DeleteQuestion(soft).contains(QLatin1String("unwideruflich")), !soft);
}

void TstTimeList::billedAndOpenTimes()
{
    // The shared project has the billed 10:00 stamp and unbilled ones, so it is billed and open
    // without any message.
    QVERIFY(m_list->HasBilledTimes(m_project));
    QVERIFY(checkOpenTimes(m_project));
    QCOMPARE(m_script.count(), 0);
    const int project = newProject(QStringLiteral("Abgerechnet"));
    // A billed stamp and a deleted one leave nothing open, which shows the message checked below.
    addStamp(project, -1, "08:00", "09:00", 1);
    addStamp(project, -1, "09:00", "10:00", 0, 1);
    QVERIFY(!checkOpenTimes(project));
    QCOMPARE(m_script.last().content, QStringLiteral("Es sind keine Zeiten zum Abrechnen offen!"));
    // A fresh project has no stamps and thus none billed.
    QVERIFY(!m_list->HasBilledTimes(newProject(QStringLiteral("Neu"))));
}

void TstTimeList::buttonRules_data()
{
    QTest::addColumn<TTimeListButtonInput>("in");
    QTest::addColumn<QString>("enabled");  // the buttons that are on, in a fixed order
    TTimeListButtonInput all;
    all.timesHaveRows = all.projectsHaveRows = true;
    all.canPrint = all.canDelete = all.canInsert = all.useTeamviewer = true;
    // The expected names follow the fixed order of the list in buttonRules.
    QTest::newRow("everything allowed") << all << "print remove edit add teamviewer view grid start assign";
    TTimeListButtonInput deleted = all;
    deleted.stampDeleted = true;
    // A deleted stamp loses remove, edit and assign and gains restore.
    QTest::newRow("deleted stamp") << deleted << "print add teamviewer view grid start restore";
    TTimeListButtonInput billed = all;
    billed.stampBilled = 1;
    billed.projectStatus = 1;
    // A billed stamp in a project with status 1 loses assign but keeps remove and edit.
    QTest::newRow("billed, interrupted") << billed << "print remove edit add teamviewer view grid start";
    TTimeListButtonInput noRights = all;
    noRights.canPrint = noRights.canDelete = noRights.canInsert = noRights.useTeamviewer = false;
    // Without the rights print, remove, add and teamviewer go off.
    QTest::newRow("no rights") << noRights << "edit view grid start assign";
    TTimeListButtonInput empty;
    empty.projectsHaveRows = true;
    empty.canInsert = true;
    // With projects but no stamps only add, view and start are on.
    QTest::newRow("no stamps") << empty << "add view start";
    // With no projects and default input no button is on, giving an empty string.
    QTest::newRow("no projects") << TTimeListButtonInput{} << "";
}

void TstTimeList::buttonRules()
{
    QFETCH(TTimeListButtonInput, in);
    QFETCH(QString, enabled);
    const TTimeListButtons b = TTimeListController::Buttons(in);
    QStringList on;
    // This order fixes the order of names in the expected strings, so both must change together.
    const QList<QPair<bool, const char*>> named{{b.print, "print"},     {b.remove, "remove"},  {b.edit, "edit"},
                                                {b.add, "add"},         {b.teamviewer, "teamviewer"},
                                                {b.showView, "view"},   {b.grid, "grid"},
                                                {b.startTimeAllowed, "start"}, {b.gridRestore, "restore"},
                                                {b.gridAssign, "assign"}};
    for (const auto& [state, name] : named)
        if (state)
            on << QString::fromLatin1(name);
    // Joining with single spaces gives a string that is empty when no button is on.
    QCOMPARE(on.join(QLatin1Char(' ')), enabled);
}

// QTEST_MAIN supplies main and runs the slots in order; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TstTimeList)
#include "tst_timelist.moc"
