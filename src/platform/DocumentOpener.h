#pragma once

#include <QString>

// Opens links and documents with the desktop's handler. Only http, https and
// mailto links and existing local documents are opened; never a program.
class DocumentOpener {
public:
    static bool isAllowedLink(const QString& target);
    // True when the desktop accepted the request.
    static bool open(const QString& target);
};
