/*
 * init builds one project in the demo client database, opens the data module, signs in silently as
 * demo and shows the main window, then waits until the project grid has rows and a project is
 * current. cleanup drops the window before closing the data module. The tests fetch QAccessible
 * interfaces by object name and check role, name, checkable state and action names. They change
 * pages through the press action alone.
 */
#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"

#include "data/TDM1.h"
#include "signin/TJEXClients.h"
#include "ui/TJEXUiContext.h"
#include "signin/forms/TfrmLogin.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/TProjectListPage.h"

#include <QAccessible>
#include <QtTest>

// What assistive technology is told about the signed-in main window and the
// sign-in form: buttons are push buttons (toggle buttons where they stay
// pressed) whose press action clicks them, and fields are named by their captions.
class TstAccessibility : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsReportAsPushButtons_data();
    void buttonsReportAsPushButtons();
    void pressActionClicksTheButton();
    void fieldsCarryTheirCaption_data();
    void fieldsCarryTheirCaption();
    void signInFormReadsOut();

private:
    // Returns nullptr when root has no widget of that name, so callers check the result with
    // QVERIFY before they use it.
    QAccessibleInterface* accessibleOf(QWidget* root, const QString& objectName);

    // Created in init and reset in cleanup before the data module closes, because the window is
    // built on that module.
    std::unique_ptr<TfrmProject> m_window;
};

void TstAccessibility::initTestCase()
{
    QVERIFY(setUpDemoClient(QStringLiteral("accessibility")));
}

void TstAccessibility::init()
{
    // Every test starts from exactly one project, so grdProjects has a row to select and a current
    // project to show.
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_MITARBEITER", "ZEITEN_PROJEKT"});
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER) VALUES (1, 0, 'Netzwerk', '000007')");
    // The insert returns no id, so the new project's id is read back as the highest ZP_ID and used
    // to make member 1 a member of that project.
    const int project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:ID, 1)", {{"ID", project}});
    QVERIFY(openDataModule());
    // With the remembered sign-in, the window signs in without showing the sign-in form.
    rememberSignIn(*m_dm->Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    m_window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    m_window->resize(1280, 800);
    m_window->show();
    // The grid fills only after show: the project must be listed and current before any test
    // drives the pages.
    QTRY_VERIFY(win::gridRows(m_window.get(), "grdProjects") > 0);
    QTRY_VERIFY(m_window->CurrentProjectId() > 0);
    // Messages recorded during start-up are dropped, so a test sees only its own.
    m_script.clear();
}

void TstAccessibility::cleanup()
{
    // The window goes first because it was built on the data module.
    m_window.reset();
    closeDataModule();
}

QAccessibleInterface* TstAccessibility::accessibleOf(QWidget* root, const QString& objectName)
{
    auto* widget = root->findChild<QWidget*>(objectName);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

void TstAccessibility::buttonsReportAsPushButtons_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("toggles");
    // btnProjectList is pressed because the list page shows at start. btnProjectDetails is
    // checkable but up.
    QTest::newRow("tool button") << "btnToList" << "zur Liste" << false;
    QTest::newRow("new project") << "btnAddProject" << "Neues Projekt" << false;
    QTest::newRow("page button, stays pressed") << "btnProjectList" << "Übersicht" << true;
    QTest::newRow("page button, up") << "btnProjectDetails" << "Projekt" << true;
}

void TstAccessibility::buttonsReportAsPushButtons()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(bool, toggles);
    QAccessibleInterface* button = accessibleOf(m_window.get(), objectName);
    QVERIFY2(button, qPrintable(objectName));
    QCOMPARE(button->role(), QAccessible::PushButton);
    QCOMPARE(button->text(QAccessible::Name), name);
    QCOMPARE(bool(button->state().checkable), toggles);
    QAccessibleActionInterface* actions = button->actionInterface();
    QVERIFY(actions);
    const QStringList names = actions->actionNames();
    // A disabled button must not offer press. Toggle is never offered, not even by checkable page
    // buttons, so assistive tools press them rather than toggle them.
    if (button->state().disabled) {
        QVERIFY(!names.contains(QAccessibleActionInterface::pressAction()));
    } else {
        QVERIFY(names.contains(QAccessibleActionInterface::pressAction()));
    }
    QVERIFY(!names.contains(QAccessibleActionInterface::toggleAction()));
}

void TstAccessibility::pressActionClicksTheButton()
{
    QAccessibleInterface* list = accessibleOf(m_window.get(), QStringLiteral("btnProjectList"));
    QAccessibleInterface* details = accessibleOf(m_window.get(), QStringLiteral("btnProjectDetails"));
    QVERIFY(list && details);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
    QVERIFY(list->state().checked);
    QVERIFY(!details->state().checked);

    // The press action alone must switch the page and move the checked state from the list button
    // to the details button.
    details->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    QVERIFY(details->state().checked);
    QVERIFY(!list->state().checked);

    // A plain tool button is pressed, not toggled: it goes back to the list and is never left down.
    QAccessibleInterface* toList = accessibleOf(m_window.get(), QStringLiteral("btnToList"));
    QVERIFY(toList);
    toList->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
    QVERIFY(!toList->state().checked);
    QVERIFY(!toList->state().pressed);
}

void TstAccessibility::fieldsCarryTheirCaption_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::newRow("project name") << "edDescription" << "Projektname";
    QTest::newRow("customer") << "CustomerEdit" << "Kunde";
    QTest::newRow("status") << "cbStatus" << "Status";
    QTest::newRow("progress") << "edProgress" << "Fortschritt";
    QTest::newRow("planned start") << "dtPlanStart" << "Geplanter Start";
    QTest::newRow("planned end") << "dtPlanEnd" << "Geplantes Ende";
}

void TstAccessibility::fieldsCarryTheirCaption()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    // The captioned fields are on the project page, so that page is opened first.
    QVERIFY(win::click(m_window.get(), "btnProjectDetails"));
    QTRY_COMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    QAccessibleInterface* field = accessibleOf(m_window.get(), objectName);
    QVERIFY2(field, qPrintable(objectName));
    // The caption is the field's label; a combo box is named by its choice and labelled by the caption.
    const auto labels = field->relations(QAccessible::Label);
    // There must be exactly one label relation, and its name is the caption. A combo box's own
    // name is its current choice, so only the other roles also compare their own name.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), name);
    if (field->role() != QAccessible::ComboBox)
        QCOMPARE(field->text(QAccessible::Name), name);
}

void TstAccessibility::signInFormReadsOut()
{
    // The sign-in form is only constructed, not shown. The button must be a non-checkable push
    // button, and the user field is named by its caption including the colon.
    TfrmLogin login(*m_dm->Clients, m_ui->Dialog());
    QAccessibleInterface* button = accessibleOf(&login, QStringLiteral("btnLogin"));
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::PushButton);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Anmelden"));
    QVERIFY(!button->state().checkable);
    QAccessibleInterface* user = accessibleOf(&login, QStringLiteral("edUserName"));
    QVERIFY(user);
    QCOMPARE(user->text(QAccessible::Name), QStringLiteral("Benutzername:"));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
