#include "ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

// A modal form that the test does not answer ends with a reported problem
// instead of holding the test program until CTest's time-out.
class TstModalWatchdog : public QObject {
    Q_OBJECT
private slots:
    void windowTestsRunWithTheWatchdog()
    {
        // Installed when the application starts, before any test function runs.
        QVERIFY(ModalWatchdog::forApplication());
    }

    void formNobodyAnswersIsClosedAndReported()
    {
        ModalWatchdog watchdog(nullptr, 300);
        QStringList problems;
        watchdog.setReporter([&](const QString& problem) { problems << problem; });
        QDialog form;
        form.setObjectName(QStringLiteral("dlgNobodyAnswers"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(problems, QStringList{QStringLiteral("dlgNobodyAnswers opened unexpectedly")});
    }

    void expectedFormIsLeftAlone()
    {
        ModalWatchdog watchdog(nullptr, 100);
        QStringList problems;
        watchdog.setReporter([&](const QString& problem) { problems << problem; });
        watchdog.setExpecting([] { return true; });
        QDialog form;
        QTimer::singleShot(800, &form, &QDialog::accept);  // the awaited answer
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(problems.isEmpty());
    }
};

QTEST_MAIN(TstModalWatchdog)
#include "tst_modalwatchdog.moc"
