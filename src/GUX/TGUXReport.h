#pragma once

#include <QString>

// How the controls tell the user something. The controls sit below the message
// dialog service, so they speak through this seam and the dialog service
// installs itself here (TGUXDialog does so when it is created or given a
// default presenter). Without a receiver an error goes to the log and a
// question counts as refused: nothing is deleted or run unasked.
class TGUXReport {
public:
    struct Receiver {
        void (*error)(const QString& text) = nullptr;
        bool (*confirm)(const QString& question) = nullptr;  // true: the user said yes
    };

    static void install(const Receiver& receiver);
    static void Error(const QString& text);
    static bool Confirm(const QString& question);
};
