#pragma once

#include "print/engine/ReportLayout.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads and writes layouts as JSON text: {"format": "tempalo-report",
// "version": 1, ...}. Writing gives pure ASCII (other characters as \uXXXX),
// so the text survives any character set of the database column. Reading is
// strict: text without our signature (another report tool's template), of a
// newer version, with a member we do not know or of the wrong type is refused
// with a reason, never half-read. So is a layout whose page cannot hold its
// title, a header row and one line of a row (ReportPaginator::layoutProblem).
class ReportLayoutCodec {
public:
    static constexpr int kVersion = 1;
    static const QString kSignature;  // "tempalo-report"

    static QByteArray write(const ReportLayout& layout);

    static constexpr int kMaxTitle = 200;  // characters

    struct Result {
        std::optional<ReportLayout> layout;
        QString error;  // why it was refused (for the log; the user sees one message)
        // Our format, read completely, but its page cannot hold what it must
        // print (error then says why, in German, for the user).
        bool doesNotFit = false;
    };
    static Result read(const QByteArray& text);
    static Result read(const QString& text) { return read(text.toUtf8()); }
};
