#pragma once

#include "platform/TJEXRichEditStyle.h"
#include "signin/TJEXRegistryGroup.h"

#include <QString>
#include <QStringList>

class TJEXClients;

// The signed-in user's values: those of the user settings form and the main
// window's layout and list states. Defaults are the initialisers.
struct TJEXUserValues {
    // Section "ZEITEN_STEMPEL": the user settings form.
    bool minimizeOnTimeStart = false;   // MINIMIZE_TIME_START
    bool showTimeOnTodoClick = false;   // SHOWTIME_ON_TODOCLICK
    bool todoTo100Percent = false;      // TODO_TO_100
    bool subjectToBody = false;         // SUBJECT_TO_BODY
    QString teamviewerUser;             // TVUSER
    QString teamviewerToken;            // TVTOKEN
    bool useTeamviewer = false;         // TVUSE
    QString richTextFont = QStringLiteral("Segoe UI");  // RICHTEXTFONT
    int richTextSize = 9;                               // RICHTEXTSIZE, points
    int richTextColor = int(TJEXRichEditStyle::kWindowTextColor);  // RICHTEXTCOLOR
    // Section "ZEITEN_STEMPEL": the main window.
    int projectFilter = 99;             // PROJECT_FILTER
    bool projectTodo = true;            // PROJECT_TODO: task panel on the project page
    bool listTodo = false;              // LIST_TODO: task panel on the list page
    bool timeExpanded = true;           // TIME_EXPANDED
    int timeHeight = 160;               // TIME_SIZE_HEIGHT
    int timeArchivHeight = 160;         // TIME_SIZE_ARCHIV_HEIGHT
    int todoWidth = 370;                // TODO_SIZE_WIDTH
    int todoArchivWidth = 370;          // TODO_SIZE_ARCHIV_WIDTH
    int todoDescriptionHeight = 119;    // TODO_SIZE_DESCRIPTION_HEIGHT
    int todoArchivDescriptionHeight = 119;  // TODO_SIZE_ARCHIV_DESCRIPTION_HEIGHT
    // Section "ZEITEN_PROJEKT": list states of the main window.
    bool showClosed = false;            // SHOW_CLOSED
    bool showDelete = false;            // SHOW_DELETE
    bool noInvoiceTime = false;         // NO_INVOICE_TIME
    bool noFinishTodo = false;          // NO_FINISH_TODO
    int showTimes = 1;                  // SHOW_TIMES: time view code
    int showTodo = 1;                   // SHOW_TODO: task view code
    bool usePrintUserSettings = false;  // BENUTZER_EINSTELLUNG: the print dialog keeps the user's choices
};

// Reads the signed-in user's values of both sections with one statement and
// keeps them for the session. Without a signed-in user every value is its
// default and nothing is stored. Changes made through edit() act for this run;
// store() writes the named values through the client manager's setUserValue
// (per-row change test) in the order given.
class TJEXUserSettings {
public:
    static const QString StampSection;    // "ZEITEN_STEMPEL"
    static const QString ProjectSection;  // "ZEITEN_PROJEKT"
    // What the user settings form saves, before and after the style switch.
    static const QStringList UserFormSwitches;
    static const QStringList RichTextDefaults;
    // What the main window saves when it closes.
    static const QStringList WindowLayout;

    explicit TJEXUserSettings(TJEXClients& clients);

    const TJEXUserValues& values();  // read on first use after invalidate()
    TJEXUserValues& edit();
    void reload();
    // The REGISTRY keys of the signed-in user's values; none without a user.
    QStringList keys() const;
    // Takes the values from rows read elsewhere (with other keys in one statement).
    void apply(const TJEXRegistryGroup& rows);
    void invalidate() { m_loaded = false; }
    // Writes the named values (each also after a failed one); false when one
    // was not stored. Names of neither section are a programming error.
    bool store(const QStringList& names);
    // Sets one value for the run and stores it: set(&TJEXUserValues::showClosed, true).
    template <typename T>
    bool set(T TJEXUserValues::*member, const T& value)
    {
        edit().*member = value;
        return store({nameOf(member)});
    }

private:
    static QString nameOf(QString TJEXUserValues::*member);
    static QString nameOf(bool TJEXUserValues::*member);
    static QString nameOf(int TJEXUserValues::*member);

    TJEXClients& m_clients;
    TJEXRegistryGroup m_rows;
    TJEXUserValues m_values;
    bool m_loaded = false;
};
