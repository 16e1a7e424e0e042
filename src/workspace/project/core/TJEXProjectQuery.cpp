/*
 * Builds the SQL for the project list. It covers the one select of project rows joined to their
 * ERP journal entry, the re-read of a single row with extra conditions, and the list's conditions
 * with their bound values. Conditions hands back two sets of conditions: the full one and
 * rowConditions, which leaves out the search. The search text becomes an escaped LIKE pattern.
 */
#include "workspace/project/core/TJEXProjectQuery.h"

#include "workspace/TJEXOwnTables.h"
#include "workspace/TJEXTimeCodes.h"

namespace {

// The LEFT JOIN keeps projects without a linked document; their J columns read as NULL.
const QString JournalJoin = QStringLiteral(" FROM ZEITEN_PROJEKT ZP LEFT JOIN JOURNAL J ON (J.REC_ID = ZP.VORGANG_ID)");

QString projectStempel()
{
    return TJEXOwnTables::StempelColumn(TJEXOwnTables::Table::Projects, QStringLiteral("ZP"));
}

// Delphi's Trim: everything up to the blank counts as blank.
QString trimmedControls(const QString& text)
{
    // Codes up to 0x20 count as blank: "\t ab \n" gives "ab", and text of blanks only gives an
    // empty string once begin reaches end.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

QString TJEXProjectQuery::SelectSql()
{
    // The CASE has no ELSE, so BELEGART is NULL for any other QUELLE and for a project without a
    // document.
    return QStringLiteral("SELECT ZP.*, J.VRENUM, J.PROJEKT, J.GEAEND, J.GEAEND_NAME, "
                          "TRIM(CONCAT_WS(' ',ZP.KUN_NAME1,ZP.KUN_NAME2,ZP.KUN_NAME3)) AS KUN_NAME, "
                          "CASE J.QUELLE WHEN 18 THEN 'Auftrag' WHEN 13 THEN 'Rechnung' "
                          "WHEN 8 THEN 'Auftrag abgeschlossen' WHEN 3 THEN 'Rechnung abgeschlossen' END AS BELEGART, ")
           + projectStempel() + JournalJoin;
}

QString TJEXProjectQuery::RefreshSql(const QStringList& conditions)
{
    // The whole list row: a saved customer or document shows in the list at once.
    QString sql = SelectSql() + QStringLiteral(" WHERE ZP.ZP_ID = :ZP_ID");
    for (const QString& condition : conditions)
        sql += QStringLiteral(" AND (") + condition + QLatin1Char(')');
    return sql;
}

TJEXProjectListConditions TJEXProjectQuery::Conditions(const TJEXProjectListOptions& options)
{
    TJEXProjectListConditions result;
    // Not named after a column: a row's own refresh binds columns by name.
    result.conditions << QStringLiteral("ZP.MA_ID = :LIST_USER OR ZP.PRIVAT = 0");
    result.params.insert(QStringLiteral("LIST_USER"), options.userId);
    // Only a filter inside the status range adds a status condition; ProjectFilterAll adds none
    // here.
    if (options.filter >= TJEXTimeCodes::ProjectActive && options.filter <= TJEXTimeCodes::ProjectClosed)
        result.conditions << QStringLiteral("ZP.STATUS = %1").arg(options.filter);
    if (options.hideClosed && options.filter == TJEXTimeCodes::ProjectFilterAll)
        result.conditions << QStringLiteral("ZP.STATUS < 3");
    if (!options.showDeleted)
        result.conditions << QStringLiteral("ZP.DEL_FLAG=0");
    // This copy has to be taken before the search is appended.
    result.rowConditions = result.conditions;
    if (!options.search.isEmpty()) {
        result.conditions << QStringLiteral("ZP.PROJEKTNUMMER LIKE :SEARCH OR ZP.NAME LIKE :SEARCH OR "
                                            "ZP.KUN_NAME1 LIKE :SEARCH OR ZP.KUN_NAME2 LIKE :SEARCH OR "
                                            "ZP.KUN_NAME3 LIKE :SEARCH");
        result.params.insert(QStringLiteral("SEARCH"), SearchPattern(options.search));
    }
    return result;
}

QString TJEXProjectQuery::SearchPattern(const QString& text)
{
    // The text is searched as typed: LIKE's escape character and wildcards
    // in it stand for themselves.
    QString literal;
    const QString trimmed = trimmedControls(text);
    literal.reserve(trimmed.size() + 8);
    for (const QChar c : trimmed) {
        // For example, typed "50%_a" yields "%50\%\_a%".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            literal += QLatin1Char('\\');
        literal += c;
    }
    return QLatin1Char('%') + literal + QLatin1Char('%');
}
