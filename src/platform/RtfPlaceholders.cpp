/*
 * Replaces the three placeholders of a text block with the date as dd.MM.yyyy, the time as hours
 * and minutes with the locale's separator, and the user's name. For RTF, each value first goes
 * through escapeValue, so it cannot break the group structure. The QString overload first checks
 * whether the value is RTF at all and inserts the values unescaped into plain text.
 */
#include "platform/RtfPlaceholders.h"

#include "platform/RtfReader.h"

#include <QRegularExpression>

namespace {
// Takes the first character after the first hour letter that is not itself an hour letter. A
// letter or a quote there means there is no separator, and a colon is used. E.g. "HH:mm" gives ':'
// and "h.mm" gives '.'.
QChar timeSeparator(const QLocale& locale)
{
    // The character between hours and minutes in the locale's short format.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    // A format with no hour letter is searched from its start.
    for (qsizetype i = hour < 0 ? 0 : hour; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != u'h' && c != u'H')
            return (c.isLetter() || c == u'\'') ? QChar(u':') : c;
    }
    return QChar(u':');
}
}  // namespace

QString RtfPlaceholders::timeText(const QTime& time, const QLocale& locale)
{
    const QChar separator = timeSeparator(locale);
    return QStringLiteral("%1%2%3")
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(separator)
        .arg(time.minute(), 2, 10, QChar(u'0'));
}

QByteArray RtfPlaceholders::escapeValue(const QString& value)
{
    QByteArray out;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out.append('\\');
            out.append(char(u));
        } else if (u >= 0x20 && u < 0x80) {
            out.append(char(u));
        } else if (u >= 0x80) {
            // A group of its own keeps the fallback count of the text around it.
            out.append("{\\uc0\\u" + QByteArray::number(int(qint16(u))) + "}");
        }
    }
    return out;
}

QByteArray RtfPlaceholders::fill(const QByteArray& rtf, const QDateTime& now, const QString& userName,
                                 const QLocale& locale)
{
    QByteArray text = rtf;
    // QByteArray::replace swaps every occurrence in the raw RTF.
    text.replace("[DATUM]", escapeValue(now.date().toString(QStringLiteral("dd.MM.yyyy"))));
    text.replace("[ZEIT]", escapeValue(timeText(now.time(), locale)));
    text.replace("[BENUTZER]", escapeValue(userName));
    return text;
}

QString RtfPlaceholders::fill(const QString& rtf, const QDateTime& now, const QString& userName,
                              const QLocale& locale)
{
    QString text = rtf;
    if (!RtfReader::isRtf(rtf)) {
        // A block stored as plain text takes the values as they are.
        text.replace(QLatin1String("[DATUM]"), now.date().toString(QStringLiteral("dd.MM.yyyy")));
        text.replace(QLatin1String("[ZEIT]"), timeText(now.time(), locale));
        text.replace(QLatin1String("[BENUTZER]"), userName);
        return text;
    }
    // The escaped value is pure ASCII, so reading it as Latin-1 gives the same characters.
    text.replace(QLatin1String("[DATUM]"), QString::fromLatin1(escapeValue(now.date().toString(QStringLiteral("dd.MM.yyyy")))));
    text.replace(QLatin1String("[ZEIT]"), QString::fromLatin1(escapeValue(timeText(now.time(), locale))));
    text.replace(QLatin1String("[BENUTZER]"), QString::fromLatin1(escapeValue(userName)));
    return text;
}
