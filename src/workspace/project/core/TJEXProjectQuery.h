#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the project list shows: the user's choices that decide its rows.
struct TJEXProjectListOptions {
    int filter = 99;           // status code 0..3, or 99 for every status
    bool hideClosed = false;   // "Abgeschlossene Projekte ausblenden" (only with filter 99)
    bool showDeleted = false;  // "Gelöschte Projekte anzeigen"
    QString search;            // the search edit's text as typed
    int userId = 0;            // the signed-in user: own private projects stay visible
};

// The conditions of one list build and the values they are bound with.
struct TJEXProjectListConditions {
    QStringList conditions;
    QVariantMap params;
    // The conditions a listed project must still meet when its row alone is
    // read again: all but the search (a project the user works on stays
    // listed when a change of his own no longer matches what he typed).
    QStringList rowConditions;
};

// The SQL of the main window's project list: every project column, the
// linked ERP document's number and texts, the customer name, the document
// kind and the row hash. Conditions name ZP.STATUS: the ERP's JOURNAL has a
// STATUS column of its own.
class TJEXProjectQuery {
public:
    static QString SelectSql();
    // Re-reads one row after a save with every column the list shows (customer name, document);
    // with conditions, only while the row meets them.
    static QString RefreshSql(const QStringList& conditions = {});
    static TJEXProjectListConditions Conditions(const TJEXProjectListOptions& options);
    // "%" + the text without leading and trailing blanks and control characters + "%";
    // "\", "%" and "_" typed by the user are escaped, so they match themselves.
    static QString SearchPattern(const QString& text);
};
