#pragma once

#include "signin/TJEXRegistryGroup.h"

#include <QString>

class TJEXClients;

// The program's global settings (REGISTRY key "ZEITEN_STEMPEL"), the same for
// every user of the client. Defaults are the initialisers.
struct TJEXGlobalValues {
    QString descriptionArticle;      // ARTNUM_DESCRIPTION: its position text becomes the project description
    int todoDueDays = 0;             // TODO_DUEDAYS: due date of new tasks, today plus days
    bool deleteProject = true;       // DELETE_PROJECT: deleting a project only marks it
    bool deleteTodo = true;          // DELETE_TODO
    bool deleteTime = true;          // DELETE_TIME
    QString defaultInvoiceArticle;   // DEFAULT_ARTNUM: article of billed positions
    bool subjectFromShortText = false;  // TODO_SUBJECT
    bool setDueTodo = false;         // SET_DUE_TODO
    bool dueDateAsBegin = false;     // SET_DUE_AS_BEGIN
    int setDateTimeMode = 0;         // SET_DATETIME 0..4
    bool dueNoCheck = true;          // DUE_NOCHECK: task status 10 left out of due tasks
    bool dueNoEdit = true;           // DUE_NOEDIT: status 20
    bool dueNoDeferred = true;       // DUE_NODEFERRED: status 30
    bool dueNoReply = true;          // DUE_NOREPLY: status 40
    bool dueNoReject = true;         // DUE_NOREJECT: status 50
    bool projectNoInterrupt = true;  // PROJECT_NOINTERRUPT
    int setProjectNameMode = 0;      // SET_PROJECTNAME 0..3
    QString todoTime;                // TODO_TIME (long text, CR LF between the minutes)
    bool showInfoPanel = false;      // SHOW_INFO_PANEL
};

// Reads the global settings with one statement and keeps them for the
// session; every reader (forms, lists, billing, printing) takes them from here.
// Changes made through edit() act for this run; save() stores them through the
// client manager's setRegValue (per-row change test, no change log) and reads
// the key again.
class TJEXGlobalSettings {
public:
    static const QString Key;  // "ZEITEN_STEMPEL"

    explicit TJEXGlobalSettings(TJEXClients& clients);

    const TJEXGlobalValues& values();  // read on first use after invalidate()
    TJEXGlobalValues& edit();
    void reload();
    // Takes the values from rows read elsewhere (with other keys in one statement).
    void apply(const TJEXRegistryGroup& rows);
    void invalidate() { m_loaded = false; }
    // Writes every value in the global settings form's order, also after a
    // failed one; false when one was not stored.
    bool save();

private:
    TJEXClients& m_clients;
    TJEXRegistryGroup m_rows;
    TJEXGlobalValues m_values;
    bool m_loaded = false;
};
