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
    void searchTypedBeforeOpeningWaitsForTheList_data();
    void searchTypedBeforeOpeningWaitsForTheList();

private:
    QString currentPage();
    // Searched for, Enter pressed, the project's row opened: the page it shows.
    void openBySearch(const QString& search, const QString& name, const QString& page, const QString& openBy);
};

QString TstE2EOpenPage::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2EOpenPage::openBySearch(const QString& search, const QString& name, const QString& page,
                                  const QString& openBy)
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
    const int row = rowWith(list, QStringLiteral("Projektname"), name);
    if (openBy == QLatin1String("double click")) {
        doubleClickRow(list, row);
    } else {
        clickRow(list, row);
        if (openBy == QLatin1String("Enter"))
            key(Qt::Key_Return);
        else
            click(widget(openBy));
    }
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
    QTest::addColumn<QString>("openBy");  // double click, Enter in the list, "Projekt"
    QTest::addColumn<QString>("backBy");  // "Übersicht", F6
    const QStringList closed{"erstes Q", "Wartung erstes Quartal", "pArchive"};
    const QStringList active{"Server", "Serverumstellung Müller", "pProjectDetails"};
    for (const auto& [openBy, backBy] : {std::pair{"double click", "btnProjectList"}, std::pair{"Enter", "F6"},
                                         std::pair{"btnProjectDetails", "btnProjectList"}}) {
        QTest::addRow("closed, then active; %s, %s", openBy, backBy)
            << closed[0] << closed[1] << closed[2] << active[0] << active[1] << active[2] << openBy << backBy;
        QTest::addRow("active, then closed; %s, %s", openBy, backBy)
            << active[0] << active[1] << active[2] << closed[0] << closed[1] << closed[2] << openBy << backBy;
    }
}

// Each project in turn, back to the list in between: the page is the one of
// the project opened, and the active project's name can be edited there.
void TstE2EOpenPage::projectOpensOnThePageOfItsOwnRow()
{
    QFETCH(QString, firstSearch);
    QFETCH(QString, first);
    QFETCH(QString, firstPage);
    QFETCH(QString, secondSearch);
    QFETCH(QString, second);
    QFETCH(QString, secondPage);
    QFETCH(QString, openBy);
    QFETCH(QString, backBy);
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    openBySearch(firstSearch, first, firstPage, openBy);
    E2E_CHECK();
    if (backBy == QLatin1String("F6"))
        key(Qt::Key_F6);
    else
        click(widget(backBy));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    openBySearch(secondSearch, second, secondPage, openBy);
    E2E_CHECK();
    if (secondPage == QLatin1String("pProjectDetails")) {
        auto* name = widget<QLineEdit>(QStringLiteral("edDescription"));
        QVERIFY(name);
        QCOMPARE(name->text(), second);
        QVERIFY(name->isEnabled() && !name->isReadOnly());
    }
    QCOMPARE(m_script.count(), 0);
}

void TstE2EOpenPage::searchTypedBeforeOpeningWaitsForTheList_data()
{
    QTest::addColumn<QString>("firstSearch");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("secondSearch");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondPage");
    QTest::newRow("closed opened, active searched")
        << "erstes Q" << "Wartung erstes Quartal" << "pArchive"
        << "Server" << "Serverumstellung Müller" << "pProjectDetails";
    QTest::newRow("active opened, closed searched")
        << "Server" << "Serverumstellung Müller" << "pProjectDetails"
        << "erstes Q" << "Wartung erstes Quartal" << "pArchive";
}

// The next search typed, the project still listed opened at once (before
// the typing pause reads the list): its page keeps showing it, also after
// the pause. Back on the list the search is read, and the project it finds
// opens on its own page.
void TstE2EOpenPage::searchTypedBeforeOpeningWaitsForTheList()
{
    QFETCH(QString, firstSearch);
    QFETCH(QString, first);
    QFETCH(QString, firstPage);
    QFETCH(QString, secondSearch);
    QFETCH(QString, second);
    QFETCH(QString, secondPage);
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    auto* projects = mainWindow()->findChild<TJEXProjectController*>();
    QVERIFY(list && projects);
    type(widget(QStringLiteral("edSuche")), firstSearch);
    QTRY_VERIFY(!projects->searchPending());
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), first) >= 0);
    type(widget(QStringLiteral("edSuche")), secondSearch);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), first));
    QTRY_COMPARE(currentPage(), firstPage);
    const QString nameField = firstPage == QLatin1String("pArchive") ? QStringLiteral("edArchivName")
                                                                      : QStringLiteral("edDescription");
    QTest::qWait((TJEXProjectController::SearchTicks + 10) * TJEXProjectController::SearchInterval);
    QCOMPARE(currentPage(), firstPage);
    QCOMPARE(widget<QLineEdit>(nameField)->text(), first);

    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), second) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), second));
    QTRY_COMPARE(currentPage(), secondPage);
    const QString secondField = secondPage == QLatin1String("pArchive") ? QStringLiteral("edArchivName")
                                                                         : QStringLiteral("edDescription");
    QCOMPARE(widget<QLineEdit>(secondField)->text(), second);
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2EOpenPage)
#include "tst_e2e_openpage.moc"
