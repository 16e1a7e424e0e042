#include "MainWindowTest.h"

#include "platform/TJEXRichEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A task saved in the task editor while the project page holds a change of
// its own not yet saved: the task is stored, the project row is not (nothing
// the user typed on the page, no "geändert" stamp); the page still shows the
// change with "Speichern" lit, and "Speichern" then stores it.
class TstE2ETodoSaveLeavesProject : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2etodosave")); }
    void init()
    {
        // Changed long ago: a save now stamps another time.
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET GEAENDERT=NOW() - INTERVAL 4 DAY WHERE PROJEKTNUMMER='000001'"));
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void taskSaveLeavesThePagesChangePending_data();
    void taskSaveLeavesThePagesChangePending();

private:
    QString currentPage();
    void openProject(const QString& name);
    QVariant project(const QString& column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'").arg(column));
    }
};

QString TstE2ETodoSaveLeavesProject::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2ETodoSaveLeavesProject::openProject(const QString& name)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), name) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), name));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
}

void TstE2ETodoSaveLeavesProject::taskSaveLeavesThePagesChangePending_data()
{
    QTest::addColumn<QString>("pageChange");  // what the user changed on the project page
    QTest::newRow("text block into the description") << "text block";
    QTest::newRow("text typed into the description") << "typed";
    QTest::newRow("name typed") << "name";
}

// "Serverumstellung Müller": a change on the page (with the caret in the
// description a text block or typed text, or the name), then "Bearbeiten" on
// the current task, its priority changed, "Speichern" in the editor; the
// focus comes back to where it was.
void TstE2ETodoSaveLeavesProject::taskSaveLeavesThePagesChangePending()
{
    QFETCH(QString, pageChange);
    const QVariant changedBefore = project(QStringLiteral("GEAENDERT"));
    const QString descriptionBefore = project(QStringLiteral("BESCHREIBUNG")).toString();
    const QString nameBefore = project(QStringLiteral("NAME")).toString();
    openProject(nameBefore);
    E2E_CHECK();
    auto* description = widget<TJEXRichEdit>(QStringLiteral("rvText"));
    auto* name = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(description && name);
    const QString typedName = QStringLiteral("Serverumstellung Müller, zweiter Teil");
    const QString typedText = QStringLiteral("Termin mit Herrn Müller vereinbart. ");
    if (pageChange != QLatin1String("name")) {
        // The caret into the description, as for every change there.
        QTest::mouseClick(description->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_COMPARE(QApplication::focusWidget(), description);
    }
    if (pageChange == QLatin1String("text block")) {
        whenModal(QStringLiteral("frmTextComponent"), [&](QWidget* form) {
            auto* blocks = widget<QTableView>(QStringLiteral("gridComponent"), form);
            QVERIFY(blocks);
            clickRow(blocks, rowWith(blocks, QStringLiteral("Beschreibung"), QStringLiteral("Arbeiten vor Ort")));
            click(widget(QStringLiteral("btnOk"), form));
        });
        click(widget(QStringLiteral("btnTextModul")));
        QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
        QTRY_VERIFY(description->toPlainText().contains(QStringLiteral("Arbeiten vor Ort beim Kunden")));
    } else if (pageChange == QLatin1String("typed")) {
        typeKeys(typedText);
        QTRY_VERIFY(description->toPlainText().contains(typedText));
    } else {
        type(name, typedName);
    }
    E2E_CHECK();
    QTRY_VERIFY(widget(QStringLiteral("btnSave"))->isEnabled());
    const QString shownText = description->toPlainText();

    auto* todos = widget<QTableView>(QStringLiteral("grdTodo"));
    QVERIFY(todos);
    // The list's current task, as the list shows it: a click into the list
    // would enter the task group, which saves the project first.
    QTRY_VERIFY(todos->model()->rowCount() > 0);
    const QString subject = cell(todos, todos->currentIndex().isValid() ? todos->currentIndex().row() : 0,
                                 QStringLiteral("Betreff"));
    QVERIFY(!subject.isEmpty());
    const int priority =
        scalar(QStringLiteral("SELECT PRIORITAET FROM ZEITEN_AUFGABEN WHERE BETREFF=:B"), {{"B", subject}}).toInt() == 2 ? 0 : 2;
    const QStringList priorities{QStringLiteral("Niedrig"), QStringLiteral("Normal"), QStringLiteral("Hoch")};
    whenModal(QStringLiteral("frmTodo"), [&](QWidget* editor) {
        auto* box = widget<QComboBox>(QStringLiteral("cbPriority"), editor);
        choose(box, priorities.at(priority));
        click(widget(QStringLiteral("btnSave"), editor));
    });
    click(widget(QStringLiteral("btnEditTodo")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QTRY_COMPARE(scalar(QStringLiteral("SELECT PRIORITAET FROM ZEITEN_AUFGABEN WHERE BETREFF=:B"), {{"B", subject}})
                     .toInt(),
                 priority);
    QTest::qWait(100);

    // The project row as it was; the page's change still on the page, to be saved.
    QCOMPARE(project(QStringLiteral("GEAENDERT")), changedBefore);
    QCOMPARE(project(QStringLiteral("BESCHREIBUNG")).toString(), descriptionBefore);
    QCOMPARE(project(QStringLiteral("NAME")).toString(), nameBefore);
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QVERIFY(widget(QStringLiteral("btnSave"))->isEnabled());
    QCOMPARE(description->toPlainText(), shownText);
    QCOMPARE(name->text(), pageChange == QLatin1String("name") ? typedName : nameBefore);
    QCOMPARE(m_script.count(), 0);

    click(widget(QStringLiteral("btnSave")));
    QTRY_VERIFY(!widget(QStringLiteral("btnSave"))->isEnabled());
    if (pageChange == QLatin1String("name"))
        QCOMPARE(project(QStringLiteral("NAME")).toString(), typedName);
    else
        QVERIFY(project(QStringLiteral("BESCHREIBUNG_PLAINTEXT"))
                    .toString()
                    .contains(pageChange == QLatin1String("typed") ? typedText.trimmed()
                                                                    : QStringLiteral("Arbeiten vor Ort")));
    QVERIFY(project(QStringLiteral("GEAENDERT")) != changedBefore);
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2ETodoSaveLeavesProject)
#include "tst_e2e_todosaveleavesproject.moc"
