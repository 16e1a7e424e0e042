/*
 * Turns a MariaDB refusal, given as its native code and English server text, into a German message
 * for the user. forUser tries the per-column refusals first, naming the field that columnOf finds
 * in the server text. It then tries the plain refusals by code, and finally a few codes that need
 * their own parsing or lose the session. Every refusal message ends with the note that nothing was
 * saved, plus any advice. Codes it does not know give an empty string.
 */
#include "platform/DatabaseErrorTexts.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
// Starts with a space because refusalText appends it directly after the problem sentence.
const char* const kNotSaved = " Die Änderung wurde nicht gespeichert.";
const char* const kConnectionLost = "Die Verbindung zur Datenbank ist unterbrochen.";
const char* const kSignInAgain = "Bitte über Datei → Mandant- / Benutzerwechsel neu anmelden.";
const char* const kStatementTimeLimit =
    "Der Datenbankserver hat die Anweisung abgebrochen, weil sie länger gedauert hat, als er erlaubt "
    "(Servereinstellung max_statement_time). Gespeichert wurde dabei nichts. Bitte versuchen Sie es noch einmal; "
    "kommt die Meldung wieder, wenden Sie sich an Ihren Administrator.";

// A refusal about one column; %1 is the field's name. The server leaves the
// column out of a few of its texts, hence the second wording.
struct FieldRefusal {
    int code;
    const char* serverStart;  // only server texts that start so (null: any)
    const char* withField;
    const char* withoutField;
    const char* advice;  // what the user can do (may be empty)
};

// Order matters: fieldRefusal returns the first entry that matches, so the 1366 entry narrowed to
// "Incorrect string value" must come before the general 1366 entry, or emoji refusals would get
// the generic wording.
const FieldRefusal kFieldRefusals[] = {
    {1406, nullptr, "Der Text für das Feld „%1“ ist zu lang.", "Ein Text ist zu lang für sein Feld.",
     "Bitte kürzen Sie den Text."},
    {1366, "Incorrect string value",
     "Das Feld „%1“ kann einige der eingegebenen Zeichen nicht speichern (zum Beispiel Emojis).",
     "Ein Feld kann einige der eingegebenen Zeichen nicht speichern (zum Beispiel Emojis).",
     "Bitte entfernen Sie diese Zeichen."},
    {1366, nullptr, "Der Wert für das Feld „%1“ ist ungültig.", "Ein eingegebener Wert ist ungültig.", ""},
    {1292, nullptr, "Der Wert für das Feld „%1“ ist ungültig.", "Ein eingegebener Wert ist ungültig.", ""},
    {1264, nullptr, "Der Wert für das Feld „%1“ liegt außerhalb des erlaubten Bereichs.",
     "Ein eingegebener Wert liegt außerhalb des erlaubten Bereichs.", ""},
    {1265, nullptr, "Der Wert für das Feld „%1“ passt nicht in das Feld.", "Ein eingegebener Wert passt nicht in sein Feld.",
     ""},
    {1048, nullptr, "Das Feld „%1“ muss einen Wert haben.", "Ein Pflichtfeld hat keinen Wert.",
     "Bitte füllen Sie es aus."},
    {1364, nullptr, "Das Feld „%1“ muss einen Wert haben.", "Ein Pflichtfeld hat keinen Wert.",
     "Bitte füllen Sie es aus."},
};

struct PlainRefusal {
    int code;
    const char* text;
    const char* advice;
};

const PlainRefusal kPlainRefusals[] = {
    {1205, "Die Daten sind gerade von einem anderen Benutzer gesperrt, die Wartezeit ist abgelaufen.",
     "Bitte versuchen Sie es gleich noch einmal."},
    {1213, "Die Änderung ist mit der eines anderen Benutzers zusammengetroffen.", "Bitte versuchen Sie es noch einmal."},
};

// The problem, that nothing was stored, and what the user can do.
QString refusalText(const QString& problem, const char* advice)
{
    QString text = problem + QString::fromUtf8(kNotSaved);
    // A null or empty advice adds nothing, so the message ends with the not-saved sentence and has
    // no trailing space.
    if (advice && *advice)
        text += QLatin1Char(' ') + QString::fromUtf8(advice);
    return text;
}

const FieldRefusal* fieldRefusal(int code, const QString& serverText)
{
    for (const FieldRefusal& refusal : kFieldRefusals) {
        if (refusal.code == code
            && (!refusal.serverStart || serverText.startsWith(QLatin1String(refusal.serverStart))))
            return &refusal;
    }
    return nullptr;
}

QString duplicateText(const QString& serverText)
{
    // The greedy capture runs to the last "' for key", so a value containing a quote stays whole;
    // "Duplicate entry 'A1' for key 'PRIMARY'" yields A1.
    static const QRegularExpression entry(QStringLiteral("^Duplicate entry '(.*)' for key"));
    const QRegularExpressionMatch match = entry.match(serverText);
    if (!match.hasMatch())
        return refusalText(QString::fromUtf8("Ein eingegebener Wert ist bereits vorhanden."), nullptr);
    return refusalText(QString::fromUtf8("Der Wert „%1“ ist bereits vorhanden.").arg(match.captured(1)), nullptr);
}

// "CONSTRAINT `NAME` failed for `db`.`table`": a CHECK constraint refused
// the row. The server names a column's own constraint "table.column".
QString checkText(const QString& serverText)
{
    static const QRegularExpression constraint(QStringLiteral("^CONSTRAINT `((?:[^`]|``)+)` failed"));
    const QRegularExpressionMatch match = constraint.match(serverText);
    // With no match, captured(1) is empty and the generic wording below stays; doubled backticks
    // are the server's escaping and are undone here.
    const QString name = match.captured(1).replace(QStringLiteral("``"), QStringLiteral("`"));
    QString problem = QString::fromUtf8("Ein eingegebener Wert verletzt eine Prüfregel der Datenbank.");
    // A dotted name is a column's own constraint, so only its last section is shown: "kunde.email"
    // becomes "email".
    if (name.contains(QLatin1Char('.')))
        problem = QString::fromUtf8("Der Wert für das Feld „%1“ verletzt eine Prüfregel der Datenbank.")
                      .arg(name.section(QLatin1Char('.'), -1));
    else if (!name.isEmpty())
        problem = QString::fromUtf8("Ein eingegebener Wert verletzt die Prüfregel „%1“ der Datenbank.").arg(name);
    return refusalText(problem, "Bitte prüfen Sie Ihre Eingaben.");
}

QString megabytes(qint64 bytes)
{
    // The German locale writes a decimal comma: 3145728 bytes gives "3,0".
    return QLocale(QLocale::German).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

QString packetTooLargeText(const QString& serverText)
{
    // Anchored at the end to the form packetTooLargeServerText produces; "(5242880 > 4194304)"
    // reads as 5,0 MB against 4,0 MB. Without a match the sizes are left out.
    static const QRegularExpression sizes(QStringLiteral("\\((\\d+) > (\\d+)\\)$"));
    const QRegularExpressionMatch match = sizes.match(serverText);
    QString text = QString::fromUtf8("Die Daten sind zu groß für den Datenbankserver");
    if (match.hasMatch())
        text += QString::fromUtf8(": %1 MB, er nimmt höchstens %2 MB an")
                    .arg(megabytes(match.captured(1).toLongLong()), megabytes(match.captured(2).toLongLong()));
    return refusalText(text + QString::fromUtf8(" (Servereinstellung max_allowed_packet)."),
                       "Bitte kürzen Sie den Text oder entfernen Sie Bilder daraus.");
}

QString connectionLostText(const QString& reason = {})
{
    // Lines are joined with CRLF; the optional reason sits between the lost-connection line and
    // the sign-in advice.
    QString text = QString::fromUtf8(kConnectionLost) + QStringLiteral("\r\n");
    if (!reason.isEmpty())
        text += reason + QStringLiteral("\r\n");
    return text + QString::fromUtf8(kSignInAgain);
}
}  // namespace

QString DatabaseErrorTexts::columnOf(const QString& serverText)
{
    // 'NAME', or `db`.`table`.`NAME` as newer servers write it: the last name counts.
    static const QRegularExpression column(
        QStringLiteral("(?:[Cc]olumn|Field) (?:'([^']*)'|((?:`(?:[^`]|``)*`\\.)*`((?:[^`]|``)*)`))"));
    const QRegularExpressionMatch match = column.match(serverText);
    if (!match.hasMatch())
        return {};
    // A start of zero or more means the quoted form matched, even for an empty name ''; otherwise
    // group 3 holds the last backticked name, so "`db`.`t`.`name`" gives name.
    if (match.capturedStart(1) >= 0)
        return match.captured(1);
    return match.captured(3).replace(QStringLiteral("``"), QStringLiteral("`"));
}

bool DatabaseErrorTexts::losesConnection(int nativeCode)
{
    // 2006 gone away, 2013 and 2055 lost during a query, 1927 killed, 1153 a
    // packet too large (the server closes the session after it).
    return nativeCode == 2006 || nativeCode == 2013 || nativeCode == 2055 || nativeCode == 1927 || nativeCode == 1153;
}

QString DatabaseErrorTexts::packetTooLargeServerText(qint64 statementBytes, qint64 limitBytes)
{
    return QStringLiteral("Got packet bigger than 'max_allowed_packet' bytes (%1 > %2)").arg(statementBytes).arg(limitBytes);
}

QString DatabaseErrorTexts::forUser(int nativeCode, const QString& serverText)
{
    // Checked before the plain table and the special codes, so a per-column code always names its
    // field when the server text gives one.
    if (const FieldRefusal* refusal = fieldRefusal(nativeCode, serverText)) {
        const QString field = columnOf(serverText);
        const QString text = field.isEmpty() ? QString::fromUtf8(refusal->withoutField)
                                             : QString::fromUtf8(refusal->withField).arg(field);
        return refusalText(text, refusal->advice);
    }
    for (const PlainRefusal& refusal : kPlainRefusals) {
        if (refusal.code == nativeCode)
            return refusalText(QString::fromUtf8(refusal.text), refusal.advice);
    }
    if (nativeCode == 1062)
        return duplicateText(serverText);
    if (nativeCode == 4025)
        return checkText(serverText);
    if (nativeCode == 1969)
        return QString::fromUtf8(kStatementTimeLimit);
    // The program's own code for an oversized statement is checked before the generic lost-session
    // case, so it gets the size message.
    if (nativeCode == PacketTooLarge)
        return packetTooLargeText(serverText);
    if (nativeCode == 1153)
        return connectionLostText(
            QString::fromUtf8("Der Datenbankserver hat zu große Daten abgelehnt (Servereinstellung max_allowed_packet)."));
    if (losesConnection(nativeCode))
        return connectionLostText();
    // Empty tells the caller to show the server's own text.
    return {};
}
