/*
 * Turns a grid column name into what to sort by. The name is first upper-cased, so matching never
 * depends on case. A fixed table of known names is tried first. Otherwise the first marker rule
 * that applies strips "CALC_", "_STRING" or "_STR" from the name. Some table values are whole
 * expressions or column lists with their own spaces, not single column names.
 */
#include "GUX/TJEXSortFieldMap.h"

#include <QHash>

namespace {
// The table is a function-local static, built once on the first call. Its keys are all upper case,
// so only an upper-cased name can find them.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("STADIUM_STR"), QStringLiteral("STADIUM")},
        {QStringLiteral("S"), QStringLiteral("STADIUM")},
        {QStringLiteral("CALCSTADIUM"), QStringLiteral("STADIUM")},
        {QStringLiteral("CALCSTAD"), QStringLiteral("STADIUM")},
        {QStringLiteral("CALC_PRINT_FLAG"), QStringLiteral("PRINT_FLAG")},
        {QStringLiteral("CALC_SHOP_ARTIKEL"), QStringLiteral("SHOP_ID")},
        {QStringLiteral("CALCQUELLE"), QStringLiteral("QUELLE")},
        {QStringLiteral("CALC_SHOP_AKTIV"), QStringLiteral("SHOP_VISIBLE")},
        {QStringLiteral("CALC_PRINT_FLAG_GELANGEN"), QStringLiteral("GEDRUCKT")},
        {QStringLiteral("CALC_LS_STADIUM"), QStringLiteral("LIEF_STADIUM")},
        {QStringLiteral("CALC_LS_STADIUM_STR"), QStringLiteral("LIEF_STADIUM")},
        {QStringLiteral("CALC_RE_STADIUM"), QStringLiteral("STADIUM")},
        {QStringLiteral("CALC_RE_STADIUM_STR"), QStringLiteral("STADIUM")},
        {QStringLiteral("CALC_SEPA_TYP"), QStringLiteral("SEPA_STYP")},
        {QStringLiteral("KONDIT"), QStringLiteral("SOLL_NTAGE")},
        {QStringLiteral("WEBOOL"), QStringLiteral("EKEINGANG")},
        {QStringLiteral("ZZIEHL"), QStringLiteral("ZZIEL")},
        {QStringLiteral("CALC_SHOPSTATUS"), QStringLiteral("SHOP_STATUS")},
        {QStringLiteral("STEUER_PROZ"), QStringLiteral("STEUER_CODE")},
        {QStringLiteral("LS"), QStringLiteral("LIEFER_STATUS")},
        {QStringLiteral("WV_DATUM-STR"), QStringLiteral("TERMIN")},
        {QStringLiteral("CALC_PROCESS"), QStringLiteral("VORGANG_ID")},
        {QStringLiteral("ZEIT_STD"), QStringLiteral("ZEIT")},
        {QStringLiteral("VK"), QStringLiteral("VK5")},
        {QStringLiteral("CALC_EK"), QStringLiteral("EK_PREIS")},
        {QStringLiteral("CALC_EK_GESAMT"), QStringLiteral("(EK_PREIS * MENGE)")},
        {QStringLiteral("RGW"), QStringLiteral(" (PREIS - EK_PREIS) ")},
        {QStringLiteral("LIEFERANTSTR"), QStringLiteral(" NAME1, NAME2, NAME3 ")},
        {QStringLiteral("VVTNUM"), QStringLiteral(" LENGTH(VVTNUM),VVTNUM ")},
        {QStringLiteral("CALC_CALENDARWEEK"), QStringLiteral("TERMIN")},
        {QStringLiteral("CALC_SEPA_TERMIN"), QStringLiteral("ZIEL_NETTO")},
        {QStringLiteral("CALC_MENGE_DIFF"), QStringLiteral(" (MENGE_SOLL - MENGE_IST) ")},
        {QStringLiteral("CALC_LAUFZEIT"), QStringLiteral("ERSTELLT")},
        {QStringLiteral("CALC_LAUFZEIT_MIN"), QStringLiteral("ERSTELLT")},
    };
    return map;
}
}  // namespace

QString TJEXSortFieldMap::MapSortField(const QString& name)
{
    QString upper = name.toUpper();
    // The table wins over the strip rules. For example, "calc_ek" becomes "CALC_EK", which is
    // found and gives "EK_PREIS" instead of the "EK" that stripping would give.
    const auto it = table().constFind(upper);
    if (it != table().constEnd())
        return it.value();
    // Only the first matching rule applies. QString::remove deletes every occurrence anywhere in
    // the name, not just a prefix, so "X_CALC_Y" gives "X_Y".
    if (upper.contains(QLatin1String("CALC_")))
        return upper.remove(QLatin1String("CALC_"));
    // "_STRING" is tested before "_STR" because stripping "_STR" first would leave "ING" behind.
    // So "NAME_STRING" gives "NAME", not "NAMEING".
    if (upper.contains(QLatin1String("_STRING")))
        return upper.remove(QLatin1String("_STRING"));
    // A name containing "_STRASSE" keeps its "_STR", since removing it would cut into that word:
    // "LIEF_STRASSE" comes back unchanged.
    if (upper.contains(QLatin1String("_STR")) && !upper.contains(QLatin1String("_STRASSE")))
        return upper.remove(QLatin1String("_STR"));
    // A name with no table entry and no marker is only upper-cased, for example "name1" gives
    // "NAME1".
    return upper;
}
