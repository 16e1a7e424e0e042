/*
 * Drives the main window on demo data and checks how project status and priority codes are named:
 * the filter menu's entries with the header label each choice sets, the status label of an opened
 * project, and the items of the project page's status and priority boxes. Each test starts the
 * program afresh in init and ends it in cleanup. Helpers open a project by double-clicking its
 * list row, read the pager's current page, and turn menu actions and box items into plain string
 * lists for comparison.
 */
#include "MainWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// A project's status and priority codes as the window names them (demo data,
// 1280×800): the filter menu of the list with the header's view label, the
// header's status label of the opened project, and the project page's status
// and priority boxes.
class TstE2EProjectCodes : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2eprojectcodes")); }
    void init() { startProgram(); }
    void cleanup();
    void cleanupTestCase() { m_other.close(); }

    void filterMenuNamesTheStatusesAndTheHeaderTheChosenOne();
    void openedProjectShowsItsStatusAndTheBoxesTheirCodes();

private:
    void openFromList(const QString& name, const QString& page);
    QString currentPage();
    static QStringList captions(const QList<QAction*>& actions);
    static QStringList items(QComboBox* box);
};

void TstE2EProjectCodes::cleanup()
{
    endProgram();
    // Checked after endProgram so that problems raised while the program shuts down also fail the
    // test; they are joined one per line into the failure message.
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

QString TstE2EProjectCodes::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    // Yields an empty string when the pager is missing or shows no page, so a QTRY_COMPARE against
    // a page name keeps retrying instead of dereferencing null.
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2EProjectCodes::openFromList(const QString& name, const QString& page)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    // QTRY_VERIFY waits until the list shows the row; the row is looked up again afterwards
    // because the index found inside the wait is not kept.
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), name) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), name));
    // The page expected depends on the project: a project to be billed opens on pArchive, an
    // active one on pProjectDetails.
    QTRY_COMPARE(currentPage(), page);
}

QStringList TstE2EProjectCodes::captions(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            texts << action->text().remove(QLatin1Char('&'));
    return texts;
}

QStringList TstE2EProjectCodes::items(QComboBox* box)
{
    QStringList texts;
    // A null box yields an empty list, so the comparison fails instead of crashing.
    for (int i = 0; box && i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// "Ansicht → Filter" lists the statuses; the one chosen is named at the top
// right of the header, "Alle Projekte" names none.
void TstE2EProjectCodes::filterMenuNamesTheStatusesAndTheHeaderTheChosenOne()
{
    auto* label = widget<QLabel>(QStringLiteral("lblFilter"));
    QVERIFY(label);
    // No filter is chosen at start, so the label is empty.
    QCOMPARE(label->text(), QString());
    const auto chooseFilter = [this](const QString& item) {
        chooseMenu(QStringLiteral("Ansicht"), QStringLiteral("Filter"));
        QMenu* filter = nullptr;
        // The assignment inside the condition leaves filter pointing at the popup once it is the
        // menu named miFilter.
        QTRY_VERIFY((filter = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr
                    && filter->objectName() == QLatin1String("miFilter"));
        QCOMPARE(captions(filter->actions()),
                 (QStringList{"Alle Projekte", "Nur aktive Projekte", "Nur unterbrochene Projekte",
                              "Nur abzurechnende Projekte", "Nur abgeschlossene Projekte",
                              "Abgeschlossene Projekte ausblenden", "Gelöschte Projekte anzeigen"}));
        chooseFrom(filter, item);
    };
    // Each menu item is paired with the label text it should produce; "Alle Projekte" comes last
    // so the empty label is checked after the others set text.
    const QList<std::pair<QString, QString>> shown{
        {QStringLiteral("Nur aktive Projekte"), QStringLiteral("Ansicht: aktive Projekte")},
        {QStringLiteral("Nur unterbrochene Projekte"), QStringLiteral("Ansicht: pausierte Projekte")},
        {QStringLiteral("Nur abzurechnende Projekte"), QStringLiteral("Ansicht: abzurechnende Projekte")},
        {QStringLiteral("Nur abgeschlossene Projekte"), QStringLiteral("Ansicht: abgeschlossene Projekte")},
        {QStringLiteral("Alle Projekte"), QString()}};
    for (const auto& [item, text] : shown) {
        chooseFilter(item);
        E2E_CHECK();
        QTRY_COMPARE(label->text(), text);
    }
}

// "Fernwartung Mailserver" is to be billed, "Interne Dokumentation" active:
// the header names the status of the one opened; the project page's boxes
// list the statuses and priorities.
void TstE2EProjectCodes::openedProjectShowsItsStatusAndTheBoxesTheirCodes()
{
    auto* status = widget<QLabel>(QStringLiteral("lblStatus"));
    QVERIFY(status);
    // The project to be billed opens on the archive page, not on the details page.
    openFromList(QStringLiteral("Fernwartung Mailserver"), QStringLiteral("pArchive"));
    E2E_CHECK();
    QCOMPARE(status->text(), QStringLiteral(" - Projekt abrechnen -"));
    // Going back to the list is needed before the next project can be opened from it.
    click(widget(QStringLiteral("btnProjectList")));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));

    openFromList(QStringLiteral("Interne Dokumentation"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    QCOMPARE(status->text(), QStringLiteral(" - Projekt aktiv -"));
    auto* statusBox = widget<QComboBox>(QStringLiteral("cbStatus"));
    QCOMPARE(items(statusBox), (QStringList{"Aktiv", "Unterbrochen", "Abrechnen", "Abgeschlossen"}));
    // The box starts on the opened project's status, matching the header's " - Projekt aktiv -".
    QCOMPARE(statusBox->currentText(), QStringLiteral("Aktiv"));
    QCOMPARE(items(widget<QComboBox>(QStringLiteral("cbPriority"))), (QStringList{"Niedrig", "Normal", "Hoch"}));
}

QTEST_MAIN(TstE2EProjectCodes)
#include "tst_e2e_projectcodes.moc"
