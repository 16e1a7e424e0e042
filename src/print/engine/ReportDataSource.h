#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A field a pipeline offers to layouts: its name and the name the designer shows.
struct ReportField {
    QString name;
    QString displayName;
};

// What the engine reads while it walks a report: named pipelines of rows.
// The engine positions a pipeline on a row before it prints it; a source may
// reload its detail pipelines then (the time stamps of the task just reached),
// so nested sections always see the rows that belong to their master row.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;

    virtual bool hasPipeline(const QString& pipeline) const = 0;
    virtual int rowCount(const QString& pipeline) const = 0;
    // Positions the pipeline on a row (0-based); runs the source's reloads.
    virtual void moveTo(const QString& pipeline, int row) = 0;
    // The value of a field in the pipeline's current row (invalid when none).
    virtual QVariant value(const QString& pipeline, const QString& field) const = 0;
    // The fields a layout may use, in the order the designer offers them.
    virtual QList<ReportField> fields(const QString& pipeline) const = 0;
};
