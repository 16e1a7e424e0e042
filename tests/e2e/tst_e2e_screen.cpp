#include "MainWindowTest.h"

#include "GUX/TJEXPlanner.h"
#include "platform/ProgramSettings.h"
#include "signin/TJEXLocalRegistry.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// The main window and its dialogs on the screen the test runs on: CTest runs
// it on a 1024x768, a 1280x800 and a 1920x1080 screen (the offscreen platform
// draws a frame around each window). The first start fits the window, frame
// and title bar included, on the screen (at 1920x1080 it has the 1280x800 it is
// designed at); a placement stored on another monitor or at another resolution
// is brought onto the screen at the next start; every dialog lies whole on it.
class TstE2EScreen : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_started = QRect(); }
    void cleanup()
    {
        // The next test starts where this one started: the window's place is stored at its close.
        if (QMainWindow* window = mainWindow(); window && m_started.isValid()) {
            window->showNormal();
            window->setGeometry(m_started);
        }
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void firstStartFitsTheScreen();
    void storedPlacementComesOntoTheScreen_data();
    void storedPlacementComesOntoTheScreen();
    void dialogsFitTheScreen_data();
    void dialogsFitTheScreen();
    void plannerCaptionsStandApart();
    void archiveTimeListTakesTheRoom();
    // Last: the dark style, once switched on, stays for the rest of the program.
    void projectPageKeepsItsLines_data();
    void projectPageKeepsItsLines();

private:
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static QString rectText(const QRect& rect);
    // The parts of the main window a user needs that the screen does not show whole.
    QStringList partsOffScreen();
    void openProject(const QString& name);
    void open(const QString& opener);
    // "JEX Dark Theme nutzen" ticked in the user settings and the program started anew, as it asks.
    void switchToTheDarkStyle();
    // The whole text, or what the label has no room for.
    static QString cutText(QLabel* label);
    // The program started; the window's first place in the test is kept for the next one.
    void start();

    QRect m_started;
};

namespace {

const QSize DesignedSize(1280, 800);
const int CaptionGap = 3;

}  // namespace

void TstE2EScreen::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2escreen"));
    // No placement and no style of an earlier run: the first start is one (before anything read the settings).
    QFile::remove(QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo")).fileName());
    QFile::remove(TJEXLocalRegistry::DefaultFile());
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
    giveTheClosedProjectRowsToShow();
    // A fourth stamp: more than the archive page's list shows at its least height.
    const QVariantMap closed{{"P", scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000004'")}};
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABRECHNEN, ABGERECHNET, "
         "ABRECHNUNG_TYP, DEL_FLAG, ERSTELLT, ERSTELLT_VON) VALUES (:P, -1, 1, -1, 'P', NOW() - INTERVAL 50 DAY, "
         "NOW() - INTERVAL 50 DAY + INTERVAL 2 HOUR, 0, 0, 0, 0, NOW() - INTERVAL 50 DAY, 'Dora Demo')",
         closed);
}

void TstE2EScreen::start()
{
    startProgram();
    if (QMainWindow* window = mainWindow(); window && !m_started.isValid())
        m_started = window->geometry();
}

QString TstE2EScreen::rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QStringList TstE2EScreen::partsOffScreen()
{
    QStringList off;
    QMainWindow* window = mainWindow();
    const QRect area = screenArea();
    // The frame holds the title bar with the close box.
    if (!area.contains(window->frameGeometry()))
        off << QStringLiteral("frame %1 on the screen %2").arg(rectText(window->frameGeometry()), rectText(area));
    QList<QWidget*> parts{window->statusBar()};
    for (const char* name : {"btnProjectList", "btnProjectDetails", "btnCalendar", "edSuche", "btnAddProject"})
        if (auto* part = window->findChild<QWidget*>(QString::fromLatin1(name)); part && part->isVisible())
            parts << part;
    for (QWidget* part : parts) {
        const QRect global(part->mapToGlobal(QPoint(0, 0)), part->size());
        const QRect inWindow(part->mapTo(window, QPoint(0, 0)), part->size());
        if (!area.contains(global) || !window->rect().contains(inWindow))
            off << QStringLiteral("%1 at %2").arg(part->objectName(), rectText(global));
    }
    return off;
}

// Started on a screen for the first time: the whole window is on the screen, as
// large as it is designed where the screen has room for it.
void TstE2EScreen::firstStartFitsTheScreen()
{
    start();
    E2E_CHECK();
    QMainWindow* window = mainWindow();
    const QStringList off = partsOffScreen();
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    const QSize size = window->size();
    QVERIFY(size.width() <= DesignedSize.width() && size.height() <= DesignedSize.height());
    if (screenArea().width() >= 1920)
        QCOMPARE(size, DesignedSize);
    else  // the room of the screen is used, not a small part of it
        QVERIFY2(window->frameGeometry().height() >= screenArea().height() - 40, qPrintable(rectText(window->geometry())));
}

void TstE2EScreen::storedPlacementComesOntoTheScreen_data()
{
    QTest::addColumn<QRect>("left");
    QTest::addColumn<bool>("maximized");
    const QRect area = screenArea();
    QTest::newRow("on a monitor right of it, now gone") << QRect(area.right() + 200, 100, 1280, 800) << false;
    QTest::newRow("above left of it") << QRect(-900, -700, 1280, 800) << false;
    QTest::newRow("larger than a smaller resolution")
        << QRect(area.left() + 100, area.top() + 60, area.width() + 300, area.height() + 200) << false;
    QTest::newRow("maximized on a monitor now gone") << QRect(area.right() + 200, 100, 1280, 800) << true;
}

// The user left the window on a monitor that is gone, or larger than the screen
// is now: at the next start the window lies whole on the screen.
void TstE2EScreen::storedPlacementComesOntoTheScreen()
{
    QFETCH(QRect, left);
    QFETCH(bool, maximized);
    start();
    E2E_CHECK();
    QMainWindow* window = mainWindow();
    window->setGeometry(left);
    QTRY_COMPARE(window->geometry(), left);
    if (maximized)
        window->showMaximized();
    endProgram();  // stores where the window was

    m_startsAtDesignedSize = false;
    start();
    m_startsAtDesignedSize = true;
    E2E_CHECK();
    window = mainWindow();
    QTRY_VERIFY(partsOffScreen().isEmpty());
    QCOMPARE(window->isMaximized(), maximized);
    if (maximized) {
        window->showNormal();
        QTRY_VERIFY2(partsOffScreen().isEmpty(), qPrintable(partsOffScreen().join(QLatin1Char('\n'))));
    }
}

void TstE2EScreen::openProject(const QString& name)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), name);
    QTRY_VERIFY(list->model()->rowCount() == 1 && cell(list, 0, QStringLiteral("Projektname")) == name);
    doubleClickRow(list, 0);
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    QTRY_VERIFY(pager->currentWidget()->objectName() != QLatin1String("pProjectList"));
}

// What opens the dialog: a button's name, "menu/item" of the main menu, or "F3 in <field>".
void TstE2EScreen::open(const QString& opener)
{
    if (opener.startsWith(QLatin1String("F3 in "))) {
        pressKey(widget(opener.mid(6)), Qt::Key_F3);
    } else if (opener.contains(QLatin1Char('/'))) {
        chooseMenu(opener.section(QLatin1Char('/'), 0, 0), opener.section(QLatin1Char('/'), 1));
    } else if (auto* action = mainWindow()->findChild<QAction*>(opener)) {
        // A button inside a field (the document's "Vorgang zuweisen").
        for (QObject* shown : action->associatedObjects())
            if (auto* button = qobject_cast<QToolButton*>(shown); button && button->isVisible())
                click(button);
    } else {
        QWidget* button = widget(opener);
        QTRY_VERIFY2(button && button->isEnabled(), qPrintable(opener));
        click(button);
    }
}

void TstE2EScreen::dialogsFitTheScreen_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("inner");  // a dialog opened from the dialog
    const QString project = QStringLiteral("Serverumstellung Müller");
    QTest::newRow("print with its layout designer") << project << "btnPrintProject2" << "frmPrint" << "btnEdit";
    QTest::newRow("due tasks") << QString() << "btnTodoDue" << "frmTodoDueDate" << QString();
    QTest::newRow("settings") << QString() << "Datei/allgemeine Einstellungen" << "frmSettings" << QString();
    QTest::newRow("user settings") << QString() << "Datei/benutzerdefinierte Einstellungen" << "frmUserSettings"
                                   << QString();
    QTest::newRow("about") << QString() << "Hilfe/Info" << "frmAbout" << QString();
    QTest::newRow("stamp editor") << project << "btnEditTime" << "frmTime" << QString();
    QTest::newRow("task editor") << project << "btnEditTodo" << "frmTodo" << QString();
    QTest::newRow("customer information") << project << "btnInfo" << "frmCustomerInfo" << QString();
    QTest::newRow("text blocks") << project << "btnTextModul" << "frmTextComponent" << QString();
    QTest::newRow("address picker") << QStringLiteral("Interne Dokumentation") << "F3 in CustomerEdit"
                                    << "frmAddress" << QString();
    QTest::newRow("document selection") << QStringLiteral("Interne Dokumentation") << "ReceiptButton"
                                        << "frmSelectProcess" << QString();
    QTest::newRow("remote support") << QStringLiteral("Interne Dokumentation") << "btnAddTeamviewer"
                                    << "frmTeamviewer" << QString();
    QTest::newRow("billing") << QStringLiteral("Fernwartung Mailserver") << "btnFinish" << "frmFinish" << QString();
}

// Each dialog, opened as the user opens it, lies whole on the screen: its frame
// with the title bar and everything in it.
void TstE2EScreen::dialogsFitTheScreen()
{
    QFETCH(QString, project);
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    QFETCH(QString, inner);
    start();
    E2E_CHECK();
    if (!project.isEmpty())
        openProject(project);
    E2E_CHECK();
    QStringList off;
    const auto check = [&](QWidget* form) {
        if (!screenArea().contains(form->frameGeometry()))
            off << QStringLiteral("%1 at %2 on the screen %3 (least %4x%5)")
                       .arg(form->objectName(), rectText(form->frameGeometry()), rectText(screenArea()))
                       .arg(form->minimumSizeHint().width())
                       .arg(form->minimumSizeHint().height());
    };
    const auto closeByKey = [this](QWidget* form) {
        pressKey(form, Qt::Key_Escape);
        QTRY_VERIFY(!form->isVisible());
    };
    whenModal(dialog, [&](QWidget* form) {
        check(form);
        if (!inner.isEmpty()) {
            QWidget* button = widget(inner, form);
            QTRY_VERIFY(button && button->isEnabled());
            whenModal(QStringLiteral("frmReportDesigner"), [&](QWidget* designer) {
                check(designer);
                designer->close();
            });
            click(button);
        }
        closeByKey(form);
    });
    open(opener);
    // The address picker and the document selection read their lists when first shown.
    QTRY_VERIFY2_WITH_TIMEOUT(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))), 15000);
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

// The calendar's views one after the other: the captions over the day columns
// ("07.12", "Mo 07.12" ...) never run into each other, however narrow the
// columns; a narrow one shows a short form ("07.").
void TstE2EScreen::plannerCaptionsStandApart()
{
    start();
    E2E_CHECK();
    click(widget(QStringLiteral("btnCalendar")));
    auto* planner = widget<TJEXPlanner>(QStringLiteral("Planner"));
    QVERIFY(planner);
    for (const char* view : {"btnMonthPlanner", "btnWeekPlanner", "btnPlanner"}) {
        click(widget(QString::fromLatin1(view)));
        E2E_CHECK();
        QTRY_VERIFY(!planner->columnCaptionRects().isEmpty());
        const QList<QRect> rects = planner->columnCaptionRects();
        const QStringList captions = planner->columnCaptions();
        // A few pixels between neighbours, so that the eye tells them apart.
        for (int i = 0; i + 1 < rects.size(); ++i)
            QVERIFY2(rects.at(i).right() + CaptionGap < rects.at(i + 1).left(),
                     qPrintable(QStringLiteral("%1: \"%2\" ends at %3, \"%4\" starts at %5")
                                    .arg(QString::fromLatin1(view), captions.at(i))
                                    .arg(rects.at(i).right())
                                    .arg(captions.at(i + 1))
                                    .arg(rects.at(i + 1).left())));
        QVERIFY2(!captions.contains(QString()), qPrintable(captions.join(QLatin1Char(' '))));
    }
}

// The archive page of a closed project shows every stamp of its four: the
// read-only description below asks for no more room than its text.
void TstE2EScreen::archiveTimeListTakesTheRoom()
{
    start();
    E2E_CHECK();
    openProject(QStringLiteral("Wartung erstes Quartal"));
    E2E_CHECK();
    auto* times = widget<QTableView>(QStringLiteral("grdTimeArchiv"));
    QVERIFY(times);
    QTRY_COMPARE(times->model()->rowCount(), 4);
    QTRY_COMPARE(fullyVisibleRows(times), 4);
}

QString TstE2EScreen::cutText(QLabel* label)
{
    const QString text = label->text();
    const int needed = label->fontMetrics().horizontalAdvance(text);
    if (text.endsWith(QChar(0x2026)) || needed > label->contentsRect().width())
        return QStringLiteral("\"%1\" (%2 px, has %3)").arg(text).arg(needed).arg(label->contentsRect().width());
    return QString();
}

void TstE2EScreen::switchToTheDarkStyle()
{
    whenModal(QStringLiteral("frmUserSettings"), [&](QWidget* form) {
        auto* dark = widget<QAbstractButton>(QStringLiteral("chkDarkTheme"), form);
        QVERIFY(dark);
        if (!dark->isChecked())
            click(dark);
        click(widget(QStringLiteral("btnSave"), form));
    });
    m_script.answer(TGUXButtonId::OK);  // "Nach einem Themewechsel müssen Sie die Anwendung neu starten!"
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("benutzerdefinierte Einstellungen"));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    endProgram();
    start();
}

void TstE2EScreen::projectPageKeepsItsLines_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");  // empty: as the window started on the screen
    for (const bool dark : {false, true}) {
        const char* style = dark ? "JEX Dark" : "Windows";
        QTest::addRow("%s, as started", style) << dark << QSize();
        // Maximized on a 1024x768 screen under a title bar and a panel.
        QTest::addRow("%s, 1024x749", style) << dark << QSize(1024, 749);
    }
}

// The project with its document: the line "geändert <when> von <who>" shows
// whole where its row has room, and the time list keeps three whole rows above
// its scroll bar, in both styles and in a maximized window of a small screen.
void TstE2EScreen::projectPageKeepsItsLines()
{
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    start();
    E2E_CHECK();
    if (dark) {
        switchToTheDarkStyle();
        E2E_CHECK();
    }
    if (size.isValid()) {
        mainWindow()->resize(size);
        QTRY_COMPARE(mainWindow()->size(), size);
    }
    openProject(QStringLiteral("Serverumstellung Müller"));
    E2E_CHECK();
    auto* changed = widget<QLabel>(QStringLiteral("lblReceiptChanged"));
    QVERIFY(changed);
    QTRY_VERIFY(changed->text().startsWith(QStringLiteral("geändert ")));
    QTRY_VERIFY2(cutText(changed).isEmpty(), qPrintable(cutText(changed)));
    QVERIFY(changed->text().endsWith(QStringLiteral(" von Dora Demo")));
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    QTRY_VERIFY(times->model()->rowCount() >= 3);
    QTRY_VERIFY2(fullyVisibleRows(times) >= 3, qPrintable(QString::number(fullyVisibleRows(times))));
}

QTEST_MAIN(TstE2EScreen)
#include "tst_e2e_screen.moc"
