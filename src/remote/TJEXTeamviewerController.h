#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One connection of the report as the list shows it: the texts of the eleven
// grid columns (column 0 is the fixed column and stays empty) and the two
// date-times behind the "Start" and "Ende" cells, local wall-clock
// readings in the program's zone-free form. An active connection has
// no end (invalid date-time).
struct TTeamviewerConnection {
    QStringList cells;
    QDateTime start;
    QDateTime end;
};

// What reading gave: the rows read completely, and a message when reading
// stopped early (the rows before it stay). unreachable: the token check was
// answered with a status other than 200. canceled: the user stopped the call.
struct TTeamviewerReadResult {
    QList<TTeamviewerConnection> rows;
    QString error;
    bool unreachable = false;
    bool canceled = false;
};

class TJEXTeamviewer;

// The logic of the remote-support connection list, without widgets: the
// current week, one request per reading, and turning the report's JSON into
// rows.
class TJEXTeamviewerController {
public:
    enum Column { ColFixed, ColName, ColId, ColDevice, ColStart, ColEnd, ColFee, ColState, ColNotes, ColCode,
                  ColCustomer, ColumnCount };

    static QStringList Headers();
    static QList<int> ColumnWidths();
    static QString ActiveText() { return QStringLiteral("Sitzung Aktiv"); }

    // Monday and Sunday of the week of the given day.
    static QDate WeekStart(const QDate& day);
    static QDate WeekEnd(const QDate& day) { return WeekStart(day).addDays(6); }

    // The report's JSON text into rows; "Billed" connections are left out.
    static TTeamviewerReadResult ParseConnections(const QString& json);

    // Checks the token, fetches the report of the date range and parses it.
    // The client's failures come back as the message; nothing is thrown.
    // prepare sees the client before its first call (a wait dialog attaches there).
    static TTeamviewerReadResult ReadConnections(const QString& token, const QString& user, const QDate& from,
                                                 const QDate& to,
                                                 const std::function<void(TJEXTeamviewer&)>& prepare = {});

    // A date-time as the grid shows it: the locale's short date and time.
    static QString DateTimeText(const QDateTime& value);
};
