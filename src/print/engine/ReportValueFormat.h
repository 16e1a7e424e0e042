#pragma once

#include "platform/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

// Turns a field value into the text a report prints, by the column's format
// (ReportFormat): German dates, two decimals with a decimal comma, minutes as
// hours and minutes. Numbers are handled as decimal text, never as binary
// floating point (Decimal), so amounts print exactly as stored.
class ReportValueFormat {
public:
    static QString text(const QVariant& value, const QString& format);

    // What a minutes column shows for a value that is no number of minutes.
    static constexpr const char* InvalidMinutesText = "#Fehler";
    static std::optional<qint64> minutesOf(const QVariant& value);
    // Minutes as "hh:mm" (hours grow past two digits when needed); negative keeps its sign.
    static QString minutesText(qint64 minutes);
    // A number with two decimals, rounded commercially: 1234.5 -> "1.234,50", -0.005 -> "-0,01".
    static QString decimal2Text(const Decimal& number);
};

// Sum and count of a column's values; the sum is exact (Decimal).
class ReportTotal {
public:
    void add(const QVariant& value);
    int count() const { return m_count; }
    const Decimal& sum() const { return m_sum; }

private:
    Decimal m_sum;
    int m_count = 0;
};
