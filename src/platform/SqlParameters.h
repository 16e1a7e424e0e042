#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QSqlDriver;

// Puts named parameters (":ID") into SQL text as literals formatted and
// escaped by the connection's own driver, the way the ERP's data access layer
// does. Server-side prepared statements are not used: the MySQL driver loses
// parameter-only result columns ("SELECT :A") with them.
class SqlParameters {
public:
    // Throws EDatabaseError when the SQL names a parameter that has no value.
    static QString substitute(const QString& sql, const QVariantMap& params, const QSqlDriver* driver);
    // The SQL with "?" in place of each parameter and their values in that
    // order, for drivers that bind (SQLite). Throws like substitute().
    static QString positional(const QString& sql, const QVariantMap& params, QVariantList& values);
    // The value as a bound parameter means what literal() writes: NULL, a
    // number, or a text (dates and times in the literal's form, a null text empty).
    static QVariant bindable(const QVariant& value);
    // The parameter names the SQL text uses, in order of appearance, each once.
    static QStringList names(const QString& sql);
    // The one reading of parameters in SQL text: puts replacement(name) in
    // place of every ":NAME" outside string literals, quoted identifiers and
    // comments; everything else is copied.
    static QString replaceEach(const QString& sql, const std::function<QString(const QString&)>& replacement);
    static QString literal(const QVariant& value, const QSqlDriver* driver);
};
