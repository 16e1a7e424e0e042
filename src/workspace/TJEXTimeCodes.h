#pragma once

#include <QString>
#include <QStringList>

// The code values of the program's own tables and the texts that go with them.
// Every list, editor and billing step takes its captions from here, so a code
// means the same everywhere.
namespace TJEXTimeCodes {

// ERP module ids: rights checks and record-lock names.
constexpr int ModuleProjects = 12010;
constexpr int ModuleTodos = 12020;
constexpr int ModuleTimes = 12030;
constexpr int ModuleAddresses = 10300;
constexpr int ModuleErpOrders = 2020;
constexpr int ModuleErpInvoices = 2040;

// -1 in an id column: no reference.
constexpr int NoReference = -1;

// Project status (ZEITEN_PROJEKT.STATUS).
constexpr int ProjectActive = 0;
constexpr int ProjectInterrupted = 1;
constexpr int ProjectToBill = 2;
constexpr int ProjectClosed = 3;
// List filter value without a status condition.
constexpr int ProjectFilterAll = 99;

QString ProjectStatusItem(int status);     // status box item, "Aktiv"
QString ProjectStatusHint(int status);     // grid hint, "Projekt aktiv"
QString ProjectStatusLabel(int status);    // status label, " - Projekt aktiv -"
QString ProjectFilterMenuItem(int status); // "Nur aktive Projekte"
QString ProjectFilterLabel(int status);    // "Ansicht: aktive Projekte"
QStringList ProjectStatusItems();          // the status box, codes 0..3 in order
extern const char* const DeletedProjectLabel;   // " ** GELÖSCHT **"
extern const char* const AllProjectsMenuItem;   // "Alle Projekte"

// Task status (ZEITEN_AUFGABEN.STATUS): item index times 10; 60 is done.
constexpr int TodoNotStarted = 0;
constexpr int TodoInReview = 10;
constexpr int TodoInProgress = 20;
constexpr int TodoDeferred = 30;
constexpr int TodoWaitingForReply = 40;
constexpr int TodoRejected = 50;
constexpr int TodoDone = 60;

QString TodoStatusCaption(int status);
QStringList TodoStatusItems();
int TodoStatusFromIndex(int itemIndex);
int TodoStatusIndex(int status);

// Priority (PRIORITAET of projects and tasks).
constexpr int PriorityLow = 0;
constexpr int PriorityNormal = 1;
constexpr int PriorityHigh = 2;
QString PriorityCaption(int priority);  // "Niedrig"
QString PriorityHint(int priority);     // "Priorität niedrig"
QStringList PriorityItems();

// Time stamp kind (ZEITEN_STEMPEL.TYP).
extern const char* const StampOnProject;  // "P"
extern const char* const StampOnTodo;     // "A"
QString StampKind(int todoId);            // "A" for a task id above 0, else "P"

// Billed flag (ABGERECHNET).
constexpr int TimeOpen = 0;
constexpr int TimeBilled = 1;

// Billing kind (ABRECHNUNG_TYP).
QString BillingKindCaption(int kind);  // 0 "Nicht abrechnen" .. 4 "Manuel abgerechnet"
QStringList BillingKindItems();

// ERP document kind (JOURNAL.QUELLE).
constexpr int DocumentOrder = 18;
constexpr int DocumentInvoice = 13;
constexpr int DocumentOrderClosed = 8;
constexpr int DocumentInvoiceClosed = 3;
QString DocumentKindCaption(int quelle);      // the main window's column BELEGART
QString DocumentKindInfoCaption(int quelle);  // the customer information dialog
// Open kinds lie above 10, closed kinds below.
inline bool IsOpenDocumentKind(int quelle) { return quelle > 10; }
int DocumentLockModule(int quelle);  // 2020 for orders, 2040 for invoices, 0 otherwise

}  // namespace TJEXTimeCodes
