#pragma once

#include "print/engine/ReportDataSource.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>

// Pipelines held in memory: a list of fields and rows of values in that order.
// The data sets of the print dialog fill one from their queries; tests and the
// benchmark fill one directly. A hook called after each move lets the owner
// reload detail pipelines for the row just reached.
class ReportMemoryData : public ReportDataSource {
public:
    // Creates or replaces a pipeline (and empties its rows).
    void setPipeline(const QString& pipeline, const QList<ReportField>& fields);
    void setRows(const QString& pipeline, QList<QVariantList> rows);
    void appendRow(const QString& pipeline, const QVariantList& row);
    void clearRows(const QString& pipeline);
    int currentRow(const QString& pipeline) const;

    using MoveHook = std::function<void(const QString& pipeline, int row)>;
    void setMoveHook(MoveHook hook) { m_moveHook = std::move(hook); }

    bool hasPipeline(const QString& pipeline) const override { return m_pipelines.contains(pipeline); }
    int rowCount(const QString& pipeline) const override;
    void moveTo(const QString& pipeline, int row) override;
    QVariant value(const QString& pipeline, const QString& field) const override;
    QList<ReportField> fields(const QString& pipeline) const override;

private:
    struct Pipeline {
        QList<ReportField> fields;
        QHash<QString, int> index;  // field name -> column
        QList<QVariantList> rows;
        int current = 0;
    };
    QHash<QString, Pipeline> m_pipelines;
    MoveHook m_moveHook;
};
