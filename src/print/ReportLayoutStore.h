#pragma once

#include "print/engine/ReportLayout.h"
#include "signin/JexGlobals.h"

#include <QString>
#include <QStringList>

class TJEXClients;

// The report layouts ("Formular") of each kind, kept as rows of the ERP's
// REGISTRY: MAINKEY "MAIN\REPORT\ZEITEN_PROJEKT\<kind>", NAME, the layout
// text in VAL_BLOB and VAL_TYP 8. Rows of another report tool may share the
// key; they are listed, never overwritten, and print the built-in layout.
class ReportLayoutStore {
public:
    static constexpr int kValTyp = 8;     // REGISTRY value type of a report template
    static constexpr int kMaxName = 100;  // REGISTRY.NAME

    explicit ReportLayoutStore(TJEXClients& clients) : m_clients(clients) {}

    // Names of the kind's layouts (VAL_TYP above 1) in the server's order.
    QStringList names(JEXTimePrintType kind);

    enum class Source { BuiltIn, Stored, Unreadable, DoesNotFit };
    struct Loaded {
        ReportLayout layout;
        Source source = Source::BuiltIn;
        QString reason;  // why a stored row could not be read (DoesNotFit: in German, for the user)
    };
    // The named layout; the built-in one when the name is empty or not stored,
    // or (Unreadable) when the row is not in our format, or (DoesNotFit) when
    // its page cannot hold what it prints.
    Loaded load(JEXTimePrintType kind, const QString& name);

    enum class SaveResult { Saved, InvalidName, Foreign, Refused, Failed };
    // Writes the layout under the name (insert or update by name) in one
    // transaction with its check; a row of another format is never replaced.
    // A layout that loading would refuse is not written (Refused); reason
    // then gets the text loading would give.
    SaveResult save(JEXTimePrintType kind, const QString& name, const ReportLayout& layout, QString* reason = nullptr);
    bool exists(JEXTimePrintType kind, const QString& name);

private:
    TJEXClients& m_clients;
};
