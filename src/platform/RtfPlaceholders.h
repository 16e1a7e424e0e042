#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Fills the placeholders of an ERP text block in its RTF text: "[DATUM]",
// "[ZEIT]" and "[BENUTZER]", matched exactly and case-sensitively. The values
// go in escaped, so a name with "{", "}", "\" or letters beyond ASCII keeps
// the document intact and reaches the editor as the same characters.
class RtfPlaceholders {
public:
    static QByteArray fill(const QByteArray& rtf, const QDateTime& now, const QString& userName,
                           const QLocale& locale = QLocale::system());
    static QString fill(const QString& rtf, const QDateTime& now, const QString& userName,
                        const QLocale& locale = QLocale::system());

    // "hh:nn" with the locale's time separator.
    static QString timeText(const QTime& time, const QLocale& locale);
    // A value for the RTF body; independent of the surrounding \ucN.
    static QByteArray escapeValue(const QString& value);
};
