/*
 * Splits a SELECT text at its outer WHERE, GROUP BY, ORDER BY and LIMIT, and joins such parts
 * again. skipQuotedOrComment and forEachTopLevel pass a visitor only the positions outside quotes,
 * comments and parentheses, and matchKeyword tests whether a whole-word keyword sequence starts
 * there. The constructor uses this pair to find where each clause starts, and tableQualifier uses
 * it to find the outer FROM.
 */
#include "platform/TJEXSqlText.h"

#include "platform/SqlParameters.h"

#include <QRegularExpression>
#include <functional>

namespace {

bool isIdentChar(QChar c)
{
    // '$' counts as an identifier character, so "x$WHERE" does not contain the keyword WHERE.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just behind a quoted text or comment starting at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    // A backslash skips the next character except inside backticks, and a doubled quote stays
    // inside the text. An unclosed quote runs to the end: "'abc" from 0 gives 4, the size.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s.at(j) == QLatin1Char('\\') && c != QLatin1Char('`')) {
                j += 2;
                continue;
            }
            if (s.at(j) == c) {
                if (j + 1 < n && s.at(j + 1) == c) {  // doubled quote
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    // '#' and '-- ' start a comment that runs to the end of the line; the result is just past the
    // newline, or the size when no newline follows.
    if (c == QLatin1Char('#') || (c == QLatin1Char('-') && s.mid(i, 3) == QLatin1String("-- "))) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// Calls visit(position) for each character outside quotes and comments at
// parenthesis depth 0.
void forEachTopLevel(const QString& s, const std::function<void(qsizetype)>& visit)
{
    int depth = 0;
    qsizetype i = 0;
    // Parentheses themselves are never visited; after a stray ')' the depth goes negative, so
    // nothing is visited until it comes back to zero.
    while (i < s.size()) {
        const qsizetype skipped = skipQuotedOrComment(s, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = s.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0)
            visit(i);
        ++i;
    }
}

// Matches a keyword sequence ("ORDER BY") at i as whole words; returns its end or -1.
qsizetype matchKeyword(const QString& s, qsizetype i, const QStringList& words)
{
    // E.g. {"ORDER","BY"} on "order  by x" gives 9, the index just behind "by". "ORDERBY" fails
    // because the words need whitespace between them, and "BORDER BY" tested at the O fails on the
    // letter before it.
    if (i > 0 && isIdentChar(s.at(i - 1)))
        return -1;
    qsizetype j = i;
    for (int w = 0; w < words.size(); ++w) {
        if (w > 0) {
            const qsizetype start = j;
            while (j < s.size() && s.at(j).isSpace())
                ++j;
            if (j == start)
                return -1;
        }
        const QString& word = words.at(w);
        if (s.mid(j, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return -1;
        j += word.size();
    }
    if (j < s.size() && isIdentChar(s.at(j)))
        return -1;
    return j;
}

}  // namespace

TJEXSqlText::TJEXSqlText(const QString& sql)
{
    enum Clause { Where, Group, Order, Limit, Count };
    static const QList<QStringList> keywords{{QStringLiteral("WHERE")},
                                             {QStringLiteral("GROUP"), QStringLiteral("BY")},
                                             {QStringLiteral("ORDER"), QStringLiteral("BY")},
                                             {QStringLiteral("LIMIT")}};
    qsizetype start[Count] = {-1, -1, -1, -1};
    qsizetype bodyStart[Count] = {-1, -1, -1, -1};
    int reached = -1;  // clauses come in this order; later matches of earlier clauses don't count
    forEachTopLevel(sql, [&](qsizetype i) {
        // Only clauses after the last one found are tried, so each clause counts at its first
        // match and one that comes too late is ignored: in "... LIMIT 5 WHERE x" the WHERE stays
        // in limitTail.
        for (int k = reached + 1; k < Count; ++k) {
            const qsizetype end = matchKeyword(sql, i, keywords.at(k));
            if (end >= 0) {
                start[k] = i;
                bodyStart[k] = end;
                reached = k;
                return;
            }
        }
    });
    // A clause runs to the start of the next clause that was found, or to the end of the text.
    auto endOf = [&](int k) {
        for (int next = k + 1; next < Count; ++next)
            if (start[next] >= 0)
                return start[next];
        return sql.size();
    };
    // The head stops at whichever clause was found first; with none found it is the whole text.
    qsizetype headEnd = sql.size();
    for (int k = 0; k < Count; ++k)
        if (start[k] >= 0) {
            headEnd = start[k];
            break;
        }
    m_head = sql.left(headEnd).trimmed();
    // WHERE and ORDER BY are kept without their keywords, while GROUP BY and LIMIT keep them,
    // which is how compose writes them back.
    if (start[Where] >= 0)
        m_where = sql.mid(bodyStart[Where], endOf(Where) - bodyStart[Where]).trimmed();
    if (start[Group] >= 0)
        m_groupTail = sql.mid(start[Group], endOf(Group) - start[Group]).trimmed();
    if (start[Order] >= 0)
        m_orderBy = sql.mid(bodyStart[Order], endOf(Order) - bodyStart[Order]).trimmed();
    if (start[Limit] >= 0)
        m_limitTail = sql.mid(start[Limit]).trimmed();
}

QString TJEXSqlText::compose(const QString& head, const QStringList& conditions, const QString& groupTail,
                             const QString& orderBy, const QString& limitTail)
{
    QString sql = head;
    // Conditions are trimmed, blank ones are dropped and each is wrapped in parentheses so an OR
    // cannot bind across the AND: {"a=1 OR b=2", " ", "c=3"} gives "WHERE (a=1 OR b=2) AND (c=3)".
    // With no conditions left, no WHERE is written.
    QStringList parts;
    for (const QString& c : conditions)
        if (!c.trimmed().isEmpty())
            parts << QLatin1Char('(') + c.trimmed() + QLatin1Char(')');
    if (!parts.isEmpty())
        sql += QStringLiteral("\nWHERE ") + parts.join(QStringLiteral(" AND "));
    if (!groupTail.isEmpty())
        sql += QLatin1Char('\n') + groupTail;
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral("\nORDER BY ") + orderBy.trimmed();
    if (!limitTail.isEmpty())
        sql += QLatin1Char('\n') + limitTail;
    return sql;
}

QStringList TJEXSqlText::parameterNames(const QString& sql, QString* positional)
{
    QStringList names;
    // Each parameter the scan reports is recorded in order and replaced by "?".
    const QString out = SqlParameters::replaceEach(sql, [&names](const QString& name) {
        names << name;
        return QStringLiteral("?");
    });
    if (positional)
        *positional = out;
    return names;
}

QString TJEXSqlText::tableQualifier(const QString& head, const QString& table)
{
    // Look only behind the outer FROM.
    qsizetype from = -1;
    // Only the first top-level FROM counts, so a FROM inside a subquery of the select list is
    // passed over; from points just behind the keyword.
    forEachTopLevel(head, [&](qsizetype i) {
        if (from < 0 && matchKeyword(head, i, {QStringLiteral("FROM")}) >= 0)
            from = i + 4;
    });
    if (from < 0)
        return {};
    const QString fromText = head.mid(from);
    // The escaped table name, optionally in backticks, must stand alone between the start,
    // whitespace, a comma or a parenthesis; a following word, with or without AS, is captured.
    // Only the first match counts: on " orders o JOIN x" the table "orders" captures "o".
    const QRegularExpression re(QStringLiteral("(?:^|[\\s,(])`?%1`?(?:\\s+(?:AS\\s+)?`?(\\w+)`?)?(?=$|[\\s,)])")
                                    .arg(QRegularExpression::escape(table)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(fromText);
    if (!m.hasMatch())
        return {};
    // A captured join or clause word is not an alias: " orders JOIN x" captures "JOIN" and gives
    // "orders".
    static const QStringList notAliases{QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("INNER"),
                                        QStringLiteral("OUTER"), QStringLiteral("JOIN"), QStringLiteral("CROSS"),
                                        QStringLiteral("NATURAL"), QStringLiteral("STRAIGHT_JOIN"),
                                        QStringLiteral("ON"), QStringLiteral("USING"), QStringLiteral("WHERE"),
                                        QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
                                        QStringLiteral("FULL")};
    const QString alias = m.captured(1);
    if (alias.isEmpty() || notAliases.contains(alias, Qt::CaseInsensitive))
        return table;
    return alias;
}
