/*
 * Reads and writes the column-state text of a grid. It splits the text on '#' into a count and
 * three comma lists of integers. Parse rejects texts of the wrong shape, caps the list sizes and
 * clamps widths. The other methods then adjust the parsed lists: ConvertOldFlags turns old removal
 * flags into hidden columns, FitTo pads or cuts the lists to the grid, and IsComplete and
 * OrderIsValid let callers check the result before applying it.
 */
#include "GUX/TJEXColumnStates.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {
// A comma list of integers, at most kMaxColumns entries read; nothing when an
// entry is no number.
std::optional<QList<int>> parseList(const QString& text)
{
    QList<int> values;
    // A blank list is valid and empty, so for example "3#20,30,40##" reads with empty order and
    // flags lists.
    if (text.trimmed().isEmpty())
        return values;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        // Entries past kMaxColumns are not read at all, so a non-number among them does not reject
        // the text.
        if (values.size() >= TJEXColumnStates::kMaxColumns)
            break;
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        values << v;
    }
    return values;
}

QString joinList(const QList<int>& values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (const int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}
}  // namespace

std::optional<TJEXColumnStates> TJEXColumnStates::Parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('#'));
    // Exactly four parts are needed; "4#20#0" (three parts) or a text with a fifth '#' is
    // rejected.
    if (parts.size() != 4)
        return std::nullopt;
    bool ok = false;
    const int count = parts.at(0).trimmed().toInt(&ok);
    if (!ok || count < 1 || count > kMaxColumns)
        return std::nullopt;
    const auto widths = parseList(parts.at(1));
    const auto order = parseList(parts.at(2));
    const auto flags = parseList(parts.at(3));
    // Empty order or flags lists are accepted, but a text without any width is treated as damaged.
    if (!widths || !order || !flags || widths->isEmpty())
        return std::nullopt;
    TJEXColumnStates s;
    s.Count = count;
    for (const int w : *widths)
        s.Widths << std::clamp(w, 0, kMaxWidth);
    s.Order = *order;
    s.Flags = *flags;
    return s;
}

QString TJEXColumnStates::ToString() const
{
    return QString::number(Count) + QLatin1Char('#') + joinList(Widths) + QLatin1Char('#') + joinList(Order)
           + QLatin1Char('#') + joinList(Flags);
}

// Example: Flags [1,0,1] with Widths [20,120,80] become Flags [1,1,1] and Widths [20,0,80], and
// the call returns true. A flag without a matching width is still converted.
bool TJEXColumnStates::ConvertOldFlags()
{
    bool changed = false;
    for (int i = 0; i < Flags.size(); ++i) {
        if (Flags.at(i) != 0)
            continue;
        Flags[i] = 1;
        if (i < Widths.size())
            Widths[i] = 0;
        changed = true;
    }
    return changed;
}

void TJEXColumnStates::FitTo(int columnCount)
{
    // Padding runs before cutting, so each list ends at exactly columnCount entries. Example:
    // Count 4, Order [0,1,2,3] and FitTo(6) give Order [0,1,2,3,4,5], plus two more widths of 0
    // and flags of 1.
    columnCount = std::clamp(columnCount, 0, kMaxColumns);
    for (int n = 0; Widths.size() < columnCount; ++n)
        Widths << 0;
    for (int n = 0; Flags.size() < columnCount; ++n)
        Flags << 1;
    // New order entries are numbered from the old Count. If Order was already shorter than Count,
    // this can repeat or skip indices, which OrderIsValid then reports.
    for (int n = 0; Order.size() < columnCount; ++n)
        Order << Count + n;
    Widths = Widths.mid(0, columnCount);
    Flags = Flags.mid(0, columnCount);
    Order = Order.mid(0, columnCount);
    Count = columnCount;
}

bool TJEXColumnStates::IsComplete() const
{
    return Widths.size() >= Count && Order.size() >= Count && Flags.size() >= Count;
}

bool TJEXColumnStates::OrderIsValid(int n) const
{
    // Example for n 3: [0,2,1] passes, [1,0,2] fails because the first entry is not 0, and [0,1,1]
    // fails on the repeated 1.
    if (Order.size() != n || n == 0 || Order.first() != 0)
        return false;
    QSet<int> seen;
    for (const int index : Order) {
        if (index < 0 || index >= n || seen.contains(index))
            return false;
        seen.insert(index);
    }
    return true;
}
