#pragma once

#include <QString>
#include <QStringList>

// Splits a SELECT statement into the parts that lists change at run time:
// everything up to WHERE, the WHERE condition, GROUP BY/HAVING, ORDER BY and
// LIMIT (with whatever follows it). Only clauses at the outer level count:
// keywords inside parentheses, quotes or comments are left alone.
class TJEXSqlText {
public:
    TJEXSqlText() = default;
    explicit TJEXSqlText(const QString& sql);

    QString head() const { return m_head; }          // SELECT ... FROM ...
    QString where() const { return m_where; }        // without the keyword
    QString groupTail() const { return m_groupTail; }  // "GROUP BY ... HAVING ..." or empty
    QString orderBy() const { return m_orderBy; }    // without the keywords
    QString limitTail() const { return m_limitTail; }  // "LIMIT ..." or empty

    // Puts the statement together again; conditions are joined with AND, each
    // in parentheses (a single condition as well).
    static QString compose(const QString& head, const QStringList& conditions, const QString& groupTail,
                           const QString& orderBy, const QString& limitTail);

    // Names of the ":NAME" parameters in order of appearance (repeats kept),
    // ignoring quoted text and comments. With positional set, the same text
    // with each parameter replaced by "?" is written there.
    static QStringList parameterNames(const QString& sql, QString* positional = nullptr);

    // The name under which the FROM clause of head() refers to table (its
    // alias, else the table name itself); empty when the table is not there.
    static QString tableQualifier(const QString& head, const QString& table);

private:
    QString m_head;
    QString m_where;
    QString m_groupTail;
    QString m_orderBy;
    QString m_limitTail;
};
