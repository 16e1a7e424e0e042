#pragma once

#include <QString>

// Stand-ins for the Windows user, computer and environment queries.
class SystemInfo {
public:
    static QString userName();
    // The NetBIOS name has at most 15 characters; the host name is cut the same way.
    static QString computerName();
    static QString environmentValue(const QString& name);
    // True while a debugger (or any tracer) is attached to this process.
    static bool isDebuggerPresent();
};
