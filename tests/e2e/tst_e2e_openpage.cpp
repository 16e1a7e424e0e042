#include "MainWindowTest.h"

#include "workspace/project/core/TJEXProjectController.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A project opens on the page its own row asks for, whatever was opened
// before: an active project on the editable project page, a closed one on
// the read-only archive page, also when a search put it on the list row the
// project opened before had.
class TstE2EOpenPage : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2eopenpage")); }
    void init() { startProgram(); }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void projectOpensOnThePageOfItsOwnRow_data();
    void projectOpensOnThePageOfItsOwnRow();

private:
    QString currentPage();
    // Searched for, Enter pressed, the project's row double-clicked: the page it shows.
    void openBySearch(const QString& search, const QString& name, const QString& page);
};

QString TstE2EOpenPage::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2EOpenPage::openBySearch(const QString& search, const QString& name, const QString& page)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    auto* edit = widget<QLineEdit>(QStringLiteral("edSuche"));
    type(edit, search);
    pressKey(edit, Qt::Key_Return);
    // The list is read again once the typing pauses.
    auto* projects = mainWindow()->findChild<TJEXProjectController*>();
    QVERIFY(projects);
    QTRY_VERIFY(!projects->searchPending());
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), name) >= 0);
    QTest::qWait(100);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), name));
    QTRY_COMPARE(currentPage(), page);
    QTest::qWait(50);
    QCOMPARE(currentPage(), page);
}

void TstE2EOpenPage::projectOpensOnThePageOfItsOwnRow_data()
{
    QTest::addColumn<QString>("firstSearch");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("secondSearch");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondPage");
    QTest::newRow("closed, then active")
        << "erstes Q" << "Wartung erstes Quartal" << "pArchive"
        << "Server" << "Serverumstellung Müller" << "pProjectDetails";
    QTest::newRow("active, then closed")
        << "Server" << "Serverumstellung Müller" << "pProjectDetails"
        << "erstes Q" << "Wartung erstes Quartal" << "pArchive";
}

// Each project in turn, back to the list with "Übersicht" in between: the
// page is the one of the project opened, and the active project's name can
// be edited there.
void TstE2EOpenPage::projectOpensOnThePageOfItsOwnRow()
{
    QFETCH(QString, firstSearch);
    QFETCH(QString, first);
    QFETCH(QString, firstPage);
    QFETCH(QString, secondSearch);
    QFETCH(QString, second);
    QFETCH(QString, secondPage);
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    openBySearch(firstSearch, first, firstPage);
    E2E_CHECK();
    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    openBySearch(secondSearch, second, secondPage);
    E2E_CHECK();
    if (secondPage == QLatin1String("pProjectDetails")) {
        auto* name = widget<QLineEdit>(QStringLiteral("edDescription"));
        QVERIFY(name);
        QCOMPARE(name->text(), second);
        QVERIFY(name->isEnabled() && !name->isReadOnly());
    }
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2EOpenPage)
#include "tst_e2e_openpage.moc"
