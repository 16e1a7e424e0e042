/*
 * Keeps named pipelines in memory, each with its fields, an index from field name to column, its
 * rows and a current row. setPipeline must come first: setRows, appendRow, moveTo and value do
 * nothing or return empty values for a pipeline that was never set up. moveTo chooses the row that
 * value reads and then calls the move hook.
 */
#include "print/engine/ReportMemoryData.h"

void ReportMemoryData::setPipeline(const QString& pipeline, const QList<ReportField>& fields)
{
    Pipeline p;
    p.fields = fields;
    // If two fields share a name, the later insert wins, so value reads the last column with that
    // name.
    for (int i = 0; i < fields.size(); ++i) p.index.insert(fields[i].name, i);
    m_pipelines.insert(pipeline, std::move(p));
}

// Replacing the rows moves the cursor back to row 0, so value never reads past a shorter list.
void ReportMemoryData::setRows(const QString& pipeline, QList<QVariantList> rows)
{
    auto it = m_pipelines.find(pipeline);
    if (it == m_pipelines.end()) return;
    it->rows = std::move(rows);
    it->current = 0;
}

// The cursor stays where it is, and the move hook is not called.
void ReportMemoryData::appendRow(const QString& pipeline, const QVariantList& row)
{
    auto it = m_pipelines.find(pipeline);
    if (it != m_pipelines.end()) it->rows.append(row);
}

void ReportMemoryData::clearRows(const QString& pipeline) { setRows(pipeline, {}); }

// An unknown pipeline gives a default Pipeline here, so the answer is 0.
int ReportMemoryData::currentRow(const QString& pipeline) const
{
    return m_pipelines.value(pipeline).current;
}

int ReportMemoryData::rowCount(const QString& pipeline) const
{
    auto it = m_pipelines.constFind(pipeline);
    return it == m_pipelines.cend() ? 0 : int(it->rows.size());
}

void ReportMemoryData::moveTo(const QString& pipeline, int row)
{
    auto it = m_pipelines.find(pipeline);
    // A row outside 0..rowCount-1 is ignored and the hook does not fire.
    if (it == m_pipelines.end() || row < 0 || row >= it->rows.size()) return;
    it->current = row;
    if (m_moveHook) m_moveHook(pipeline, row);
}

QVariant ReportMemoryData::value(const QString& pipeline, const QString& field) const
{
    auto it = m_pipelines.constFind(pipeline);
    // This also covers a pipeline with no rows; an unknown field or a row shorter than the field
    // list gives a null QVariant.
    if (it == m_pipelines.cend() || it->current >= it->rows.size()) return {};
    const int column = it->index.value(field, -1);
    const QVariantList& row = it->rows[it->current];
    return column >= 0 && column < row.size() ? row[column] : QVariant();
}

QList<ReportField> ReportMemoryData::fields(const QString& pipeline) const
{
    return m_pipelines.value(pipeline).fields;
}
