#include "MainWindowTest.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <signal.h>

// A task set "Erledigt" in the task editor while another workstation starts
// a stamp on it (the editor holds the task, so the start leaves the task's
// row as it is): "Speichern" does not store the task as done under the
// running stamp. The user is told whose stamp runs since when, the editor
// stays open with the chosen status, the task keeps its stored status and
// the stamp runs on. Once that stamp has ended, the same "Speichern" stores
// the task as done.
class TstE2ETodoDone : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2etododone")); }
    void init() { startProgram(); }
    void cleanup()
    {
        if (m_starter.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_starter.processId()), SIGKILL);
            m_starter.waitForFinished(10000);
        }
        endProgram();
        QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { m_other.close(); }

    void doneIsNotSavedUnderARunningStamp();

private:
    QString currentPage();
    // The other workstation starts its stamp on the task: its output line.
    QByteArray otherWorkstationStartsAStamp(int project, int todo);
    QVariant todo(const QString& column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM ZEITEN_AUFGABEN WHERE ZA_ID=:T").arg(column), {{"T", m_todo}});
    }

    int running()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZA_ID=:T AND ENDE IS NULL AND DEL_FLAG=0"),
                      {{"T", m_todo}})
            .toInt();
    }

    QProcess m_starter;
    int m_todo = 0;
};

QString TstE2ETodoDone::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

QByteArray TstE2ETodoDone::otherWorkstationStartsAStamp(int project, int todo)
{
    m_starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_starter.start(QStringLiteral(TODO_STAMP_STARTER),
                    {QStringLiteral("e2etododone"), QString::number(project), QString::number(todo)});
    if (!m_starter.waitForStarted(10000))
        return m_starter.errorString().toUtf8();
    QByteArray output;
    while (!output.contains('\n') && m_starter.waitForReadyRead(30000))
        output += m_starter.readAllStandardOutput();
    return output.trimmed();
}

void TstE2ETodoDone::doneIsNotSavedUnderARunningStamp()
{
    const QString subject = QStringLiteral("Altgerät entsorgen");
    m_todo = scalar(QStringLiteral("SELECT ZA_ID FROM ZEITEN_AUFGABEN WHERE BETREFF=:B"), {{"B", subject}}).toInt();
    const int project = scalar(QStringLiteral("SELECT ZP_ID FROM ZEITEN_AUFGABEN WHERE ZA_ID=:T"), {{"T", m_todo}}).toInt();
    QVERIFY(m_todo > 0 && project > 0);
    const int storedStatus = todo(QStringLiteral("STATUS")).toInt();
    QVERIFY(storedStatus != 60);
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    const QString projectName = QStringLiteral("Serverumstellung Müller");
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), projectName) >= 0);
    doubleClickRow(list, rowWith(list, QStringLiteral("Projektname"), projectName));
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    auto* todos = widget<QTableView>(QStringLiteral("grdTodo"));
    QVERIFY(todos);
    QTRY_VERIFY(rowWith(todos, QStringLiteral("Betreff"), subject) >= 0);
    clickRow(todos, rowWith(todos, QStringLiteral("Betreff"), subject));

    QByteArray started;
    int shown = -1;
    QString told;
    bool stayedOpen = false;
    QString statusAfterRefusal;
    int storedAfterRefusal = -1;
    int runningAfterRefusal = -1;
    whenModal(QStringLiteral("frmTodo"), [&](QWidget* editor) {
        auto* status = widget<QComboBox>(QStringLiteral("cbTodoStatus"), editor);
        choose(status, QStringLiteral("Erledigt"));
        started = otherWorkstationStartsAStamp(project, m_todo);
        shown = m_script.count();
        click(widget(QStringLiteral("btnSave"), editor));
        QTest::qWait(50);
        if (m_script.count() > shown)
            told = m_script.last().content;
        stayedOpen = editor->isVisible();
        statusAfterRefusal = status->currentText();
        storedAfterRefusal = todo(QStringLiteral("STATUS")).toInt();
        runningAfterRefusal = running();
        // The stamp is ended over there; saving again stores the task as done.
        exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ENDE=NOW() WHERE ZA_ID=:T AND ENDE IS NULL"), {{"T", m_todo}});
        if (editor->isVisible())
            click(widget(QStringLiteral("btnSave"), editor));
    });
    click(widget(QStringLiteral("btnEditTodo")));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();

    QVERIFY2(started.startsWith("STARTED ") && started.endsWith(" HELD"), started.constData());
    QCOMPARE(m_script.count(), shown + 1);
    QVERIFY2(told.contains(QStringLiteral("Theo Test")) && told.contains(QStringLiteral("Zeitstempel")), qPrintable(told));
    QVERIFY(stayedOpen);
    QCOMPARE(statusAfterRefusal, QStringLiteral("Erledigt"));
    QCOMPARE(storedAfterRefusal, storedStatus);
    QCOMPARE(runningAfterRefusal, 1);
    // Saved only after the stamp had ended.
    QTRY_COMPARE(todo(QStringLiteral("STATUS")).toInt(), 60);
    QCOMPARE(running(), 0);
}

QTEST_MAIN(TstE2ETodoDone)
#include "tst_e2e_tododone.moc"
