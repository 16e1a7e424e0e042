#pragma once

#include <QString>
#include <QStringList>

// The program's own tables in the ERP database and the SQL they are read and
// written with. The row hash STEMPEL is built here from one column list per
// table, so every list, refresh and change check computes the same value.
class TJEXOwnTables {
public:
    enum class Table { Projects, Todos, Times };

    static QString TableName(Table table);  // "ZEITEN_PROJEKT", "ZEITEN_AUFGABEN", "ZEITEN_STEMPEL"
    static QString KeyField(Table table);   // "ZP_ID", "ZA_ID", "ZS_ID"

    // The columns that make up the row hash, in hash order. Not hashed: the
    // open counter, the additional information and the plain-text twins, so
    // opening a project elsewhere never counts as a change.
    static const QStringList& HashColumns(Table table);

    // MD5(TRIM(CONCAT_WS('|', A.col, ...))) with the given table alias
    // (empty alias: bare column names).
    static QString StempelExpression(Table table, const QString& alias);
    // The same, selected as the column STEMPEL.
    static QString StempelColumn(Table table, const QString& alias);
    // SELECT of the hash of one row (parameter named after the key field).
    static QString RowStempelSql(Table table);

    // The 38 project columns the main window writes, ZP_ID to INFO_2 without
    // Z_ID (BEREINIGT and ZAEHLER are never written).
    static const QStringList& ProjectWriteColumns();
    static QString ProjectInsertSql();
    static QString ProjectDeleteSql();  // :ZP_ID

    // The columns of the main window's time stamp insert; ABRECHNEN,
    // ABRECHNUNG_TYP and KOMMENTAR_PLAINTEXT take the server's defaults.
    static const QStringList& TimeInsertColumns();
    static QString TimeInsertSql();

    // The rights row written for a new project (:ZP_ID, :MA_ID) and the
    // removal of a project's rights rows (:ZP_ID).
    static QString RightsInsertSql();
    static QString RightsDeleteSql();
    static constexpr int RightsProject = 57539;     // $E0C3: open, edit, bits 6, 7, print, print form, 15
    static constexpr int RightsTodos = 24590;       // $600E: edit, insert, delete, print, print form
    static constexpr int RightsTimeStamps = 24590;

    // Duration of one stamp in minutes (alias S) and the project sum in
    // minutes over the stamps the caller's WHERE selects.
    static QString StampMinutesExpression();
    static QString StampSumMinutesExpression();

private:
    static QString Qualified(const QString& alias, const QString& column);
};
