#pragma once

#include "print/ReportRequest.h"
#include "print/engine/ReportMemoryData.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

// The data of one print, read from the database into the engine's pipelines:
// "Projekt", "Aufgaben", "Zeitstempel", "Aufgabenzeitstempel",
// "Tempalostempel" and "Firma". Which rows each holds depends on the kind;
// detail pipelines are reloaded whenever the engine moves their master to a
// row (the stamps of the task just reached), before that row is printed.
// Every pipeline exists for every kind (empty when the kind does not use it),
// so a layout and the designer always find their fields. Database errors
// pass as EDatabaseError.
class ReportDataSet : public ReportMemoryData {
public:
    static constexpr const char* kProject = "Projekt";
    static constexpr const char* kTodos = "Aufgaben";
    static constexpr const char* kStamps = "Zeitstempel";
    static constexpr const char* kTodoStamps = "Aufgabenzeitstempel";
    static constexpr const char* kProjectStamps = "Tempalostempel";
    static constexpr const char* kCompany = "Firma";

    explicit ReportDataSet(const QSqlDatabase& db);
    void open(const ReportRequest& request);

    // The pipelines the designer offers for a kind ("Firma" always).
    static QStringList designerPipelines(JEXTimePrintType kind);
    // The pipeline whose rows the report is about ("Aufgaben" for the task list, ...).
    static QString mainPipeline(JEXTimePrintType kind);
    // PROJEKTNUMMER of the project pipeline's current row (PDF names and titles).
    QString projectNumber() const;
    // "Nicht begonnen", ..., "Erledigt" for a task's STATUS; empty for other values.
    static QString todoStatusText(int status);
    // Whole minutes between begin and end of a stamp (0 while it runs).
    static int stampMinutes(const QVariant& begin, const QVariant& end);

private:
    void load(const QString& pipeline, const QString& baseSql, const QStringList& conditions,
              const QVariantMap& params, const QString& orderBy);
    void loadProject(const QStringList& conditions, const QVariantMap& params);
    void loadTodos(const QString& baseSql, const QStringList& conditions, const QVariantMap& params);
    void loadStamps(const QString& pipeline, const QStringList& conditions, const QVariantMap& params);
    void loadCompany();
    void afterMove(const QString& pipeline, int row);

    QSqlDatabase m_db;
    ReportRequest m_request;
};
