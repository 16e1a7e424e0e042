#include "MainWindowTest.h"

#include "platform/ProgramSettings.h"
#include "ui/TGUXDialog.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A project whose save is refused when the user leaves its page keeps the
// page, whatever asked for another one: the edit stays with its values, the
// focus goes to the field the message names, and the header and the view
// menu mark the page shown. Corrected, the same way out saves it.
class TstE2ELeavePage : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpDemoDatabase(QStringLiteral("e2eleavepage"));
        ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
    }
    void init()
    {
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME=:N, FORTSCHRITT=20 WHERE PROJEKTNUMMER='000003'"),
             {{"N", Documentation}});
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void refusedSaveKeepsTheProjectPage_data();
    void refusedSaveKeepsTheProjectPage();
    void newProjectRefusedAfterYesStaysInEdit_data();
    void newProjectRefusedAfterYesStaysInEdit();

private:
    static constexpr const char* Documentation = "Interne Dokumentation";

    QString currentPage();
    // The way out of the project page the row names (a header button, "zur Liste", a key, the status bar's link).
    void leaveBy(const QString& way);
    // Tabbed into from the progress field, the date typed as a user does.
    void typeDate(const QString& picker, const QString& date);
    // The header and the view menu mark the project page, and the list's filter menu is away.
    void projectPageMarked();
    QVariant stored(const QString& column, const QString& number);
};

QString TstE2ELeavePage::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2ELeavePage::leaveBy(const QString& way)
{
    if (way == QLatin1String("F6"))
        key(Qt::Key_F6);
    else if (way == QLatin1String("F7"))
        key(Qt::Key_F7);
    else if (way == QLatin1String("StatusPanel3")) {
        const int shown = m_script.count();
        clickLink(widget<QLabel>(way), [&] { return m_script.count() > shown; });
    } else
        click(widget(way));
}

void TstE2ELeavePage::typeDate(const QString& picker, const QString& date)
{
    focus(widget(QStringLiteral("edProgress")));
    QVERIFY(tabTo(picker));
    typeKeys(date);
}

void TstE2ELeavePage::projectPageMarked()
{
    // The marked button is the bold one (its pressed look goes with a focus leaving it).
    QVERIFY(widget(QStringLiteral("btnProjectDetails"))->font().bold());
    QVERIFY(!widget(QStringLiteral("btnProjectList"))->font().bold());
    QVERIFY(!widget(QStringLiteral("btnCalendar"))->font().bold());
    QVERIFY(mainWindow()->findChild<QAction*>(QStringLiteral("miProjectDetails"))->isChecked());
    QVERIFY(!mainWindow()->findChild<QAction*>(QStringLiteral("miProjectList"))->isChecked());
    QVERIFY(!mainWindow()->findChild<QMenu*>(QStringLiteral("miFilter"))->menuAction()->isVisible());
}

QVariant TstE2ELeavePage::stored(const QString& column, const QString& number)
{
    return scalar(QStringLiteral("SELECT %1 FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER=:N").arg(column), {{"N", number}});
}

void TstE2ELeavePage::refusedSaveKeepsTheProjectPage_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");      // typed over the project's name
    QTest::addColumn<QStringList>("message");  // what the refusal says
    QTest::addColumn<QString>("focused");   // the field the message names (none: the focus stays)
    QTest::addColumn<QString>("nextPage");  // where the same way leads once the name is corrected
    const QString tooLong = QStringLiteral("Interne Dokumentation, überarbeitet ").leftJustified(101, QLatin1Char('x'));
    const QStringList tooLongText{QStringLiteral("Projektname"), QStringLiteral("100")};
    QTest::newRow("zur Liste, name too long")
        << "btnToList" << tooLong << tooLongText << "edDescription" << "pProjectList";
    QTest::newRow("zur Liste, name emptied")
        << "btnToList" << QString() << QStringList{"Der Projektname darf nicht leer sein."} << "edDescription"
        << "pProjectList";
    QTest::newRow("Übersicht") << "btnProjectList" << tooLong << tooLongText << "edDescription" << "pProjectList";
    QTest::newRow("Kalender") << "btnCalendar" << tooLong << tooLongText << "edDescription" << "pCalendar";
    QTest::newRow("Projekt") << "btnProjectDetails" << tooLong << tooLongText << "edDescription" << "pProjectDetails";
    QTest::newRow("F6") << "F6" << tooLong << tooLongText << "edDescription" << "pProjectList";
    QTest::newRow("F7") << "F7" << tooLong << tooLongText << "edDescription" << "pProjectDetails";
    // The link asks for the save first and names no field; "Speichern" then saves.
    QTest::newRow("running stamp link")
        << "StatusPanel3" << tooLong << QStringList{"Projekt muss zuerst gespeichert werden!"} << QString()
        << "pProjectDetails";
}

// "Interne Dokumentation": progress 75 and a refused name, then away from
// the page: one message, the page stays with the typed values in edit (the
// list's search, which would read the list anew, is not reachable); with a
// name that fits the same way out saves both values.
void TstE2ELeavePage::refusedSaveKeepsTheProjectPage()
{
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(QStringList, message);
    QFETCH(QString, focused);
    QFETCH(QString, nextPage);
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), QString::fromUtf8(Documentation)) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), QString::fromUtf8(Documentation)));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    auto* nameEdit = widget<QLineEdit>(QStringLiteral("edDescription"));
    auto* progress = widget<QSpinBox>(QStringLiteral("edProgress"));
    QVERIFY(nameEdit && progress);
    type(nameEdit, name);
    type(progress, QStringLiteral("75"));
    QCOMPARE(progress->value(), 75);
    const int shown = m_script.count();

    leaveBy(way);
    E2E_CHECK();
    QTRY_COMPARE(m_script.count(), shown + 1);
    for (const QString& part : message)
        QVERIFY2(m_script.last().content.contains(part), qPrintable(m_script.last().content));
    QTest::qWait(50);  // a switch would follow the message at once
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QCOMPARE(nameEdit->text(), name);
    QCOMPARE(progress->value(), 75);
    QVERIFY(widget(QStringLiteral("btnSave"))->isEnabled());  // still in edit
    QVERIFY(!mainWindow()->findChild<QWidget*>(QStringLiteral("edSuche"))->isVisible());
    if (!focused.isEmpty())
        QTRY_COMPARE(QApplication::focusWidget(), widget(focused));
    projectPageMarked();
    E2E_CHECK();
    QCOMPARE(stored(QStringLiteral("NAME"), QStringLiteral("000003")).toString(), QString::fromUtf8(Documentation));
    QCOMPARE(stored(QStringLiteral("FORTSCHRITT"), QStringLiteral("000003")).toInt(), 20);

    const QString fitting = QStringLiteral("Interne Dokumentation, überarbeitet");
    type(nameEdit, fitting);
    if (way == QLatin1String("StatusPanel3"))
        click(widget(QStringLiteral("btnSave")));
    else
        leaveBy(way);
    QTRY_COMPARE(currentPage(), nextPage);
    QTRY_COMPARE(stored(QStringLiteral("NAME"), QStringLiteral("000003")).toString(), fitting);
    QCOMPARE(stored(QStringLiteral("FORTSCHRITT"), QStringLiteral("000003")).toInt(), 75);
    QCOMPARE(m_script.count(), shown + 1);
}

void TstE2ELeavePage::newProjectRefusedAfterYesStaysInEdit_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("end");  // the planned end typed after the planned start 20.12.2026 (none: no dates)
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    const QString endBeforeStart = QStringLiteral("Das geplante Ende darf nicht vor dem geplanten Start liegen!");
    QTest::newRow("end before start, Übersicht")
        << "btnProjectList" << "Kalkulation Winterdienst" << "10.12.2026" << endBeforeStart << "dtPlanEnd";
    QTest::newRow("end before start, zur Liste")
        << "btnToList" << "Kalkulation Streudienst" << "10.12.2026" << endBeforeStart << "dtPlanEnd";
    QTest::newRow("name of blanks, Übersicht")
        << "btnProjectList" << "   " << QString() << "Der Projektname darf nicht leer sein." << "edDescription";
}

// "Neues Projekt", values that cannot be saved, the list asked for and "Ja"
// to saving it: after the refusal the new project stays on its page in edit
// with what was typed; corrected, the next "Ja" stores it.
void TstE2ELeavePage::newProjectRefusedAfterYesStaysInEdit()
{
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    const QString countProjects = QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT");
    const int before = scalar(countProjects).toInt();
    click(widget(QStringLiteral("btnAddProject")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    auto* nameEdit = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(nameEdit);
    if (!end.isEmpty()) {
        typeDate(QStringLiteral("dtPlanStart"), QStringLiteral("20.12.2026"));
        typeDate(QStringLiteral("dtPlanEnd"), end);
    }
    type(nameEdit, name);  // the name last: the refusal moves the focus, if it names another field
    E2E_CHECK();
    const int shown = m_script.count();
    m_script.answer(int(TGUXButtonId::Yes));  // "Der Vorgang wurde noch nicht gepspeichert! ..."

    leaveBy(way);
    E2E_CHECK();
    QTRY_COMPARE(m_script.count(), shown + 2);
    QVERIFY2(m_script.requests().at(shown).content.startsWith(QStringLiteral("Der Vorgang wurde noch nicht")),
             qPrintable(m_script.requests().at(shown).content));
    QCOMPARE(m_script.last().content, message);
    QTest::qWait(50);
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QCOMPARE(nameEdit->text(), name);
    if (!end.isEmpty()) {
        QCOMPARE(widget<QDateTimeEdit>(QStringLiteral("dtPlanStart"))->date(), QDate(2026, 12, 20));
        QCOMPARE(widget<QDateTimeEdit>(QStringLiteral("dtPlanEnd"))->date(), QDate(2026, 12, 10));
    }
    QVERIFY(widget(QStringLiteral("btnSave"))->isEnabled());  // still in edit
    QTRY_COMPARE(QApplication::focusWidget(), widget(focused));
    projectPageMarked();
    E2E_CHECK();
    QCOMPARE(scalar(countProjects).toInt(), before);

    QString saved = name;
    if (end.isEmpty()) {
        saved = QStringLiteral("Kalkulation Schneeräumung");
        type(nameEdit, saved);
    } else {
        typeDate(QStringLiteral("dtPlanEnd"), QStringLiteral("22.12.2026"));
    }
    m_script.answer(int(TGUXButtonId::Yes));
    leaveBy(way);
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
    QCOMPARE(m_script.count(), shown + 3);
    QTRY_COMPARE(scalar(countProjects).toInt(), before + 1);
    const QVariantMap byName{{"N", saved}};
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE NAME=:N"), byName).toInt(), 1);
    if (!end.isEmpty())
        QCOMPARE(scalar(QStringLiteral("SELECT DATE(PLAN_ENDE) FROM ZEITEN_PROJEKT WHERE NAME=:N"), byName).toDate(),
                 QDate(2026, 12, 22));
}

QTEST_MAIN(TstE2ELeavePage)
#include "tst_e2e_leavepage.moc"
