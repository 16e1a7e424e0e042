#pragma once

#include <QString>
#include <functional>

// How the controls tell the user something. The controls sit below the message
// dialog service, so they speak through this seam and the program's UI context
// installs its dialog here while it lives. Without a receiver an error goes to
// the log and a question counts as refused: nothing is deleted or run unasked.
class TGUXReport {
public:
    struct Receiver {
        std::function<void(const QString& text)> error;
        std::function<bool(const QString& question)> confirm;  // true: the user said yes
    };

    // The receiver of owner; it replaces any other.
    static void install(const void* owner, const Receiver& receiver);
    // Takes owner's receiver away again (another owner's stays).
    static void uninstall(const void* owner);
    static void Error(const QString& text);
    static bool Confirm(const QString& question);
};
