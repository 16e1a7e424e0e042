/*
 * Polls the active modal widget and fails the test, or hands the problem to a set reporter, when
 * the same modal stays open past the limit without being expected, then closes it. Only one
 * application-wide watchdog is created, parented to the application.
 */
#include "ModalWatchdog.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

ModalWatchdog::ModalWatchdog(QObject* parent, int limitMs)
    : QObject(parent), m_limitMs(limitMs), m_timer(new QTimer(this))
{
    // Polls at a tenth of the limit, clamped to 10–100 ms: a 5000 ms limit polls every 100 ms, and
    // a 50 ms limit every 10 ms.
    m_timer->setInterval(qBound(10, limitMs / 10, 100));
    connect(m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
    m_timer->start();
}

namespace {
QPointer<ModalWatchdog> applicationWatchdog;
}

void ModalWatchdog::installForApplication()
{
    if (!applicationWatchdog)
        applicationWatchdog = new ModalWatchdog(qApp, ApplicationLimitMs);
}

ModalWatchdog* ModalWatchdog::forApplication()
{
    return applicationWatchdog;
}

void ModalWatchdog::check()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || (m_expecting && m_expecting())) {
        m_modal = nullptr;
        return;
    }
    // A different modal restarts the clock.
    if (modal != m_modal) {
        m_modal = modal;
        m_since.start();
        return;
    }
    if (m_since.elapsed() < m_limitMs)
        return;
    // Reset so that the next poll does not report the same modal again.
    m_modal = nullptr;
    const QString problem = QStringLiteral("%1 opened unexpectedly").arg(modal->objectName());
    if (m_reporter)
        m_reporter(problem);
    else
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    modal->close();
}
