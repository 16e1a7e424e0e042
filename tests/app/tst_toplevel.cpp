#include "app/TJEXApplication.h"
#include "app/TStartupSequence.h"
#include "platform/EDatabaseError.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// What escapes a slot, an event handler or a step of the creation table is
// reported through the dialog service; the event loop goes on.
class TstTopLevel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slotThatThrowsIsReportedAndTheLoopGoesOn_data();
    void slotThatThrowsIsReportedAndTheLoopGoesOn();
    void eventHandlerThatThrowsIsReported();
    void failedStartupStepStopsTheTableAndSaysWhich();

private:
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
    std::unique_ptr<TJEXUiContext> m_ui;  // the window services, as the program makes them
};

namespace {
// An edit whose key handler fails the way a refused database write does.
class ThrowingEdit : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent*) override { throw EDatabaseError(QStringLiteral("Lock wait timeout exceeded"), 1205); }
};
}  // namespace

void TstTopLevel::init()
{
    m_script.clear();
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    m_ui = std::make_unique<TJEXUiContext>();
}

void TstTopLevel::cleanup()
{
    m_ui.reset();
    m_guard.reset();
}

void TstTopLevel::slotThatThrowsIsReportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("database error") << 0 << "Table 'orbeka.ZEITEN_PROJEKT' doesn't exist (Fehler 1146)";
    QTest::newRow("standard exception") << 1 << "vector::at";
    QTest::newRow("anything else") << 2 << "Unbekannter Fehler";
}

void TstTopLevel::slotThatThrowsIsReportedAndTheLoopGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    bool later = false;
    QTimer::singleShot(0, this, [kind] {
        if (kind == 0)
            throw EDatabaseError(QStringLiteral("Table 'orbeka.ZEITEN_PROJEKT' doesn't exist"), 1146);
        if (kind == 1)
            throw std::out_of_range("vector::at");
        throw 42;
    });
    QTimer::singleShot(10, this, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(m_script.count(), 1);
    const TGUXDialogRequest& request = m_script.requests().at(0);
    QVERIFY2(request.content.contains(shown), qPrintable(request.content));
    QCOMPARE(request.heading, QStringLiteral("Fehler"));
}

// A server refusal with a German text of its own is told in German; the log
// keeps the server's words and code.
void TstTopLevel::eventHandlerThatThrowsIsReported()
{
    ThrowingEdit edit;
    edit.show();
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("Lock wait timeout exceeded \\(Fehler 1205\\)")));
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(m_script.count(), 1);
    const QString shown = m_script.requests().at(0).content;
    QVERIFY2(shown.contains(QStringLiteral("Die Daten sind gerade von einem anderen Benutzer gesperrt")),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("Lock wait")), qPrintable(shown));
    // The widget still takes events afterwards.
    QTest::keyClick(&edit, Qt::Key_B);
    QCOMPARE(m_script.count(), 2);
}

void TstTopLevel::failedStartupStepStopsTheTableAndSaysWhich()
{
    QStringList created;
    TStartupSequence sequence(nullptr, false);
    sequence.add(1, QStringLiteral("TDM1"), [&] { created << "TDM1"; });
    sequence.add(2, QStringLiteral("TfrmProject"), [] { throw EDatabaseError(QStringLiteral("Access denied"), 1045); });
    sequence.add(4, QStringLiteral("TfrmAddress"), [&] { created << "TfrmAddress"; });
    QVERIFY(!sequence.run());
    QCOMPARE(created, QStringList{"TDM1"});
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.requests().at(0).content.contains(QStringLiteral("TfrmProject")));
    QVERIFY(m_script.requests().at(0).content.contains(QStringLiteral("Access denied (Fehler 1045)")));
}

int main(int argc, char** argv)
{
    TJEXApplication app(argc, argv);
    TstTopLevel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toplevel.moc"
