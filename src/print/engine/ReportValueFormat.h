#pragma once

#include <QString>
#include <QVariant>

// Turns a field value into the text a report prints, by the column's format
// (ReportFormat): German dates, two decimals with a decimal comma, minutes as
// hours and minutes. Numbers are handled as decimal text, never as binary
// floating point, so amounts print exactly as stored.
class ReportValueFormat {
public:
    static QString text(const QVariant& value, const QString& format);

    // Minutes as "hh:mm" (hours grow past two digits when needed); negative keeps its sign.
    static QString minutesText(qint64 minutes);
    // A decimal given as text ("1234.5", "-0.005") with two decimals: "1.234,50", "-0,01".
    static QString decimal2Text(const QString& number);
};

// Sum of a column's values, exact to 1/10000: integers and decimal text are
// added as scaled integers.
class ReportTotal {
public:
    void add(const QVariant& value);
    int count() const { return m_count; }
    // The sum as decimal text ("12.5" -> "12.5000"; whole numbers without decimals).
    QString sumText() const;

private:
    qint64 m_scaled = 0;  // sum * 10000
    bool m_fraction = false;
    int m_count = 0;
};
