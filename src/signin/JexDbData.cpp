/*
 * Checks a client's database server and the schema it must hold. splitVersion turns a short
 * version text into three numbers. CheckServerVersion uses those numbers together with the full
 * version text to accept or refuse a server. ShortServerVersion derives the short text from the
 * full one. RequiredTables holds one table list, built on its first call and shared by every
 * caller.
 */
#include "signin/JexDbData.h"

#include <QRegularExpression>

namespace {
// Major, minor and patch of a MariaDB short version text; a part that is
// missing or not a whole number counts 0 ("11.8.7-MariaDB" gives patch 0).
void splitVersion(const QString& shortVersion, int& major, int& minor, int& patch)
{
    // Splits at dots and spaces. "10.6" has no third part, so patch stays 0, and "10.11.6" gives
    // 10, 11 and 6.
    static const QRegularExpression separators(QStringLiteral("[. ]"));
    const QStringList parts = shortVersion.split(separators);
    int numbers[3] = {0, 0, 0};
    // Only the first three parts count: parts beyond them are ignored, and missing ones keep their
    // 0.
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts.at(i).toInt(&ok);
        numbers[i] = ok ? n : 0;
    }
    major = numbers[0];
    minor = numbers[1];
    patch = numbers[2];
}
}  // namespace

bool CheckServerVersion(const QString& shortVersion, const QString& fullVersion, bool& deprecated)
{
    // Reset first, so the flag is set only by the three refusals that mark support as ended.
    deprecated = false;
    // With neither text there is nothing to judge, and the server is accepted.
    if (shortVersion.isEmpty() && fullVersion.isEmpty())
        return true;
    const QString full = fullVersion.toUpper();
    // A PostgreSQL server passes only with exactly "10.4" as its short text; "10.4.1" is refused.
    if (full.contains(QLatin1String("POSTGRESQL")))
        return shortVersion == QLatin1String("10.4");
    if (!full.contains(QLatin1String("MARIADB"))) {
        deprecated = true;  // a MySQL server
        return false;
    }
    int major, minor, patch;
    splitVersion(shortVersion, major, minor, patch);
    // Unreadable numbers give 0.0.0: the server is refused, but deprecated stays false.
    if (major == 0 && minor == 0 && patch == 0)
        return false;
    // The order of these tests decides the result. Too old (below 10, or 10.0 to 10.2) sets
    // deprecated. Too new (12 and up, 11.9 and up, 11.8.7 and up) only refuses. Example: "10.11.6"
    // passes every test and returns true, "10.2.44" is deprecated, and "11.8.7" is refused without
    // deprecated.
    if (major < 10) {
        deprecated = true;
        return false;
    }
    if (major >= 12)
        return false;
    if (major == 11 && minor >= 9)
        return false;
    if (major == 10 && minor <= 2) {
        deprecated = true;
        return false;
    }
    if (major == 11 && minor == 8 && patch >= 7)
        return false;
    return true;
}

QString ShortServerVersion(const QString& fullVersion)
{
    // Anchored at the start after trimming, so "10.11.6-MariaDB-1" gives "10.11.6". A text that
    // does not begin with a digit, such as "MariaDB 10", gives an empty string.
    static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*"));
    return dotted.match(fullVersion.trimmed()).captured(0);
}

const QStringList& RequiredTables()
{
    // A function-local static is built once, on the first call. Each caller gets a reference to
    // this same list.
    static const QStringList tables{
        "ADRESSEN", "ADRESSEN_ASP", "ADRESSEN_LIEF", "ADRESSEN_LOG", "ADRESSEN_MERK", "ADRESSEN_TO_MERK",
        "ADRESSEN_UID_PRUEF", "ADRESSEN_VERSICHERUNG", "ADRESSGRUPPEN", "ADRESSEN_WGR_RABATT", "ANRUFE",
        "ANRUFE_KATEGORIEN", "ARTIKEL", "ARTIKEL_BDATEN", "ARTIKEL_ETIKETT", "ARTIKEL_INVENTUR",
        "ARTIKEL_INVENTUR_SN", "ARTIKEL_KAT", "ARTIKEL_LTEXT", "ARTIKEL_MERK", "ARTIKEL_PREIS",
        "ARTIKEL_SERNUM", "ARTIKEL_SHOP", "ARTIKEL_SCHNELLZUGRIFF", "ARTIKEL_SCHNELLZUGRIFF_LOG",
        "ARTIKEL_STUECKLIST", "ARTIKEL_TO_KAT", "ARTIKEL_TO_MERK", "ARTIKEL_VAR", "ARTIKEL_HISTORIE",
        "ARTIKEL_KAT_LTEXT", "ARTIKEL_ATTRIBUT", "ARTIKEL_ATTRIBUT_OPTIONEN", "ARTIKEL_TO_ATTRIBUT",
        "ARTIKEL_TO_VORGABEZEIT", "ARTIKEL_LOG", "ARTIKEL_PAKETE", "ARTIKEL_PAKETE_POS", "ARTIKEL_SET",
        "ARTIKEL_SETPOSITIONEN", "AUFGABEN", "AUFGABEN_LOG", "BEDARF", "BELEG_TEXTE", "BENUTZERRECHTE",
        "BENUTZERRECHTE_LOG", "BINAERDATEN", "BINAER_KATEGORIE", "BINAER_TYPEN", "BLZ", "DEP", "EKBESTELL",
        "EKBESTELL_OP", "EKBESTELL_POS", "EKBESTELL_INFO", "EKEINGANG", "EKEINGANG_POS",
        "EKEINGANG_POS_SERNUM", "EN16931", "ERECHNUNG", "ERECHNUNG_ADRESSEN", "ERECHNUNG_ANLAGEN",
        "ERECHNUNG_INFO", "ERECHNUNG_POS", "ERECHNUNG_POS_KORREKTUREN", "ERECHNUNG_TEXTE", "EXPORT",
        "EXPORT_KATEGORIEN", "EXPORT_PARAMETER", "EXTERNE_PROGRAMME", "FIBU_ECT", "FIBU_ECT_EXPORT",
        "FIBU_KONTEN", "FIRMA", "GELANGEN", "HERSTELLER", "HERSTELLER_INFO", "INFO", "INVENTUR", "JOURNAL",
        "JOURNALPOS", "JOURNALPOS_SERNUM", "JOURNAL_OP", "JOURNAL_ABSCHLAG", "KARTEN", "KASSE_ABSCHLUSS",
        "KASSE_ABSCHLUSS_POS", "KASSE_ABSCHLUSS_TSE", "KASSE_LOG", "KASSE_PROTOKOLL", "KASSE_STANDORT", "KFZ",
        "LAND", "LAGER", "LAGER_MENGEN", "LIEFERARTEN", "LIEFERBEDINGUNGEN", "LIEFERSCHEIN",
        "LIEFERSCHEIN_POS", "LIEFERZEITEN", "LINK", "LOGIN", "MAHNUNG", "MAIL", "MAIL_ADRESSEN", "MAIL_ANHANG",
        "MAIL_KONTEN", "MAIL_ORDNER", "MAIL_REGELN", "MENGENEINHEIT", "MITARBEITER", "MITARBEITER_LOG",
        "NACHRICHTEN", "NUMMERN_LOG", "PIM_ALARM", "PIM_AUFGABEN", "PIM_TERMINE", "PLZ", "POS_TA",
        "PRODUKTION", "PRODUKTION_KOMM", "PRODUKTION_KOMM_POS", "PRODUKTION_POS", "PRODUKTION_POS_SERNUM",
        "PRODUKTION_VORGABEZEITEN", "PRODUKTION_ZEITEN", "PRODUKTION_FERTIG", "PRODUKTION_STUECKLISTE",
        "PROJEKTE", "PROJEKTE_LOG", "RABATTGRUPPEN", "RABMATRIX", "REFERENZEN", "REGISTRY", "REGISTRY_LOG",
        "RKSV_LOG", "SATZSPERRE", "SCHRIFTVERKEHR", "SCHRIFTVERKEHR_ADR", "SPRACHEN", "TSE_LOG",
        "TEXTBAUSTEINE", "TICKET", "TICKET_STATUS", "TICKET_KATEGORIEN", "TICKET_VERLAUF", "UMSATZZAEHLER",
        "VERSCHLUESSELT", "VERSCHLUESSELT_KATEGORIEN", "VERTRAG", "VERTRAGPOS", "VERTRETER", "VERTRETER_ABR",
        "WARENGRUPPEN", "WARENGRUPPEN_LOG", "WARTUNG", "ZAHLUNGEN", "ZAHLUNGSARTEN", "ZAHLUNGSARTEN_LOG",
        "ZEITEN_AUFGABEN", "ZEITEN_MITARBEITER", "ZEITEN_PROJEKT", "ZEITEN_STEMPEL", "ZUSATZDATEN"
    };
    return tables;
}
