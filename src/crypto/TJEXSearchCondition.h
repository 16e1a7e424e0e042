#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TJEXDataSet;

// The SQL condition of a search text over several columns, in the shape
// "((COL like :SUCH_0) and (not (COL like :SUCH_1))) or (...)". The words are
// never part of the SQL text: each becomes a parameter whose value is
// prefix + word + suffix ("%" and "_" in a word keep their LIKE meaning, a
// backslash is matched as itself).
// Column names must be plain identifiers (optionally "ALIAS.COLUMN"); they
// come from the program itself, never from the user.
struct TJEXSearchCondition {
    QString sql;            // empty: no condition (a blank search text)
    QVariantMap params;     // parameter name (without ':') -> value

    bool isEmpty() const { return sql.isEmpty(); }
    // Adds the condition and its parameters to a data set (nothing when empty).
    void addTo(TJEXDataSet& dataSet) const;

    // Throws ESearchPhrase for a malformed text and std::invalid_argument for a
    // column name that is not a plain identifier.
    static TJEXSearchCondition build(const QStringList& fields, const QString& searchText, const QString& prefix,
                                     const QString& suffix, const QString& paramPrefix = QStringLiteral("SUCH_"));
};
