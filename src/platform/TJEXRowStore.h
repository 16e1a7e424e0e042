#pragma once

#include "platform/TJEXFieldDef.h"

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// A query result kept as the server sent it: every row's cell texts in large
// shared blocks, with one end offset per cell. Nothing is converted when the
// result is read; a cell becomes a value when somebody asks for it (painting,
// field access, sorting, locating, writing). A MariaDB connection is read
// through its native handle (Qt's driver would convert every cell at once,
// date-times through the local zone).
class TJEXRowStore {
public:
    struct Column {
        QString name;
        TJEXFieldKind kind = TJEXFieldKind::String;
    };

    TJEXRowStore();
    ~TJEXRowStore();
    TJEXRowStore(const TJEXRowStore&) = delete;
    TJEXRowStore& operator=(const TJEXRowStore&) = delete;

    // Runs the statement (parameters already bound) and keeps its rows.
    // False, and nothing run, when the connection is no MariaDB connection;
    // a server error throws EDatabaseError with the server's text and code.
    bool load(const QSqlDatabase& db, const QString& statement);
    void clear();

    const QList<Column>& columns() const { return m_columns; }
    int rowCount() const { return int(m_rowStarts.size()); }
    int columnCount() const { return int(m_columns.size()); }
    bool isNull(int row, int column) const { return m_nulls[cellIndex(row, column)]; }
    QByteArrayView text(int row, int column) const;
    // The cell as a value of the given kind (NULL: an invalid QVariant).
    QVariant value(int row, int column, TJEXFieldKind kind) const;

    // A cell text as a value of the kind; an unreadable text gives NULL.
    static QVariant fromText(QByteArrayView text, TJEXFieldKind kind);

private:
    size_t cellIndex(int row, int column) const { return size_t(row) * m_columns.size() + size_t(column); }
    char* reserve(size_t bytes);
    void appendRow(char** cells, const unsigned long* lengths);

    QList<Column> m_columns;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    std::vector<const char*> m_rowStarts;  // first byte of each row
    std::vector<quint32> m_cellEnds;       // end of each cell, counted from its row's start
    std::vector<bool> m_nulls;
};
