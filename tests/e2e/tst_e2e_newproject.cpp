#include "MainWindowTest.h"

#include "platform/TJEXClock.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <algorithm>

// A project made in the window and saved is the window's current project at
// once: time recorded on it right after the save belongs to it, and its time
// list is its own (empty) one.
class TstE2ENewProject : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpDemoDatabase(QStringLiteral("e2enewproject"));
        // The demo's running stamp ends before the program starts: the user may start a new one.
        exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ENDE=BEGINN WHERE ENDE IS NULL"));
    }
    void init()
    {
        TJEXClock::reset();
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        TJEXClock::reset();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void stampStartedAfterTheFirstSaveBelongsToTheProject();
    void stampAddedAfterTheFirstSaveOpensTheEditor();
    void firstSaveTakesItsPlaceInTheSortedList();
    void firstSaveOutsideTheSearchStaysShown();
    void nameLongerThanItsColumnIsRefused();

private:
    // "Übersicht" → "Neues Projekt" → the name typed → "Speichern"; the new project's key into project.
    void saveNewProject(const QString& name, int& project);
};

void TstE2ENewProject::saveNewProject(const QString& name, int& project)
{
    project = 0;
    click(widget(QStringLiteral("btnAddProject")));
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    QTRY_COMPARE_WITH_TIMEOUT(pager->currentWidget()->objectName(), QStringLiteral("pProjectDetails"), 2000);
    type(widget(QStringLiteral("edDescription")), name);
    click(widget(QStringLiteral("btnSave")));
    const QVariantMap byName{{"N", name}};
    const QString key = QStringLiteral("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME=:N");
    QTRY_VERIFY_WITH_TIMEOUT(scalar(key, byName).toInt() > 0, 2000);
    project = scalar(key, byName).toInt();
}

void TstE2ENewProject::stampStartedAfterTheFirstSaveBelongsToTheProject()
{
    int project = 0;
    saveNewProject(QStringLiteral("Neues Testprojekt"), project);
    QVERIFY(project > 0);
    click(widget(QStringLiteral("btnStartTime")));
    const QString open = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ENDE IS NULL");
    QTRY_COMPARE(scalar(open).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT ZP_ID FROM ZEITEN_STEMPEL WHERE ENDE IS NULL")).toInt(), project);
    // The project's own time list shows the running stamp.
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    QTRY_COMPARE(times->model()->rowCount(), 1);
}

void TstE2ENewProject::stampAddedAfterTheFirstSaveOpensTheEditor()
{
    int project = 0;
    saveNewProject(QStringLiteral("Zweites Testprojekt"), project);
    QVERIFY(project > 0);
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    QCOMPARE(times->model()->rowCount(), 0);
    // "Nachtragen" opens the editor of a new stamp (no "changed meanwhile" warning); cancelled, nothing is stored.
    bool opened = false;
    whenModal(QStringLiteral("frmTime"), [&](QWidget* editor) {
        opened = true;
        pressKey(editor, Qt::Key_Escape);
    });
    click(widget(QStringLiteral("btnAddTime")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY(opened);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P"), {{"P", project}}).toInt(), 0);
}

// Sorted by name, the list shows a project saved for the first time where
// its name puts it: where "Aktualisieren" (F5) shows it too.
void TstE2ENewProject::firstSaveTakesItsPlaceInTheSortedList()
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << cell(list, row, QStringLiteral("Projektname"));
        return shown;
    };
    QHeaderView* header = list->horizontalHeader();
    const int column = columnOf(list, QStringLiteral("Projektname"));
    QVERIFY(column >= 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
    const auto sorted = [&names] {
        const QStringList shown = names();
        return std::is_sorted(shown.cbegin(), shown.cend());
    };
    QTRY_VERIFY2(sorted(), qPrintable(names().join(QLatin1Char('|'))));

    const QString name = QStringLiteral("Kalkulation Lager");
    int project = 0;
    saveNewProject(name, project);
    QVERIFY(project > 0);
    click(widget(QStringLiteral("btnToList")));
    QTRY_VERIFY(widget<QTableView>(QStringLiteral("grdProjects")));
    const QStringList shown = names();
    QVERIFY2(shown.indexOf(name) >= 0 && shown.indexOf(name) < shown.size() - 1, qPrintable(shown.join(QLatin1Char('|'))));
    pressKey(list, Qt::Key_F5);
    QTRY_COMPARE(names(), shown);
    QCOMPARE(cell(list, list->currentIndex().row(), QStringLiteral("Projektname")), name);
}

// A search that leaves the new project out: after its save it stays the
// project shown and the list's current row.
void TstE2ENewProject::firstSaveOutsideTheSearchStaysShown()
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), QStringLiteral("Serverumstellung"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    const QString name = QStringLiteral("Kalkulation Halle");
    int project = 0;
    saveNewProject(name, project);
    QVERIFY(project > 0);
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), name);
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    QCOMPARE(times->model()->rowCount(), 0);
    click(widget(QStringLiteral("btnToList")));
    QTRY_VERIFY(widget<QTableView>(QStringLiteral("grdProjects")));
    QCOMPARE(cell(list, list->currentIndex().row(), QStringLiteral("Projektname")), name);
}

// 101 characters typed as the name: "Speichern" says how long a name may be,
// the typed name stays in the field and nothing is stored; shortened to 100
// it is saved.
void TstE2ENewProject::nameLongerThanItsColumnIsRefused()
{
    const QString countProjects = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT");
    const int before = scalar(countProjects).toInt();
    click(widget(QStringLiteral("btnAddProject")));
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    QTRY_COMPARE_WITH_TIMEOUT(pager->currentWidget()->objectName(), QStringLiteral("pProjectDetails"), 2000);
    auto* name = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(name);
    const QString tooLong = QStringLiteral("Überlanger Projektname ").leftJustified(101, QLatin1Char('x'));
    type(name, tooLong);
    const int shown = m_script.count();
    click(widget(QStringLiteral("btnSave")));
    QTRY_COMPARE(m_script.count(), shown + 1);
    const QString message = m_script.last().content;
    QVERIFY2(message.contains(QStringLiteral("Projektname")) && message.contains(QStringLiteral("100")),
             qPrintable(message));
    QCOMPARE(name->text(), tooLong);
    QCOMPARE(scalar(countProjects).toInt(), before);

    const QString fitting = tooLong.left(100);
    type(name, fitting);
    click(widget(QStringLiteral("btnSave")));
    QTRY_COMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE NAME=:N"), {{"N", fitting}}).toInt(), 1);
    QCOMPARE(m_script.count(), shown + 1);
}

QTEST_MAIN(TstE2ENewProject)
#include "tst_e2e_newproject.moc"
