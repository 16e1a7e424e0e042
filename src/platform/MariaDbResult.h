#pragma once

#include <QMetaType>
#include <QSqlField>
#include <QSqlResult>
#include <QVector>

struct st_mysql_field;
struct st_mysql_res;
class MariaDbDriver;

// One statement's result on a MariaDbDriver connection: the whole result is
// fetched at once (so rows can be visited in any order) and each cell is
// converted when read, to the types Qt's MySQL driver gives.
class MariaDbResult : public QSqlResult {
public:
    explicit MariaDbResult(const MariaDbDriver* driver);
    ~MariaDbResult() override;

    QVariant handle() const override;

    // A column as Qt's MySQL driver describes it (name, type, table, flags).
    static QSqlField fieldOf(const st_mysql_field& field);

protected:
    bool reset(const QString& query) override;
    bool fetch(int row) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    QVariant data(int column) override;
    bool isNull(int column) override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;

private:
    const MariaDbDriver* mariaDb() const;
    void clear();

    st_mysql_res* m_result = nullptr;
    char** m_row = nullptr;
    unsigned long* m_lengths = nullptr;
    QVector<QMetaType> m_types;
    qint64 m_rowsAffected = -1;
    quint64 m_insertId = 0;
};
