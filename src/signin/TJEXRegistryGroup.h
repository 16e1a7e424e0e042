#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The REGISTRY rows of a few keys, read with one statement and kept. The typed
// getters give what the client manager's single-row reads would give for the
// same key and name: the default without a row, the first row (lowest REC_ID)
// among duplicates, NULL as 0 or the empty text, a boolean only for VAL_INT 1.
// Keys and names compare without regard to case, as the server compares them.
class TJEXRegistryGroup {
public:
    // Replaces what was kept by the rows of the given keys (one SELECT).
    void read(const QSqlDatabase& db, const QStringList& keys);
    // Replaces what was kept by the rows of the given (key, name) pairs only
    // (one SELECT), for keys that hold many rows of which few are needed.
    void readNames(const QSqlDatabase& db, const QList<QPair<QString, QString>>& keyNames);
    // Replaces what was kept by the rows of the given keys and, in the same
    // statement, the rows of one more key with the given names.
    void readWithNames(const QSqlDatabase& db, const QStringList& keys, const QString& key, const QStringList& names);
    void clear() { m_rows.clear(); }
    // Keeps one row read elsewhere; rows are to come in REC_ID order, the
    // first of a key and name counts.
    void add(const QString& key, const QString& name, const QVariant& valChar, const QVariant& valInt,
             const QVariant& valDouble, const QVariant& valBlob, const QVariant& valBin = {},
             const QVariant& valInt2 = {});

    bool contains(const QString& key, const QString& name) const;
    QString text(const QString& key, const QString& name, const QString& defaultValue) const;
    bool boolean(const QString& key, const QString& name, bool defaultValue) const;
    int integer(const QString& key, const QString& name, int defaultValue) const;
    double number(const QString& key, const QString& name, double defaultValue) const;
    QString longText(const QString& key, const QString& name, const QString& defaultValue) const;
    // VAL_BIN and VAL_INT2 (a grid layout and its row height); invalid / 0 without a row.
    QVariant binary(const QString& key, const QString& name) const;
    int integer2(const QString& key, const QString& name) const;

private:
    struct Row {
        QVariant valChar;
        QVariant valInt;
        QVariant valDouble;
        QVariant valBlob;
        QVariant valBin;
        QVariant valInt2;
    };
    void readRows(const QSqlDatabase& db, const QString& where, const QVariantMap& params);
    static QString rowKey(const QString& key, const QString& name);
    const Row* find(const QString& key, const QString& name) const;

    QHash<QString, Row> m_rows;
};
