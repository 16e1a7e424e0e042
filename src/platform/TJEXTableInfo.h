#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the server says about the columns of one table: defaults, key,
// auto-increment column, types and character sets. Read once per connection, database and table from
// information_schema and kept for the run (the program never alters tables).
class TJEXTableInfo {
public:
    struct Column {
        QString name;
        QVariant defaultValue;    // invalid: no constant default (none, NULL or an expression)
        bool autoIncrement = false;
        bool primaryKey = false;
        bool nullable = true;
        QString columnType;       // e.g. "tinyint(1)", "varchar(100)"
        QString characterSet;     // e.g. "latin1", "utf8mb3", "utf8mb4"; empty for non-text columns

        // The values an integer column can hold (from its type, "unsigned"
        // included); false for any other type.
        bool integerRange(qint64& minimum, qint64& maximum) const;
        // The character length of a CHAR/VARCHAR column, -1 for any other type.
        int characterLength() const;
        // The byte length of a TINYTEXT/TEXT/MEDIUMTEXT/LONGTEXT column, -1 for any other type.
        qint64 byteLength() const;
        // Whether the column's character set has the character (code point).
        bool holdsCharacter(char32_t codePoint) const;
        // The bytes a text takes in the column's character set.
        qint64 encodedSize(const QString& text) const;
        // value limited to the column's integer range (unchanged for other types).
        qint64 clamped(qint64 value) const;
    };

    // Throws EDatabaseError when the query fails; an unknown table gives no columns.
    static const TJEXTableInfo& of(const QSqlDatabase& db, const QString& table);
    static void forgetAll();

    QString table() const { return m_table; }
    bool isEmpty() const { return m_columns.isEmpty(); }
    bool hasColumn(const QString& name) const { return m_index.contains(name.toUpper()); }
    const Column* column(const QString& name) const;
    const QList<Column>& columns() const { return m_columns; }
    QStringList primaryKey() const;
    QString autoIncrementColumn() const;

    // Turns information_schema's COLUMN_DEFAULT text (MariaDB form: string
    // literals quoted, "NULL" for none, expressions as written) into a value.
    static QVariant parseDefault(const QVariant& columnDefault);

private:
    QString m_table;
    QList<Column> m_columns;
    QHash<QString, int> m_index;
};
