/*
 * Assembles the SQL text for the program's own tables from fixed table names, key fields and
 * column lists kept in function-local statics. StempelExpression builds the row hash from
 * HashColumns, and StempelColumn and RowStempelSql wrap it. The insert statements come from
 * insertStatement over the write column lists, so each column binds to a parameter of its own
 * name. Only strings are produced here; running them and binding the parameters is left to the
 * callers.
 */
#include "workspace/TJEXOwnTables.h"

namespace {

// "INSERT INTO table (A,B) VALUES (:A,:B)": every column from its own parameter.
QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList params;
    params.reserve(columns.size());
    for (const QString& column : columns)
        params << QLatin1Char(':') + column;
    // QString::arg with several strings fills %1, %2 and %3 in one pass, so a % sequence inside a
    // column name is not substituted again.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

}  // namespace

QString TJEXOwnTables::TableName(Table table)
{
    switch (table) {
    case Table::Projects: return QStringLiteral("ZEITEN_PROJEKT");
    case Table::Todos: return QStringLiteral("ZEITEN_AUFGABEN");
    case Table::Times: return QStringLiteral("ZEITEN_STEMPEL");
    }
    // Reached only for a value outside the enum, which gives an empty name.
    return {};
}

QString TJEXOwnTables::KeyField(Table table)
{
    switch (table) {
    case Table::Projects: return QStringLiteral("ZP_ID");
    case Table::Todos: return QStringLiteral("ZA_ID");
    case Table::Times: return QStringLiteral("ZS_ID");
    }
    return {};
}

const QStringList& TJEXOwnTables::HashColumns(Table table)
{
    // Order matters: the hash joins the columns in list order, so moving a column changes the hash
    // of every row.
    static const QStringList projects{
        "ZP_ID",         "MA_ID",        "Z_ID",       "ADDR_ID",      "AUFTRAG_ID",      "PROJEKTTYP",
        "VORGANG_ID",    "QUELLE",       "ABRECHNEN",  "FORTSCHRITT",  "STATUS",          "GESCHAETZT_ZEIT",
        "PRIORITAET",    "DEL_FLAG",     "PRIVAT",     "NAME",         "PROJEKTNUMMER",   "BESCHREIBUNG",
        "KUN_NUM",       "KUN_ANREDE",   "KUN_NAME1",  "KUN_NAME2",    "KUN_NAME3",       "KUN_ABTEILUNG",
        "KUN_STRASSE",   "KUN_LAND",     "KUN_PLZ",    "KUN_ORT",      "PLAN_START",      "PLAN_ENDE",
        "IST_START",     "IST_ENDE",     "ERSTELLT",   "GEAENDERT",    "ERSTELLT_VON",    "GEAENDERT_VON",
        "BEREINIGT"};
    static const QStringList todos{"ZA_ID",      "ZP_ID",       "MA_ID",      "POS_ID",    "VORGANG_ID",
                                   "GESCHAETZT_ZEIT", "FORTSCHRITT", "PRIORITAET", "STATUS", "FAELLIG",
                                   "START",      "ENDE",        "BETREFF",    "BESCHREIBUNG", "ERLEDIGT",
                                   "DEL_FLAG",   "ERSTELLT",    "ERSTELLT_VON"};
    static const QStringList times{"ZS_ID",     "ZP_ID",       "ZA_ID",          "MA_ID",
                                   "POS_ID",    "TYP",         "BEGINN",         "ENDE",
                                   "KOMMENTAR", "ABRECHNEN",   "ABGERECHNET",    "ABRECHNUNG_TYP",
                                   "ABGERECHNET_AM", "DEL_FLAG", "ERSTELLT",     "ERSTELLT_VON"};
    switch (table) {
    case Table::Projects: return projects;
    case Table::Todos: return todos;
    // Times falls through to the return below, so a value outside the enum also gets the time
    // stamp columns.
    case Table::Times: break;
    }
    return times;
}

QString TJEXOwnTables::Qualified(const QString& alias, const QString& column)
{
    // For example, alias T and column ZP_ID give T.ZP_ID, and an empty alias gives ZP_ID.
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

QString TJEXOwnTables::StempelExpression(Table table, const QString& alias)
{
    QStringList columns;
    for (const QString& column : HashColumns(table))
        columns << Qualified(alias, column);
    return QStringLiteral("MD5(TRIM(CONCAT_WS('|',%1)))").arg(columns.join(QLatin1Char(',')));
}

QString TJEXOwnTables::StempelColumn(Table table, const QString& alias)
{
    return StempelExpression(table, alias) + QStringLiteral(" AS STEMPEL");
}

QString TJEXOwnTables::RowStempelSql(Table table)
{
    const QString key = KeyField(table);
    // %3 appears twice and arg fills both, so Times gives SELECT MD5(...) AS STEMPEL FROM
    // ZEITEN_STEMPEL T WHERE T.ZS_ID=:ZS_ID.
    return QStringLiteral("SELECT %1 FROM %2 T WHERE T.%3=:%3")
        .arg(StempelColumn(table, QStringLiteral("T")), TableName(table), key);
}

const QStringList& TJEXOwnTables::ProjectWriteColumns()
{
    // Unlike the hash list, this one holds BESCHREIBUNG_PLAINTEXT, INFO_1 and INFO_2 and leaves
    // out Z_ID and BEREINIGT; ProjectInsertSql binds each of them by name.
    static const QStringList columns{
        "ZP_ID",        "MA_ID",         "ADDR_ID",      "AUFTRAG_ID",   "PROJEKTTYP",   "VORGANG_ID",
        "QUELLE",       "ABRECHNEN",     "FORTSCHRITT",  "STATUS",       "GESCHAETZT_ZEIT", "PRIORITAET",
        "DEL_FLAG",     "PRIVAT",        "NAME",         "PROJEKTNUMMER", "BESCHREIBUNG", "BESCHREIBUNG_PLAINTEXT",
        "KUN_NUM",      "KUN_ANREDE",    "KUN_NAME1",    "KUN_NAME2",    "KUN_NAME3",    "KUN_ABTEILUNG",
        "KUN_STRASSE",  "KUN_LAND",      "KUN_PLZ",      "KUN_ORT",      "PLAN_START",   "PLAN_ENDE",
        "IST_START",    "IST_ENDE",      "ERSTELLT",     "ERSTELLT_VON", "GEAENDERT",    "GEAENDERT_VON",
        "INFO_1",       "INFO_2"};
    return columns;
}

QString TJEXOwnTables::ProjectInsertSql()
{
    return insertStatement(QStringLiteral("ZEITEN_PROJEKT"), ProjectWriteColumns());
}

QString TJEXOwnTables::ProjectDeleteSql()
{
    return QStringLiteral("DELETE FROM ZEITEN_PROJEKT WHERE ZP_ID=:ZP_ID");
}

const QStringList& TJEXOwnTables::TimeInsertColumns()
{
    static const QStringList columns{"ZS_ID",     "ZP_ID",       "ZA_ID",          "MA_ID",    "POS_ID",
                                     "TYP",       "BEGINN",      "ENDE",           "KOMMENTAR", "ABGERECHNET",
                                     "ABGERECHNET_AM", "DEL_FLAG", "ERSTELLT",     "ERSTELLT_VON"};
    return columns;
}

QString TJEXOwnTables::TimeInsertSql()
{
    return insertStatement(QStringLiteral("ZEITEN_STEMPEL"), TimeInsertColumns());
}

QString TJEXOwnTables::RightsInsertSql()
{
    // This uses MySQL's INSERT ... SET form, and the three numbers are written out instead of
    // bound; they equal RightsProject, RightsTodos and RightsTimeStamps in the header, so both
    // places must change together.
    return QStringLiteral("INSERT INTO ZEITEN_MITARBEITER SET ZP_ID=:ZP_ID, MA_ID=:MA_ID, RECHTE_PROJEKT=57539, "
                          "RECHTE_AUFGABEN=24590, RECHTE_ZEITSTEMPEL=24590");
}

QString TJEXOwnTables::RightsDeleteSql()
{
    return QStringLiteral("DELETE FROM ZEITEN_MITARBEITER WHERE ZP_ID=:ZP_ID");
}

QString TJEXOwnTables::StampMinutesExpression()
{
    // TIMESTAMPDIFF counts whole minutes and drops the remainder, so 09:00:00 to 09:01:30 gives 1;
    // the caller's stamp table must carry the alias S.
    return QStringLiteral("TIMESTAMPDIFF(MINUTE, S.BEGINN, S.ENDE)");
}

QString TJEXOwnTables::StampSumMinutesExpression()
{
    // The seconds are summed before dividing, so the same 90-second stamp counts as 1.5 here; the
    // columns are unqualified and resolve against the caller's FROM.
    return QStringLiteral("SUM(UNIX_TIMESTAMP(ENDE) - UNIX_TIMESTAMP(BEGINN)) / 60");
}
