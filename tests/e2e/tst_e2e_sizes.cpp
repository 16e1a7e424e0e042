#include "MainWindowTest.h"
#include "SplitterDrag.h"

#include "platform/TJEXClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>

// The main window at the screen sizes it is used on, from 1024x768 up: the
// user signs in and sizes the window; the window takes every size, the
// lists of the project and the archive page show more rows the larger the
// window, the grids reach their right edge, and no label of the pages or the
// status bar is cut.
class TstE2ESizes : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        TJEXClock::reset();
        // Every test starts with the pane sizes a new user has.
        exec("DELETE FROM REGISTRY WHERE MAINKEY='USERSETTINGS\\\\demo\\\\ZEITEN_STEMPEL' AND NAME LIKE '%SIZE%'");
        startProgram();
    }
    void cleanup()
    {
        // The window's size is stored at close: the next start has the size it was tested at.
        mainWindow()->resize(1280, 800);
        endProgram();
        TJEXClock::reset();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void windowTakesTheScreenSize_data();
    void windowTakesTheScreenSize();
    void listsGrowWithTheWindow_data();
    void listsGrowWithTheWindow();
    void draggedTimeHeightComesBackAtTheSameWindowSize();
    void projectPageLabelsFit_data();
    void projectPageLabelsFit();

private:
    void openProject(const QString& name);
    void sizeWindow(const QSize& size);
    QWidget* currentPage();
    // Grids whose last column ends short of the view's right edge.
    static QStringList gridsNotFilled(QWidget* page);
    // Labels whose text is wider than the room they have.
    static QStringList cutLabels(QWidget* page);
    // Read-only fields whose text is wider than the room they have.
    static QStringList cutFields(QWidget* page);
};

namespace {

const QList<QSize> WindowSizes{{1024, 768}, {1280, 800}, {1920, 1080}};
// What a window manager's title bar and the screen's edge take from the screen's height.
const int TitleBar = 30;
// A customer name longer than the archive page's field at 1280x800.
const QString LongCustomerName = QStringLiteral("Müller Maschinenbau GmbH Werkzeug- und Sondermaschinen");

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

}  // namespace

void TstE2ESizes::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2esizes"));
    giveTheClosedProjectRowsToShow();
    exec("UPDATE ZEITEN_PROJEKT SET KUN_NAME1=:NAME WHERE NAME='Wartung erstes Quartal'", {{"NAME", LongCustomerName}});
}

QWidget* TstE2ESizes::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager ? pager->currentWidget() : nullptr;
}

void TstE2ESizes::openProject(const QString& name)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), name);
    QTRY_VERIFY(list->model()->rowCount() == 1 && cell(list, 0, QStringLiteral("Projektname")) == name);
    doubleClickRow(list, 0);
    QTRY_VERIFY(currentPage() && currentPage()->objectName() != QLatin1String("pProjectList"));
}

// As the user drags the window's corner: the window takes the size and lays itself out anew.
void TstE2ESizes::sizeWindow(const QSize& size)
{
    QMainWindow* window = mainWindow();
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    QTest::qWait(50);  // the layouts' and splitters' passes
}

QStringList TstE2ESizes::gridsNotFilled(QWidget* page)
{
    QStringList short_;
    for (QTableView* grid : page->findChildren<QTableView*>()) {
        if (!grid->isVisible())
            continue;
        const QHeaderView* header = grid->horizontalHeader();
        const int end = header->length() - header->offset();
        if (end < grid->viewport()->width())
            short_ << QStringLiteral("%1 ends at %2 of %3").arg(grid->objectName()).arg(end).arg(grid->viewport()->width());
    }
    return short_;
}

QStringList TstE2ESizes::cutLabels(QWidget* page)
{
    QStringList cut;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
            continue;
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        // A value without bound (a customer's name) is shortened on purpose and shown whole in its tip.
        if (text.endsWith(QChar(0x2026)) && !label->toolTip().isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (needed > label->contentsRect().width())
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(label->objectName(), text)
                       .arg(needed)
                       .arg(label->contentsRect().width());
    }
    return cut;
}

QStringList TstE2ESizes::cutFields(QWidget* page)
{
    QStringList cut;
    for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
        if (!field->isVisible() || !field->isReadOnly() || field->text().isEmpty())
            continue;
        const QString text = field->text();
        if (text.endsWith(QChar(0x2026)) && field->toolTip().startsWith(text.chopped(1)))
            continue;
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width();
        const int needed = field->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(field->objectName(), text).arg(needed).arg(room);
    }
    return cut;
}

void TstE2ESizes::windowTakesTheScreenSize_data()
{
    QTest::addColumn<QSize>("size");
    for (const QSize& size : WindowSizes)
        QTest::newRow(qPrintable(sizeText(size))) << size;
}

// The window, with its menu, header and status bar and whichever page it
// shows, fits the screen below a title bar, and takes the size the user gives it.
void TstE2ESizes::windowTakesTheScreenSize()
{
    QFETCH(QSize, size);
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    QMainWindow* window = mainWindow();
    QTest::qWait(50);  // the layouts' passes after the page was shown
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    QVERIFY2(least.width() <= size.width() && least.height() <= size.height() - TitleBar,
             qPrintable(QStringLiteral("needs at least %1 on a %2 screen").arg(sizeText(least), sizeText(size))));
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    QCOMPARE(window->centralWidget()->width(), size.width());
}

void TstE2ESizes::listsGrowWithTheWindow_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("timeList");
    QTest::addColumn<QString>("taskList");
    QTest::newRow("project page") << QStringLiteral("Serverumstellung Müller") << QStringLiteral("grdTime")
                                  << QStringLiteral("grdTodo");
    QTest::newRow("archive page") << QStringLiteral("Wartung erstes Quartal") << QStringLiteral("grdTimeArchiv")
                                  << QStringLiteral("grdTodoArchiv");
}

// From 1024x768 over 1280x800 to 1920x1080: the time and the task list never
// show fewer rows, show at least three at 1024x768 (though the time list's
// columns need a scroll bar there) and at 1280x800, and the time list
// gets clearly more room at 1920x1080; every grid reaches the right edge of its view.
void TstE2ESizes::listsGrowWithTheWindow()
{
    QFETCH(QString, project);
    QFETCH(QString, timeList);
    QFETCH(QString, taskList);
    openProject(project);
    E2E_CHECK();
    auto* times = widget<QTableView>(timeList);
    auto* todos = widget<QTableView>(taskList);
    QVERIFY(times && todos);
    QTRY_VERIFY(times->model()->rowCount() >= 3);
    QTRY_VERIFY(todos->model()->rowCount() >= 3);
    // The rows shown are bounded by the data too: the room of the lists counts in whole rows as well.
    QList<int> timeRows, todoRows, timeRoom;
    for (const QSize& size : WindowSizes) {
        sizeWindow(size);
        E2E_CHECK();
        timeRows << fullyVisibleRows(times);
        timeRoom << times->viewport()->height() / times->rowHeight(0);
        todoRows << fullyVisibleRows(todos);
        const QStringList notFilled = gridsNotFilled(currentPage());
        QVERIFY2(notFilled.isEmpty(), qPrintable(sizeText(size) + QStringLiteral(": ") + notFilled.join(", ")));
    }
    const QString rows = QStringLiteral("time rows %1/%2/%3 (room for %4/%5/%6), task rows %7/%8/%9")
                             .arg(timeRows[0]).arg(timeRows[1]).arg(timeRows[2])
                             .arg(timeRoom[0]).arg(timeRoom[1]).arg(timeRoom[2])
                             .arg(todoRows[0]).arg(todoRows[1]).arg(todoRows[2]);
    QVERIFY2(timeRows[0] >= 3 && todoRows[0] >= 3, qPrintable(rows));
    QVERIFY2(timeRows[1] >= 3 && todoRows[1] >= 3, qPrintable(rows));
    QVERIFY2(timeRows[0] <= timeRows[1] && todoRows[0] <= todoRows[1], qPrintable(rows));
    QVERIFY2(timeRows[1] <= timeRows[2] && todoRows[1] <= todoRows[2], qPrintable(rows));
    // The large window gives the time list clearly more room, not only the description.
    QVERIFY2(timeRoom[1] + 2 <= timeRoom[2], qPrintable(rows));
}

// In a large window the user makes the time list lower with the handle under
// it; after a new start at that window size the list has that height again.
void TstE2ESizes::draggedTimeHeightComesBackAtTheSameWindowSize()
{
    sizeWindow({1920, 1080});
    E2E_CHECK();
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    QWidget* times = widget(QStringLiteral("grpDetails"));
    auto* splitter = widget<QSplitter>(QStringLiteral("splTime"));
    QVERIFY(times && splitter);
    const int before = times->height();
    dragHandle(splitter, -40);
    const int dragged = times->height();
    QCOMPARE(dragged, before - 40);

    // The window is closed at the size the next start expects; the dragged layout is stored at close.
    sizeWindow({1280, 800});
    endProgram();
    startProgram();
    sizeWindow({1920, 1080});
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    times = widget(QStringLiteral("grpDetails"));
    QVERIFY(times);
    QVERIFY2(qAbs(times->height() - dragged) <= 1,
             qPrintable(QStringLiteral("%1 px after the new start, %2 px dragged").arg(times->height()).arg(dragged)));
}

void TstE2ESizes::projectPageLabelsFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("page");
    for (const QSize& size : WindowSizes)
        QTest::newRow(qPrintable(QStringLiteral("project page ") + sizeText(size)))
            << size << QStringLiteral("Serverumstellung Müller") << QStringLiteral("pProjectDetails");
    for (const QSize& size : WindowSizes)
        QTest::newRow(qPrintable(QStringLiteral("archive page ") + sizeText(size)))
            << size << QStringLiteral("Wartung erstes Quartal") << QStringLiteral("pArchive");
}

// Neither the page's labels and shown fields nor the status bar's panels (the
// user, the time's sum, demo's running stamp) are cut: each shows its whole
// text, or a value without bound is shortened with "…" and shown whole in its tip.
void TstE2ESizes::projectPageLabelsFit()
{
    QFETCH(QSize, size);
    QFETCH(QString, project);
    QFETCH(QString, page);
    sizeWindow(size);
    E2E_CHECK();
    openProject(project);
    E2E_CHECK();
    QWidget* shown = currentPage();
    QCOMPARE(shown->objectName(), page);
    const QStringList cut = cutLabels(shown) + cutFields(shown) + cutLabels(mainWindow()->statusBar());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    for (const char* panel : {"StatusPanel0", "StatusPanel1", "StatusPanel3"})
        QVERIFY2(!widget<QLabel>(QString::fromLatin1(panel))->text().isEmpty(), panel);
    if (page == QLatin1String("pArchive")) {
        // The long name is there, whole or in the tip.
        auto* customer = widget<QLineEdit>(QStringLiteral("edArchivCustomer"));
        QVERIFY(customer);
        QVERIFY2(customer->text().contains(LongCustomerName) || customer->toolTip().contains(LongCustomerName),
                 qPrintable(customer->text()));
    }
}

QTEST_MAIN(TstE2ESizes)
#include "tst_e2e_sizes.moc"
