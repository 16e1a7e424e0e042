#include "MainWindowTest.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// The project's record lock as another program on the database sees it,
// while a user edits the project in the real window: taken with the first
// change, given back when the change is stored; a project another program
// holds cannot be changed here.
class TstE2ELocks : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2e_locks")); }
    void init() { startProgram(); }
    void cleanup();
    void projectLockLastsFromTheChangeToItsSave();
    void projectHeldElsewhereStaysUnchanged();

private:
    void openProject(const QString& name);
    bool lockIsFree() { return scalar("SELECT IS_FREE_LOCK(:L)", {{"L", m_lockName}}).toInt() == 1; }
    QString storedName() { return scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", m_project}}).toString(); }

    int m_project = 0;
    QString m_lockName;
};

void TstE2ELocks::cleanup()
{
    endProgram();
    scalar("SELECT RELEASE_ALL_LOCKS()");
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2ELocks::openProject(const QString& name)
{
    m_project = scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME=:N", {{"N", name}}).toInt();
    QVERIFY(m_project > 0);
    // The name other programs of the ERP use for the project's lock.
    m_lockName = scalar("SELECT CONCAT(DATABASE(), '_MOD_12010_RECID_', :P)", {{"P", m_project}}).toString();
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), name);
    QTRY_COMPARE(list->model()->rowCount(), 1);
    doubleClickRow(list, 0);
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QVERIFY(pager);
    QTRY_COMPARE(pager->currentWidget()->objectName(), QStringLiteral("pProjectDetails"));
}

// Twice in a row: each change takes the lock and each save gives it back, so
// another program can edit the project as soon as the user is done.
void TstE2ELocks::projectLockLastsFromTheChangeToItsSave()
{
    openProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    QVERIFY(lockIsFree());  // showing a project takes no lock
    for (const QString& name : {QStringLiteral("Interne Dokumentation 2027"), QStringLiteral("Doku intern")}) {
        type(widget(QStringLiteral("edDescription")), name);
        E2E_CHECK();
        QVERIFY2(!lockIsFree(), qPrintable(name));
        click(widget(QStringLiteral("btnProjectList")));
        QTRY_COMPARE(storedName(), name);
        QVERIFY2(lockIsFree(), qPrintable(name));
        doubleClickRow(widget<QTableView>(QStringLiteral("grdProjects")), 0);
        QTRY_COMPARE(widget<QTabWidget>(QStringLiteral("ProjectPager"))->currentWidget()->objectName(),
                     QStringLiteral("pProjectDetails"));
    }
    QVERIFY(m_script.contents().isEmpty());
}

void TstE2ELocks::projectHeldElsewhereStaysUnchanged()
{
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    const QString before = storedName();
    QCOMPARE(scalar("SELECT GET_LOCK(:L, 0)", {{"L", m_lockName}}).toInt(), 1);
    type(widget(QStringLiteral("edDescription")), QStringLiteral("Fremd bearbeitet"));
    E2E_CHECK();
    QTRY_COMPARE(m_script.contents(),
                 QStringList{QStringLiteral("Editieren nicht möglich. Ein anderer Nutzer bearbeitet das Projekt!")});
    QVERIFY(!widget(QStringLiteral("edDescription"))->isEnabled());
    click(widget(QStringLiteral("btnProjectList")));
    QCOMPARE(storedName(), before);
    // Still the other program's: it gives it back itself, and nothing of ours stays.
    QCOMPARE(scalar("SELECT RELEASE_LOCK(:L)", {{"L", m_lockName}}).toInt(), 1);
    QVERIFY(lockIsFree());
}

QTEST_MAIN(TstE2ELocks)
#include "tst_e2e_locks.moc"
