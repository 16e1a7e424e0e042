#pragma once

#include <QString>
#include <exception>

// The last stop of an exception that nothing below caught: its text (for a
// database error the server's text and code) goes to the log and, through the
// message dialog service, to the user. Reporting never throws.
class TJEXTopLevel {
public:
    static QString describe(std::exception_ptr error);
    static void report(std::exception_ptr error, const QString& where = {});
};
