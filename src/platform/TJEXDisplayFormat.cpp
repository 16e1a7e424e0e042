/*
 * Turns field values into the text a list shows. text() picks a rendering by field kind: date
 * kinds go through QDateTime formats, numbers through formatFloat when the field has a pattern and
 * through the German locale otherwise, Boolean as True/False, and Blob as a fixed marker.
 * formatFloat splits the pattern into sections, picks one by the value's sign, and hands it to
 * formatSection. formatSection finds the digit run, rounds, pads and groups the number, and puts
 * the literal text back on either side.
 */
#include "platform/TJEXDisplayFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
const QLocale& german()
{
    // Built on the first call and shared by every later one.
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// Splits on ";" outside quotes and keeps the quote characters in the parts. It always returns at
// least one part, so formatFloat may read parts.at(0) without a check. For example, `0;"a;b"`
// gives ["0", "\"a;b\""], and "0;" gives ["0", ""].
QStringList sections(const QString& pattern)
{
    QStringList parts;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            current += c;
            // Only the same quote character closes, so a ' inside "..." stays text. An unclosed
            // quote swallows the rest of the pattern.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

QString formatSection(double value, const QString& section)
{
    // The number is the run of placeholders that starts at the first 0 or #.
    qsizetype first = -1, last = -1;
    QChar quote;
    // Stops at the first 0 or # outside quotes; a digit inside quotes never starts the number.
    for (qsizetype i = 0; i < section.size() && first < 0; ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            first = i;
    }
    if (first >= 0) {
        // A leading "," or "." directly before the first digit belongs to the number too.
        while (first > 0 && (section.at(first - 1) == QLatin1Char(',') || section.at(first - 1) == QLatin1Char('.')))
            --first;
        last = first;
        // For "#,0 min." the run is "#,0" (first 0, last 2); the space stops it. In "0." the run
        // first covers "0.", then the trim below drops the dot.
        while (last + 1 < section.size()
               && QStringLiteral("0#,.").contains(section.at(last + 1)))
            ++last;
        // A "." that no digit follows ends a sentence ("min."), not the number.
        while (last > first && (section.at(last) == QLatin1Char('.') || section.at(last) == QLatin1Char(',')))
            --last;
    }
    // Removes the quote characters and keeps what they enclose verbatim; an unclosed quote keeps
    // everything after it.
    auto literal = [](const QString& text) {
        QString out;
        QChar q;
        for (QChar c : text) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // A section without 0 or # shows only its literal text, never the value.
    if (first < 0)
        return literal(section);
    // For "#,##0.0#": intPart "#,##0", fracPart "0#", thousands on, minInt 1, minFrac 1, maxFrac
    // 2.
    const QString digits = section.mid(first, last - first + 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? digits : digits.left(point);
    const QString fracPart = point < 0 ? QString() : digits.mid(point + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));

    // Round half away from zero at maxFrac decimals, like the program's money values.
    const double scale = std::pow(10.0, maxFrac);
    // Rounds the absolute value, and the callers supply any sign. The 1e-9 lifts products that
    // land just under .5: 1.005 * 100 is 100.4999..., and with the nudge it floors to 101, giving
    // 1.01.
    const double rounded = std::floor(std::fabs(value) * scale + 0.5 + 1e-9) / scale;
    // Plain 'f' output with a "." point and no grouping; German separators are added below.
    QString text = QString::number(rounded, 'f', maxFrac);
    QString whole = point < 0 || maxFrac == 0 ? text.section(QLatin1Char('.'), 0, 0) : text.section(QLatin1Char('.'), 0, 0);
    QString frac = maxFrac > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    // Drops optional zeros only past minFrac. With "0.0#", 2.5 shows "2,5" and 2.0 shows "2,0".
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // With no 0 before the point, a zero integer part vanishes: "#.##" shows 0.5 as ",5".
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    // Pads to the count of 0 placeholders; "000" shows 7 as "007".
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    if (thousands) {
        // Inserts from the right so the earlier positions stay valid: "1234567" becomes
        // "1234.567", then "1.234.567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    }
    QString number = whole;
    if (!frac.isEmpty())
        number += QLatin1Char(',') + frac;
    // Literal text before and after the run, with the quotes removed.
    return literal(section.left(first)) + number + literal(section.mid(last + 1));
}
}  // namespace

QString TJEXDisplayFormat::formatFloat(double value, const QString& pattern)
{
    const QStringList parts = sections(pattern);
    // The negative section gets the absolute value, so it must carry its own sign, as in "-#,0
    // min.".
    if (value < 0 && parts.size() >= 2)
        return formatSection(value, parts.at(1));
    // Only an exact zero takes the zero section; a value that merely rounds to zero uses the first
    // section.
    if (value == 0 && parts.size() >= 3)
        return formatSection(value, parts.at(2));
    const QString text = formatSection(value, parts.at(0));
    // A single section shows the minus sign itself, unless rounding made the value zero.
    if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return QLatin1Char('-') + text;
    return text;
}

QString TJEXDisplayFormat::text(const QVariant& value, TJEXFieldKind kind, const QString& format)
{
    // NULL and invalid values show as empty text for every kind.
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case TJEXFieldKind::DateTime:
    case TJEXFieldKind::Date:
    case TJEXFieldKind::Time: {
        const QDateTime dt = value.toDateTime();
        // A given format applies to all three date kinds through QDateTime.
        if (!format.isEmpty())
            return dt.toString(format);
        // A DateTime at exactly midnight shows only its date.
        if (kind == TJEXFieldKind::Date || (kind == TJEXFieldKind::DateTime && dt.time() == QTime(0, 0)))
            return dt.toString(QStringLiteral("dd.MM.yyyy"));
        if (kind == TJEXFieldKind::Time)
            return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case TJEXFieldKind::Float:
        if (!format.isEmpty())
            return formatFloat(value.toDouble(), format);
        // Up to 15 significant digits with German separators.
        return german().toString(value.toDouble(), 'g', 15);
    case TJEXFieldKind::Integer:
    case TJEXFieldKind::LargeInt:
        // Integers reuse the number patterns through a double.
        if (!format.isEmpty())
            return formatFloat(double(value.toLongLong()), format);
        return QString::number(value.toLongLong());
    case TJEXFieldKind::Boolean:
        // The same fixed English words as TJEXField::asString.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TJEXFieldKind::Blob:
        return QStringLiteral("(BLOB)");
    case TJEXFieldKind::String:
        break;
    }
    // String, and any kind not handled above, uses QVariant's own conversion.
    return value.toString();
}
