#include "MainWindowTest.h"

#include "SqlStatementLog.h"

#include "data/TDM1.h"
#include "platform/ProgramSettings.h"

#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// "Speichern" on the project page over the network: the name typed is
// written with few round trips to the server (over a VPN each costs 20 ms or
// more) and nothing just written is read again; the page stays as it is,
// with the new name in the list.
class TstE2EProjectSave : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpDemoDatabase(QStringLiteral("e2eprojectsave"));
        // The SQL monitor names the statements when there are too many.
        ProgramSettings::setValue(QStringLiteral("Diagnostics/SqlMonitor"), true);
    }
    void init()
    {
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME=:N, ZAEHLER=0 WHERE PROJEKTNUMMER='000003'"),
             {{"N", Documentation}});
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void nameSaveTakesFewRoundTrips();

private:
    static constexpr const char* Documentation = "Interne Dokumentation";

    // The statements the server counted for the program's own session so far.
    static qint64 programStatements();
    QString currentPage();
};

qint64 TstE2EProjectSave::programStatements()
{
    QSqlQuery status(DM1->Connection());
    if (!status.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")) || !status.next())
        return -1;
    return status.value(1).toLongLong();
}

QString TstE2EProjectSave::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2EProjectSave::nameSaveTakesFewRoundTrips()
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), QString::fromUtf8(Documentation)) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), QString::fromUtf8(Documentation)));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    auto* nameEdit = widget<QLineEdit>(QStringLiteral("edDescription"));
    QVERIFY(nameEdit);
    const QString renamed = QStringLiteral("Interne Dokumentation, überarbeitet");
    type(nameEdit, renamed);  // the first edit takes the record lock and checks the row
    QVERIFY(widget(QStringLiteral("btnSave"))->isEnabled());
    QTest::qWait(50);  // what follows the typing has run

    // Asking for the count is a statement of its own: two asks in a row tell its share.
    const qint64 idle = programStatements();
    const qint64 before = programStatements();
    const QStringList statements = SqlStatementLog::during([&] {
        click(widget(QStringLiteral("btnSave")));
        QTRY_VERIFY(!widget(QStringLiteral("btnSave"))->isEnabled());
        QTest::qWait(50);  // anything the save set off has run
    });
    const qint64 after = programStatements();
    QVERIFY(idle >= 0 && before >= 0 && after >= 0);
    const qint64 sent = after - before - (before - idle);
    if (sent > 5)
        for (const QString& statement : statements)
            qInfo("%s", qPrintable(statement.left(100)));
    QVERIFY2(sent <= 5, qPrintable(QStringLiteral("%1 statements for one save").arg(sent)));
    QCOMPARE(QSet<QString>(statements.begin(), statements.end()).size(), statements.size());  // none twice

    QCOMPARE(scalar(QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000003'")).toString(),
             renamed);
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QCOMPARE(nameEdit->text(), renamed);
    QVERIFY(rowWith(list, QStringLiteral("Projektname"), renamed) >= 0);
    QCOMPARE(m_script.count(), 0);
}

QTEST_MAIN(TstE2EProjectSave)
#include "tst_e2e_projectsave.moc"
