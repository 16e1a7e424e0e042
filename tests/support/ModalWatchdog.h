#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;
class QWidget;

// Ends a modal form that nobody answers. A form opened with exec() runs its
// own event loop: a test that does not expect it would sit there until
// CTest's time-out. Once the same modal widget has been the active one for
// the time limit, the watchdog reports it (by default as a failure of the
// running test) and closes it, so the test ends with that failure.
class ModalWatchdog : public QObject {
public:
    static constexpr int DefaultLimitMs = 10000;

    explicit ModalWatchdog(QObject* parent, int limitMs = DefaultLimitMs);

    // While this returns true a modal form is expected (someone waits for it
    // with its own deadline) and is left alone.
    void setExpecting(std::function<bool()> expecting) { m_expecting = std::move(expecting); }
    // Receives the problem text instead of the default failure of the running test.
    void setReporter(std::function<void(const QString&)> reporter) { m_reporter = std::move(reporter); }

    // One watchdog for the whole test program, owned by the application. Its
    // limit is generous: a window test may work a while inside a form it opened.
    static constexpr int ApplicationLimitMs = 30000;
    static void installForApplication();
    static ModalWatchdog* forApplication();

private:
    void check();

    int m_limitMs;
    QTimer* m_timer;
    QElapsedTimer m_since;
    QPointer<QWidget> m_modal;
    std::function<bool()> m_expecting;
    std::function<void(const QString&)> m_reporter;
};
