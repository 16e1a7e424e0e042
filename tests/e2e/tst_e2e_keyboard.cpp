#include "MainWindowTest.h"

#include "platform/TJEXClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// The main window without a mouse: sign-in, lists, tool-bar buttons and the
// project's fields by keys alone (1280×800, demo data).
class TstE2EKeyboard : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void listsLetTabGoAndOpenTheirRowOnEnter_data();
    void listsLetTabGoAndOpenTheirRowOnEnter();
    void recordAndSaveByKeysOnly();
    void toolButtonsHaveTheirOwnAltLetters_data();
    void toolButtonsHaveTheirOwnAltLetters();

private:
    QWidget* currentPage();
    QString currentProjectName();
    // Arrows down the focused project list until the row of the name is current.
    bool arrowTo(QTableView* list, const QString& name);
};

void TstE2EKeyboard::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2ekeys"));
}

void TstE2EKeyboard::cleanup()
{
    endProgram();
    TJEXClock::reset();
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2EKeyboard::cleanupTestCase()
{
    m_other.close();
}

QWidget* TstE2EKeyboard::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager ? pager->currentWidget() : nullptr;
}

bool TstE2EKeyboard::arrowTo(QTableView* list, const QString& name)
{
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= list->model()->rowCount(); ++i) {
        if (cell(list, list->currentIndex().row(), QStringLiteral("Projektname")) == name)
            return true;
        key(Qt::Key_Down);
    }
    return false;
}

void TstE2EKeyboard::listsLetTabGoAndOpenTheirRowOnEnter_data()
{
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Tab and Shift+Tab leave a list (the arrows move between its rows) and Enter,
// the main one or the number pad's, opens the current row, as a double click does.
void TstE2EKeyboard::listsLetTabGoAndOpenTheirRowOnEnter()
{
    QFETCH(int, enter);
    QFETCH(int, modifiers);
    startProgram();
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() >= 3);
    QVERIFY2(tabTo(QStringLiteral("grdProjects")), "Tab never reaches the project list");
    const int rowBefore = list->currentIndex().row();
    key(Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() != list, "Tab stays in the project list");
    QCOMPARE(list->currentIndex().row(), rowBefore);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), list);

    QVERIFY(arrowTo(list, QStringLiteral("Interne Dokumentation")));
    key(Qt::Key(enter), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectDetails"));
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Dokumentation"));
}

// Sign in, open a project, stop its running stamp, start and stop a new one,
// change the name and save: keys only.
void TstE2EKeyboard::recordAndSaveByKeysOnly()
{
    startProgram(QStringLiteral("demo"), QStringLiteral("demo"), SignInBy::Keys);
    E2E_CHECK();
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() >= 3);
    QVERIFY(tabTo(QStringLiteral("grdProjects")));
    QVERIFY(arrowTo(list, QStringLiteral("Interne Dokumentation")));
    key(Qt::Key_Return);
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectDetails"));
    const QVariantMap project{{"P", scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'")}};
    const QString running = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND ENDE IS NULL");
    const QString stamps = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND DEL_FLAG=0");
    QCOMPARE(scalar(running, project).toInt(), 1);
    const int stampsBefore = scalar(stamps, project).toInt();

    // Alt+T stops the demo's running stamp; its editor saves with Alt+S.
    const auto saveEditorByKeys = [this] {
        whenModal(QStringLiteral("frmTime"), [](QWidget* editor) {
            QApplication::setActiveWindow(editor);  // as the window system does with a new dialog
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == editor);
            key(Qt::Key_S, Qt::AltModifier);
        });
    };
    // A whole minute well after the demo stamp's start, so the new stamp follows it.
    QDateTime base = TJEXClock::now().addSecs(3600);
    base.setTime(QTime(base.time().hour(), base.time().minute()));
    TJEXClock::setNow(base);
    saveEditorByKeys();
    key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QTRY_COMPARE(scalar(running, project).toInt(), 0);

    // Started and stopped again.
    key(Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(scalar(running, project).toInt(), 1);
    TJEXClock::setNow(base.addSecs(10 * 60));
    saveEditorByKeys();
    key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QTRY_COMPARE(scalar(running, project).toInt(), 0);
    QCOMPARE(scalar(stamps, project).toInt(), stampsBefore + 1);

    // The name changed in its field and saved with Alt+S.
    QVERIFY2(tabTo(QStringLiteral("edDescription")), "Tab never reaches the project name");
    key(Qt::Key_End);
    typeKeys(QStringLiteral(" 2027"));
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(scalar("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", project).toString(),
                 QStringLiteral("Interne Dokumentation 2027"));
}

void TstE2EKeyboard::toolButtonsHaveTheirOwnAltLetters_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("page");
    QTest::newRow("list page") << QString() << QStringLiteral("pProjectList");
    QTest::newRow("project page") << QStringLiteral("Serverumstellung Müller") << QStringLiteral("pProjectDetails");
    QTest::newRow("archive page") << QStringLiteral("Wartung erstes Quartal") << QStringLiteral("pArchive");
}

// The buttons within the project's field groups act on their field, not on the page.
static bool insideFieldGroup(QWidget* button)
{
    for (QWidget* w = button->parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("grpProject") || w->objectName() == QLatin1String("KundatGB"))
            return true;
    return false;
}

// Every tool-bar button a page shows has an Alt letter, none is taken by a menu
// of the menu bar, and a letter leads to one button only (the panes' buttons of
// the same caption share theirs on purpose: Alt moves between them).
void TstE2EKeyboard::toolButtonsHaveTheirOwnAltLetters()
{
    QFETCH(QString, project);
    QFETCH(QString, page);
    startProgram();
    if (!project.isEmpty()) {
        auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
        QVERIFY(list);
        QTRY_VERIFY(list->model()->rowCount() >= 3);
        QVERIFY(tabTo(QStringLiteral("grdProjects")));
        QVERIFY(arrowTo(list, project));
        key(Qt::Key_Return);
    }
    QTRY_COMPARE(currentPage()->objectName(), page);
    const QString menuLetters = QStringLiteral("dae");  // Datei, Ansicht, Extras
    QMap<QChar, QString> captionOf;
    for (QAbstractButton* button : currentPage()->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->inherits("TGUXToolbutton") || insideFieldGroup(button))
            continue;
        const QString text = button->text();
        const int amp = text.indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(button->objectName() + QStringLiteral(" has no Alt letter")));
        const QChar letter = text.at(amp + 1).toLower();
        QVERIFY2(!menuLetters.contains(letter), qPrintable(text + QStringLiteral(" takes a menu's letter")));
        QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(button->objectName() + QStringLiteral(" is not in the tab order")));
        const QString caption = QString(text).remove(QLatin1Char('&'));
        QVERIFY2(!captionOf.contains(letter) || captionOf.value(letter) == caption,
                 qPrintable(QStringLiteral("Alt+%1 for \"%2\" and \"%3\"").arg(letter).arg(captionOf.value(letter), caption)));
        captionOf.insert(letter, caption);
    }
    QVERIFY(captionOf.size() >= 3);
}

QTEST_MAIN(TstE2EKeyboard)
#include "tst_e2e_keyboard.moc"
