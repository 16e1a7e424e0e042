#include "MainWindowTest.h"

#include "GUX/TJEXPlanner.h"
#include "platform/ProgramSettings.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"
#include "ui/TGUXDialog.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A new project being entered is written or dropped only as the user says,
// whichever way the window goes on: the question comes once, and the project
// is then stored whole (its row, its number, its rights row) or not at all.
// "Abbrechen" keeps it as typed; a project without a name goes unasked.
class TstE2EPendingProject : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpDemoDatabase(QStringLiteral("e2ependingproject"));
        ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
        const QDate today = TJEXClock::today();
        m_day = QDate(today.year(), today.month(), 12);
    }
    void init()
    {
        // "Serverumstellung Müller": a one-day bar of its own in the month the calendar shows.
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET PLAN_START=:S, PLAN_ENDE=:E WHERE PROJEKTNUMMER='000001'"),
             {{"S", TJEXWallClock::fromFields(m_day, QTime(8, 0))},
              {"E", TJEXWallClock::fromFields(m_day, QTime(17, 0))}});
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME='Interne Dokumentation' WHERE PROJEKTNUMMER='000003'"));
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void newProjectIsSettledOnceWhicheverWayOut_data();
    void newProjectIsSettledOnceWhicheverWayOut();
    void editedProjectIsSavedOnlyAsAnswered_data();
    void editedProjectIsSavedOnlyAsAnswered();

private:
    static constexpr int NoName = 0;  // the answer column: no name typed, nothing to ask

    QString currentPage();
    int barProject() { return scalar(QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'")).toInt(); }
    int numberCounter()
    {
        return scalar(QStringLiteral("SELECT VAL_INT2 FROM REGISTRY WHERE MAINKEY='MAIN\\\\NUMBERS' AND VAL_INT=130"))
            .toInt();
    }
    QDate barStart() { return scalar(QStringLiteral("SELECT DATE(PLAN_START) FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'")).toDate(); }
    // The calendar shown, its planner with the bar of "Serverumstellung Müller".
    TJEXPlanner* calendar();
    void takeWayOut(const QString& way);
    // Nothing more is asked or written by a search and "Aktualisieren" afterwards.
    void searchAndRefresh();
    QDate m_day;
};

QString TstE2EPendingProject::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

TJEXPlanner* TstE2EPendingProject::calendar()
{
    click(widget(QStringLiteral("btnCalendar")));
    [[maybe_unused]] const bool shown = QTest::qWaitFor([this] { return currentPage() == QLatin1String("pCalendar"); });
    auto* planner = widget<TJEXPlanner>(QStringLiteral("Planner"));
    if (planner && !QTest::qWaitFor([&] { return planner->itemRects(barProject()).size() == 1; }))
        QTest::qFail("no bar of the project in the calendar", __FILE__, __LINE__);
    return planner;
}

void TstE2EPendingProject::takeWayOut(const QString& way)
{
    if (way == QStringLiteral("zur Liste")) {
        click(widget(QStringLiteral("btnToList")));
    } else if (way == QStringLiteral("Übersicht")) {
        click(widget(QStringLiteral("btnProjectList")));
    } else if (way == QStringLiteral("Aktualisieren")) {
        key(Qt::Key_F5);
    } else if (way == QStringLiteral("Kalender, Übersicht")) {
        if (calendar())
            click(widget(QStringLiteral("btnProjectList")));
    } else if (way == QStringLiteral("Kalender, Aktualisieren")) {
        if (calendar())
            key(Qt::Key_F5);
    } else if (way == QStringLiteral("Kalender, Doppelklick")) {
        if (TJEXPlanner* planner = calendar())
            QTest::mouseDClick(planner, Qt::LeftButton, Qt::NoModifier, planner->itemRects(barProject()).first().center());
    } else if (way == QStringLiteral("Kalender, Ziehen")) {
        if (TJEXPlanner* planner = calendar()) {
            const QPoint from = planner->itemRects(barProject()).first().center();
            const QPoint to = from + planner->dayRect(m_day.addDays(2)).topLeft() - planner->dayRect(m_day).topLeft();
            QTest::mousePress(planner, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(planner, (from + to) / 2);
            QTest::mouseMove(planner, to);
            QTest::mouseRelease(planner, Qt::LeftButton, Qt::NoModifier, to);
        }
    } else {
        QFAIL(qPrintable(way));
    }
}

void TstE2EPendingProject::searchAndRefresh()
{
    const int asked = m_script.count();
    const int projects = scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT")).toInt();
    const int counter = numberCounter();
    if (currentPage() == QLatin1String("pProjectList")) {
        auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
        QVERIFY(list);
        type(widget(QStringLiteral("edSuche")), QStringLiteral("Serverumstellung"));
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, 5000);
    }
    key(Qt::Key_F5);
    QTest::qWait(100);
    QCOMPARE(m_script.count(), asked);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT")).toInt(), projects);
    QCOMPARE(numberCounter(), counter);
}

void TstE2EPendingProject::newProjectIsSettledOnceWhicheverWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");  // to "Der Vorgang wurde noch nicht gepspeichert!"; NoName: nothing typed
    QTest::addColumn<QString>("page");  // shown once the way was taken
    const struct {
        const char* way;
        const char* onward;  // where the way leads once the new project is settled
        const char* kept;    // where "Abbrechen" keeps the user
    } ways[] = {
        {"Kalender, Übersicht", "pProjectList", "pCalendar"},
        {"Kalender, Aktualisieren", "pCalendar", "pCalendar"},
        {"Kalender, Doppelklick", "pProjectDetails", "pCalendar"},
        {"Kalender, Ziehen", "pCalendar", "pCalendar"},
        {"zur Liste", "pProjectList", "pProjectDetails"},
        {"Übersicht", "pProjectList", "pProjectDetails"},
        {"Aktualisieren", "pProjectDetails", "pProjectDetails"},
    };
    const struct {
        const char* tag;
        int answer;
    } answers[] = {{"Ja", TGUXButtonId::Yes}, {"Nein", TGUXButtonId::No}, {"Abbrechen", TGUXButtonId::Cancel},
                   {"ohne Namen", NoName}};
    for (const auto& w : ways) {
        for (const auto& a : answers) {
            QString page = QString::fromLatin1(a.answer == TGUXButtonId::Cancel ? w.kept : w.onward);
            // Dropped from its own page, the new project leaves the list to be shown.
            if (QLatin1String(w.way) == QLatin1String("Aktualisieren") && a.answer != TGUXButtonId::Yes
                && a.answer != TGUXButtonId::Cancel)
                page = QStringLiteral("pProjectList");
            QTest::addRow("%s, %s", w.way, a.tag) << QString::fromUtf8(w.way) << a.answer << page;
        }
    }
}

// "Neues Projekt", a name typed, then a way out of its page: one question;
// "Ja" stores the row with the next number and its rights row, "Nein" and a
// missing name store nothing, "Abbrechen" keeps the project as typed. The
// way then goes on (the other project opened, its bar moved); a search and
// "Aktualisieren" afterwards neither ask nor write.
void TstE2EPendingProject::newProjectIsSettledOnceWhicheverWayOut()
{
    QFETCH(QString, way);
    QFETCH(int, answer);
    QFETCH(QString, page);
    const QString name = QStringLiteral("Kalkulation %1").arg(QString::fromUtf8(QTest::currentDataTag()));
    const QString countProjects = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT");
    const int projects = scalar(countProjects).toInt();
    const int counter = numberCounter();
    const int rights = scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_MITARBEITER")).toInt();
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() > 0);
    const int listed = list->model()->rowCount();
    click(widget(QStringLiteral("btnAddProject")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    auto* nameEdit = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(nameEdit);
    if (answer != NoName)
        type(nameEdit, name);
    E2E_CHECK();
    const int asked = m_script.count();
    if (answer != NoName)
        m_script.answer(answer);

    takeWayOut(way);
    E2E_CHECK();
    QTRY_COMPARE(currentPage(), page);
    QTest::qWait(100);  // a second question or a late switch would come now
    QCOMPARE(m_script.count(), asked + (answer == NoName ? 0 : 1));
    if (answer != NoName)
        QVERIFY2(m_script.last().content.startsWith(QStringLiteral("Der Vorgang wurde noch nicht gepspeichert!")),
                 qPrintable(m_script.last().content));
    QCOMPARE(m_script.pendingAnswers(), 0);

    const QVariantMap byName{{"N", name}};
    if (answer == TGUXButtonId::Yes) {
        QCOMPARE(scalar(countProjects).toInt(), projects + 1);
        QCOMPARE(numberCounter(), counter + 1);
        QCOMPARE(scalar(QStringLiteral("SELECT PROJEKTNUMMER FROM ZEITEN_PROJEKT WHERE NAME=:N"), byName).toString(),
                 QStringLiteral("%1").arg(counter, 6, 10, QLatin1Char('0')));
        const int saved = scalar(QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME=:N"), byName).toInt();
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_MITARBEITER WHERE ZP_ID=:P"), {{"P", saved}}).toInt(),
                 1);
    } else {
        QCOMPARE(scalar(countProjects).toInt(), projects);
        QCOMPARE(numberCounter(), counter);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_MITARBEITER")).toInt(), rights);
    }
    // The list shows every project it showed before, and the new one once stored.
    if (currentPage() == QLatin1String("pProjectList"))
        QCOMPARE(list->model()->rowCount(), listed + (answer == TGUXButtonId::Yes ? 1 : 0));
    // The way goes on once the new project is settled, and only then.
    const bool wentOn = answer != TGUXButtonId::Cancel;
    if (way == QStringLiteral("Kalender, Doppelklick") && wentOn)
        QTRY_COMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Serverumstellung Müller"));
    if (way == QStringLiteral("Kalender, Ziehen"))
        QTRY_COMPARE(barStart(), wentOn ? m_day.addDays(2) : m_day);
    else
        QCOMPARE(barStart(), m_day);

    if (answer == TGUXButtonId::Cancel) {
        // Still there as typed: back on its page, "Nein" on the way to the list drops it.
        if (currentPage() != QLatin1String("pProjectDetails"))
            click(widget(QStringLiteral("btnProjectDetails")));
        QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
        QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), name);
        QVERIFY(widget(QStringLiteral("btnSave"))->isEnabled());
        m_script.answer(TGUXButtonId::No);
        click(widget(QStringLiteral("btnToList")));
        QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
        QCOMPARE(m_script.count(), asked + 2);
        QCOMPARE(scalar(countProjects).toInt(), projects);
        QCOMPARE(numberCounter(), counter);
    }
    searchAndRefresh();
}

void TstE2EPendingProject::editedProjectIsSavedOnlyAsAnswered_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Ja") << int(TGUXButtonId::Yes);
    QTest::newRow("Nein") << int(TGUXButtonId::No);
    QTest::newRow("Abbrechen") << int(TGUXButtonId::Cancel);
}

// A project's name changed on its page, then "Aktualisieren" (F5): the list
// is read again only once the change is saved ("Ja") or dropped ("Nein");
// "Abbrechen" keeps it in the field, not stored.
void TstE2EPendingProject::editedProjectIsSavedOnlyAsAnswered()
{
    QFETCH(int, answer);
    const QString stored = QStringLiteral("Interne Dokumentation");
    const QString nameSql = QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'");
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), stored) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), stored));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    auto* nameEdit = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(nameEdit);
    const QString typed = QStringLiteral("Interne Dokumentation, überarbeitet");
    type(nameEdit, typed);
    E2E_CHECK();
    const int asked = m_script.count();
    m_script.answer(answer);

    key(Qt::Key_F5);
    QTRY_COMPARE(m_script.count(), asked + 1);
    QTest::qWait(100);
    QCOMPARE(m_script.count(), asked + 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Sollen die Änderungen gespeichert werden?"));
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QCOMPARE(scalar(nameSql).toString(), answer == TGUXButtonId::Yes ? typed : stored);
    QCOMPARE(nameEdit->text(), answer == TGUXButtonId::No ? stored : typed);
    QCOMPARE(widget(QStringLiteral("btnSave"))->isEnabled(), answer == TGUXButtonId::Cancel);
    if (answer == TGUXButtonId::Cancel) {
        click(widget(QStringLiteral("btnSave")));
        QTRY_COMPARE(scalar(nameSql).toString(), typed);
    }
}

QTEST_MAIN(TstE2EPendingProject)
#include "tst_e2e_pendingproject.moc"
