/*
 * Keeps records in a list of field maps and edits them through one buffer: navigation copies the
 * current record into m_buffer, setFieldValue writes only the buffer, and post writes it back or
 * inserts it. Each move posts a pending edit first, while cancel and refresh reload the buffer
 * from the list. setState signals only real changes, and dataChanged tells bound controls to
 * reread the buffer.
 */
#include "GUX/TGUXMemoryDataSource.h"

#include <QDateTime>

TGUXMemoryDataSource::TGUXMemoryDataSource(const QStringList& fields, QObject* parent)
    : TGUXDataSource(parent)
    , m_fields(fields)
{
}

void TGUXMemoryDataSource::setRecords(const QList<QVariantMap>& records)
{
    m_records = records;
    m_current = records.isEmpty() ? -1 : 0;
    m_buffer = records.isEmpty() ? QVariantMap() : records.first();
    setState(dsBrowse);
    emit dataChanged();
}

void TGUXMemoryDataSource::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    emit stateChanged();
}

void TGUXMemoryDataSource::close()
{
    m_records.clear();
    m_buffer.clear();
    m_current = -1;
    setState(dsInactive);
    emit dataChanged();
}

void TGUXMemoryDataSource::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void TGUXMemoryDataSource::moveTo(int index)
{
    if (editing())
        post();
    if (m_records.isEmpty() || index == m_current)
        return;
    // Indexes are clamped: with three records, next() at index 2 asks for 3, lands on 2 again and
    // still emits dataChanged.
    m_current = qBound(0, index, int(m_records.size()) - 1);
    m_buffer = m_records.at(m_current);
    emit dataChanged();
}

void TGUXMemoryDataSource::first() { moveTo(0); }
void TGUXMemoryDataSource::prior() { moveTo(m_current - 1); }
void TGUXMemoryDataSource::next() { moveTo(m_current + 1); }
void TGUXMemoryDataSource::last() { moveTo(int(m_records.size()) - 1); }

void TGUXMemoryDataSource::insert()
{
    if (!canModify())
        return;
    if (editing())
        post();
    // The new record lives only in the buffer until post; m_current stays on the record it will be
    // inserted before.
    m_buffer.clear();
    m_inserting = true;
    setState(dsInsert);
    emit dataChanged();
}

void TGUXMemoryDataSource::remove()
{
    if (!canModify() || m_records.isEmpty())
        return;
    m_records.removeAt(m_current);
    // Removing the last record steps back one; removing the only record leaves -1 and an empty
    // buffer.
    m_current = qMin(m_current, int(m_records.size()) - 1);
    m_buffer = m_current >= 0 ? m_records.at(m_current) : QVariantMap();
    setState(dsBrowse);
    emit dataChanged();
}

bool TGUXMemoryDataSource::edit()
{
    if (editing())
        return true;
    if (!canModify())
        return false;
    // An empty source has no record to change, so editing starts a new record instead.
    if (m_records.isEmpty()) {
        insert();
        return true;
    }
    setState(dsEdit);
    return true;
}

void TGUXMemoryDataSource::post()
{
    if (!editing())
        return;
    if (m_inserting) {
        // The new record takes the current index and pushes the old one down; on an empty list
        // m_current is -1, so it lands at 0.
        m_records.insert(qMax(0, m_current), m_buffer);
        m_current = qMax(0, m_current);
        m_inserting = false;
    } else {
        m_records[m_current] = m_buffer;
    }
    setState(dsBrowse);
}

void TGUXMemoryDataSource::cancel()
{
    if (!editing())
        return;
    m_inserting = false;
    m_buffer = m_current >= 0 ? m_records.at(m_current) : QVariantMap();
    setState(dsBrowse);
    emit dataChanged();
}

void TGUXMemoryDataSource::refresh()
{
    cancel();
    emit dataChanged();
}

bool TGUXMemoryDataSource::hasField(const QString& field) const { return m_fields.contains(field); }

QVariant TGUXMemoryDataSource::fieldValue(const QString& field) const { return m_buffer.value(field); }

QString TGUXMemoryDataSource::fieldText(const QString& field) const
{
    const QVariant value = fieldValue(field);
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

void TGUXMemoryDataSource::setFieldValue(const QString& field, const QVariant& value)
{
    // Writing a field starts editing, and a read-only or inactive source drops the value.
    if (!editing() && !edit())
        return;
    m_buffer.insert(field, value);
    emit dataChanged();
}
