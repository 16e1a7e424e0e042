#pragma once

#include <QString>
#include <exception>

// The last stop of an exception that nothing below caught: its text (for a
// database error the server's text and code) goes to the log and, through the
// seam the UI context installs its dialog in (TGUXReport), to the user, who reads the German text of a common
// server refusal where there is one. Reporting never throws.
class TJEXTopLevel {
public:
    // The text for the log: a database error with the server's own text and code.
    static QString describe(std::exception_ptr error);
    // The text for the user: the German text of a server refusal, else as for the log.
    static QString shownText(std::exception_ptr error);
    static void report(std::exception_ptr error, const QString& where = {});
};
