#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program when the session ends it (SIGTERM), the way the user
// would: the form on top is closed first (a sign-in closed that way ends the
// program as a cancelled one does), then the windows. The program thus
// leaves through its normal end, with its modules freed, instead of dying
// where it stood. One instance, living as long as the event loop.
class SessionEndSignal : public QObject {
public:
    explicit SessionEndSignal(QObject* parent = nullptr);
    ~SessionEndSignal() override;

private:
    void endSession();

    QSocketNotifier* m_notifier = nullptr;
};
