/*
 * Maps the program's stored codes to their German captions, hints, labels and menu items, and
 * converts task status codes to list indexes and back. Each table is indexed by the code itself,
 * so a code's place in its list is its value, and pick turns any code outside a table into an
 * empty string. The sparse document kinds (3, 8, 13, 18) go through switches instead, and
 * DocumentLockModule gives an ERP module id only for the open order and invoice kinds.
 */
#include "workspace/TJEXTimeCodes.h"

namespace TJEXTimeCodes {

namespace {

// Picks the text of a code from a table indexed by the code; unknown codes
// give an empty text rather than a wrong caption.
QString pick(const QStringList& texts, int index)
{
    return index >= 0 && index < texts.size() ? texts.at(index) : QString();
}

const QStringList& projectItems()
{
    // Function-local statics are built once, on first use, in the order of codes 0 to 3.
    static const QStringList items{QStringLiteral("Aktiv"), QStringLiteral("Unterbrochen"),
                                   QStringLiteral("Abrechnen"), QStringLiteral("Abgeschlossen")};
    return items;
}

const QStringList& todoItems()
{
    // Seven entries for the codes 0 to 60 in steps of 10: entry i stands for status i*10.
    static const QStringList items{QStringLiteral("Nicht begonnen"),    QStringLiteral("In Prüfung"),
                                   QStringLiteral("In Bearbeitung"),    QStringLiteral("Zurückgestellt"),
                                   QStringLiteral("Warte auf Rückantwort"), QStringLiteral("Zurückgewiesen"),
                                   QStringLiteral("Erledigt")};
    return items;
}

}  // namespace

// Callers turn these char texts into QString themselves, as ProjectFilterMenuItem and StampKind do
// below.
const char* const DeletedProjectLabel = " ** GELÖSCHT **";
const char* const AllProjectsMenuItem = "Alle Projekte";
const char* const StampOnProject = "P";
const char* const StampOnTodo = "A";

QString ProjectStatusItem(int status)
{
    return pick(projectItems(), status);
}

QString ProjectStatusHint(int status)
{
    static const QStringList hints{QStringLiteral("Projekt aktiv"), QStringLiteral("Projekt unterbrochen"),
                                   QStringLiteral("Projekt abrechnen!"), QStringLiteral("Projekt ist abgeschlossen")};
    return pick(hints, status);
}

QString ProjectStatusLabel(int status)
{
    static const QStringList labels{QStringLiteral(" - Projekt aktiv -"), QStringLiteral(" - Projekt unterbrochen -"),
                                    QStringLiteral(" - Projekt abrechnen -"),
                                    QStringLiteral(" - Projekt abgeschlossen -")};
    return pick(labels, status);
}

QString ProjectFilterMenuItem(int status)
{
    // The filter value 99 has no place in the status table, so it is answered before the lookup:
    // 99 gives the all-projects item, 2 the to-bill item.
    if (status == ProjectFilterAll)
        return QString::fromUtf8(AllProjectsMenuItem);
    static const QStringList items{QStringLiteral("Nur aktive Projekte"), QStringLiteral("Nur unterbrochene Projekte"),
                                   QStringLiteral("Nur abzurechnende Projekte"),
                                   QStringLiteral("Nur abgeschlossene Projekte")};
    return pick(items, status);
}

QString ProjectFilterLabel(int status)
{
    static const QStringList labels{
        QStringLiteral("Ansicht: aktive Projekte"), QStringLiteral("Ansicht: pausierte Projekte"),
        QStringLiteral("Ansicht: abzurechnende Projekte"), QStringLiteral("Ansicht: abgeschlossene Projekte")};
    return pick(labels, status);
}

QStringList ProjectStatusItems()
{
    return projectItems();
}

QString TodoStatusCaption(int status)
{
    // Only multiples of 10 are task codes: 25 gives empty text and 20 gives entry 2. A negative
    // code such as -10 passes this check and reaches pick as -1, which also gives empty text.
    if (status % 10 != 0)
        return {};
    return pick(todoItems(), status / 10);
}

QStringList TodoStatusItems()
{
    return todoItems();
}

int TodoStatusFromIndex(int itemIndex)
{
    return itemIndex * 10;
}

int TodoStatusIndex(int status)
{
    return status / 10;
}

QString PriorityCaption(int priority)
{
    // PriorityItems and BillingKindItems build their lists on every call rather than as statics,
    // so each caption lookup makes a fresh list.
    return pick(PriorityItems(), priority);
}

QString PriorityHint(int priority)
{
    static const QStringList hints{QStringLiteral("Priorität niedrig"), QStringLiteral("Priorität normal"),
                                   QStringLiteral("Priorität hoch")};
    return pick(hints, priority);
}

QStringList PriorityItems()
{
    return {QStringLiteral("Niedrig"), QStringLiteral("Normal"), QStringLiteral("Hoch")};
}

QString StampKind(int todoId)
{
    // Any id above 0 counts as a task; 0 and the -1 no-reference value both give a project stamp.
    return QString::fromLatin1(todoId > 0 ? StampOnTodo : StampOnProject);
}

QString BillingKindCaption(int kind)
{
    return pick(BillingKindItems(), kind);
}

QStringList BillingKindItems()
{
    return {QStringLiteral("Nicht abrechnen"), QStringLiteral("Neuer Artikel"), QStringLiteral("Freier Artikel"),
            QStringLiteral("Originalposition"), QStringLiteral("Manuel abgerechnet")};
}

QString DocumentKindCaption(int quelle)
{
    switch (quelle) {
    case DocumentOrder: return QStringLiteral("Auftrag");
    case DocumentInvoice: return QStringLiteral("Rechnung");
    case DocumentOrderClosed: return QStringLiteral("Auftrag abgeschlossen");
    case DocumentInvoiceClosed: return QStringLiteral("Rechnung abgeschlossen");
    default: return {};
    }
}

// Only the two open kinds get their own texts here; the closed kinds and unknown codes fall
// through, so 3 gives the closed-invoice caption and 5 an empty one.
QString DocumentKindInfoCaption(int quelle)
{
    switch (quelle) {
    case DocumentOrder: return QStringLiteral("Auftrag offen");
    case DocumentInvoice: return QStringLiteral("Rechnung offen");
    default: return DocumentKindCaption(quelle);
    }
}

int DocumentLockModule(int quelle)
{
    switch (quelle) {
    // Closed kinds 3 and 8 and unknown codes give 0, so only open documents name a module.
    case DocumentOrder: return ModuleErpOrders;
    case DocumentInvoice: return ModuleErpInvoices;
    default: return 0;
    }
}

}  // namespace TJEXTimeCodes
