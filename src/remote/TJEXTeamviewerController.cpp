/*
 * Turns the report's JSON into grid rows and runs one whole reading for the form. ReadConnections
 * creates a client, lets the caller prepare it, sets the token and user, pings, fetches the report
 * and parses it, turning every client exception into a field of the result. ParseConnections
 * checks the outer object and its "records" array, then walks the records in order. It skips
 * billed ones and stops at the first record that cannot be read, keeping the rows already made.
 * The small helpers throw RecordError, and only the loop in ParseConnections catches it.
 */
#include "remote/TJEXTeamviewerController.h"

#include "remote/ETeamviewerError.h"
#include "remote/TJEXTeamviewer.h"
#include "platform/TJEXWallClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <optional>

namespace {

// A member that cannot be read stops the reading with this message.
struct RecordError {
    QString message;
};

// The record number counts from 1, as the user sees it.
QString missingText(int record, const QString& member)
{
    return QStringLiteral("Die Verbindung Nr. %1 der Teamviewer-Antwort enthält kein Feld \"%2\".")
        .arg(record)
        .arg(member);
}

QString unreadableText(int record, const QString& member)
{
    // arg fills the lowest placeholder first, so %1 takes the record number and %2 the member,
    // wherever they stand in the text.
    return QStringLiteral("Das Feld \"%2\" der Verbindung Nr. %1 der Teamviewer-Antwort ist nicht lesbar.")
        .arg(record)
        .arg(member);
}

// Text of a member given as a string or a number; nullopt when absent or null.
std::optional<QString> textOf(const QJsonObject& record, const QString& member, int number)
{
    // A member that is not present reads as Undefined.
    const QJsonValue value = record.value(member);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    // Booleans, arrays and objects are neither absent nor readable.
    throw RecordError{unreadableText(number, member)};
}

QString requiredText(const QJsonObject& record, const QString& member, int number)
{
    const std::optional<QString> text = textOf(record, member, number);
    // A JSON null counts as missing here, just as an absent member does.
    if (!text)
        throw RecordError{missingText(number, member)};
    return *text;
}

QString optionalText(const QJsonObject& record, const QString& member, int number)
{
    // Absent or null gives an empty cell, but a member of the wrong type still stops the reading.
    return textOf(record, member, number).value_or(QString());
}

// ISO 8601 text in local time; an empty or absent optional date is invalid.
QDateTime dateOf(const QJsonObject& record, const QString& member, int number, bool required)
{
    const QString text = required ? requiredText(record, member, number) : optionalText(record, member, number);
    // An optional date that is empty or absent gives an invalid date-time; a required empty one
    // falls through to the parse below and is reported as unreadable.
    if (text.isEmpty() && !required)
        return {};
    // Text with an offset such as "Z" or "+01:00" is converted below; text without one is taken as
    // local time.
    const QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        throw RecordError{unreadableText(number, member)};
    // The program's zone-free wall clock, read in the local zone.
    return TJEXWallClock::fromFields(value.toLocalTime());
}

TTeamviewerConnection connectionOf(const QJsonObject& record, int number, const QString& state)
{
    TTeamviewerConnection row;
    // Sized to every column, so each index below is valid and the fixed column stays an empty
    // string.
    row.cells.resize(TJEXTeamviewerController::ColumnCount);
    using C = TJEXTeamviewerController;
    row.cells[C::ColName] = requiredText(record, QStringLiteral("username"), number);
    row.cells[C::ColId] = requiredText(record, QStringLiteral("deviceid"), number);
    row.cells[C::ColDevice] = optionalText(record, QStringLiteral("devicename"), number);
    row.start = dateOf(record, QStringLiteral("start_date"), number, true);
    row.end = dateOf(record, QStringLiteral("end_date"), number, false);
    row.cells[C::ColStart] = C::DateTimeText(row.start);
    // An open end shows the active-session text instead of a date.
    row.cells[C::ColEnd] = row.end.isValid() ? C::DateTimeText(row.end) : C::ActiveText();
    const QJsonValue fee = record.value(QStringLiteral("fee"));
    if (fee.isUndefined() || fee.isNull())
        throw RecordError{missingText(number, QStringLiteral("fee"))};
    // The fee must be a JSON number; a string such as "12.50" is unreadable.
    if (!fee.isDouble())
        throw RecordError{unreadableText(number, QStringLiteral("fee"))};
    // 12.5 becomes "12,50" in a German locale.
    row.cells[C::ColFee] = QLocale().toString(fee.toDouble(), 'f', 2);  // shown only, in the user's language
    row.cells[C::ColState] = state;
    row.cells[C::ColNotes] = optionalText(record, QStringLiteral("notes"), number);
    row.cells[C::ColCode] = optionalText(record, QStringLiteral("session_code"), number);
    const QJsonValue customer = record.value(QStringLiteral("end_customer"));
    // Anything other than an object leaves the customer cell empty without an error.
    if (customer.isObject())
        row.cells[C::ColCustomer] = optionalText(customer.toObject(), QStringLiteral("name"), number);
    return row;
}

}  // namespace

QStringList TJEXTeamviewerController::Headers()
{
    // One header per Column value in the same order; the first one belongs to the fixed column and
    // is empty.
    return {QString(),
            QStringLiteral("Name"),
            QStringLiteral("TV-ID"),
            QStringLiteral("TV-Name"),
            QStringLiteral("Start"),
            QStringLiteral("Ende"),
            QStringLiteral("Kosten"),
            QStringLiteral("Status"),
            QStringLiteral("Bemerkung"),
            QStringLiteral("Sitzungscode"),
            QStringLiteral("Benutzername")};
}

QList<int> TJEXTeamviewerController::ColumnWidths()
{
    // Pixel widths in Column order, eleven of them, matching the headers.
    return {20, 140, 132, 140, 138, 134, 74, 69, 123, 144, 128};
}

QDate TJEXTeamviewerController::WeekStart(const QDate& day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday moves back 2 days, a Sunday
    // back 6.
    return day.addDays(1 - day.dayOfWeek());
}

QString TJEXTeamviewerController::DateTimeText(const QDateTime& value)
{
    const QLocale locale;
    return locale.toString(value.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(value.time(), QLocale::ShortFormat);
}

TTeamviewerReadResult TJEXTeamviewerController::ParseConnections(const QString& json)
{
    TTeamviewerReadResult result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    // Valid JSON that is not an object, such as an array, gets the message without a position.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        result.error = QStringLiteral("Die Antwort der Teamviewer API ist kein gültiges JSON-Objekt")
                       + (parseError.error != QJsonParseError::NoError
                              ? QStringLiteral(" (%1 an Stelle %2).").arg(parseError.errorString()).arg(parseError.offset)
                              : QStringLiteral("."));
        return result;
    }
    const QJsonValue records = document.object().value(QStringLiteral("records"));
    if (!records.isArray()) {
        result.error = QStringLiteral("Die Antwort der Teamviewer API enthält keine Liste \"records\".");
        return result;
    }
    const QJsonArray list = records.toArray();
    // i counts from 0 for the array; number counts from 1 for the messages.
    for (int i = 0; i < list.size(); ++i) {
        const int number = i + 1;
        try {
            if (!list.at(i).isObject())
                throw RecordError{QStringLiteral("Die Verbindung Nr. %1 der Teamviewer-Antwort ist kein Objekt.").arg(number)};
            const QJsonObject record = list.at(i).toObject();
            // Billing state is required even for records that are then skipped.
            const QString state = requiredText(record, QStringLiteral("billing_state"), number);
            if (state == QLatin1String("Billed"))
                continue;  // exactly this spelling: billed connections are not offered again
            result.rows << connectionOf(record, number, state);
        } catch (const RecordError& error) {
            result.error = error.message;
            break;
        }
    }
    return result;
}

TTeamviewerReadResult TJEXTeamviewerController::ReadConnections(const QString& token, const QString& user,
                                                                const QDate& from, const QDate& to,
                                                                const std::function<void(TJEXTeamviewer&)>& prepare)
{
    TTeamviewerReadResult result;
    QString json;
    try {
        // The client lives only within this block and is gone before parsing; prepare runs before
        // the token and user are set.
        TJEXTeamviewer client;
        if (prepare)
            prepare(client);
        client.SetaccessToken(token);
        client.SetUserName(user);
        // A token refused by status alone ends the reading here with no message; token_valid is
        // not consulted.
        if (!client.PingAPI()) {
            result.unreachable = true;
            return result;
        }
        json = client.GetConnections(from, to);
    } catch (const ETeamviewerCanceled&) {
        // A cancelled reading carries neither rows nor a message.
        result.canceled = true;
        return result;
    } catch (const ETeamviewerError& error) {
        result.error = error.message();
        return result;
    }
    // Parsing reports through the result and throws nothing, so it needs no try.
    return ParseConnections(json);
}
