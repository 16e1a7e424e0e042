#pragma once

#include "workspace/todos/core/TTodoDuePeriod.h"

#include <QDate>
#include <QString>
#include <memory>

class TDM1;
class TJEXDataSet;

// What the due-task list shows: the period (1 due now, 2 this week, 3 the next
// 7 days, 4 this month), the task statuses left out, whether interrupted
// projects are left out, the signed-in user (whose private projects are the
// only private ones listed) and the day the periods count from.
struct TTodoDueOptions {
    int period = TTodoDuePeriod::Due;
    QString dueStates = QStringLiteral("60,10,20,30,40,50");
    bool noInterrupted = true;
    int userId = 0;
    QDate today;
};

// The due tasks of all projects (qryTodo of the due-task list): the
// conditions of the four periods, the texts and pictures of the period pages
// and the row a double click jumps from. No widgets.
class TTodoDueListController {
public:
    explicit TTodoDueListController(TDM1& dm);
    ~TTodoDueListController();

    TJEXDataSet& qryTodo() { return *m_todo; }

    // The list's period (the pressed button's tag).
    int Period() const { return m_options.period; }
    void SetPeriod(int period) { m_options.period = period; }
    TTodoDueOptions Options() const { return m_options; }
    void SetOptions(const TTodoDueOptions& options) { m_options = options; }

    // Reads the settings once per showing: the excluded task statuses, the
    // interrupted projects, the signed-in user and the clock's day.
    void BuildDueStateList();
    QString DueStates() const { return m_options.dueStates; }

    // Rebuilds the conditions and the order (the grid's, the due date
    // without one) and opens the list.
    void RefreshDueQuery(const QString& gridOrder = QString());

    // The project of the current row (0 without rows).
    int CurrentProjectId() const;

    struct Conditions {
        QStringList conditions;
        QVariantMap params;
    };
    static Conditions Build(const TTodoDueOptions& options);
    // The ORDER BY for the grid's sort text: the calculated status sorts by
    // the status, an empty sort by the due date.
    static QString OrderBy(const QString& gridOrder);

    static QString ButtonCaption(int period);  // "&Fällig", "diese &Woche", ... (with the Alt letter)
    static QString PageCaption(int period);    // "Fällige Aufgaben", ... (empty for an unknown period)
    static int PageImage(int period);          // index in the 16-pixel collection; -1 for an unknown period

    static const char* const SelectSql;
    static const char* const LayoutKey;    // "ZEITEN_AUFGABEN_FAELLIG"
    static const char* const PositionKey;  // "SOFTWARE/Orbeka/1.5/TQ/Forms/TodoDueForm"

private:
    TDM1& m_dm;
    std::unique_ptr<TJEXDataSet> m_todo;
    TTodoDueOptions m_options;
};
