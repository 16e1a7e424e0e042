/*
 * Adapts a TJEXDataSet to the TGUXDataSource interface that the data-aware controls use. The
 * constructor turns the data set's state, read-only, row, reset and value signals into
 * stateChanged and dataChanged. Each query and operation is passed on to the data set. When the
 * data set pointer is null, the source answers as empty, at both ends, unmodifiable and without
 * fields, and its operations do nothing.
 */
#include "GUX/TGUXDataSetSource.h"

#include "platform/TJEXDataSet.h"

TGUXDataSetSource::TGUXDataSetSource(TJEXDataSet* dataSet, QObject* parent)
    : TGUXDataSource(parent), m_dataSet(dataSet)
{
    connect(dataSet, &TJEXDataSet::stateChanged, this, &TGUXDataSource::stateChanged);
    connect(dataSet, &TJEXDataSet::currentRowChanged, this, &TGUXDataSource::dataChanged);
    connect(dataSet, &TJEXDataSet::resetDone, this, &TGUXDataSource::dataChanged);
    connect(dataSet, &TJEXDataSet::readOnlyChanged, this, &TGUXDataSource::stateChanged);
    // A value change counts only for the current row; changes to other rows do not refresh the
    // bound controls.
    connect(dataSet, &TJEXDataSet::rowValuesChanged, this, [this](int row) {
        if (m_dataSet && row == m_dataSet->currentRow())
            emit dataChanged();
    });
}

TGUXDataSource::State TGUXDataSetSource::state() const
{
    if (!m_dataSet)
        return dsInactive;
    switch (m_dataSet->state()) {
    case TJEXDataSetState::Inactive:
        return dsInactive;
    case TJEXDataSetState::Browse:
        return dsBrowse;
    case TJEXDataSetState::Edit:
        return dsEdit;
    case TJEXDataSetState::Insert:
        return dsInsert;
    }
    // Any state outside the four handled ones maps to dsInactive.
    return dsInactive;
}

bool TGUXDataSetSource::canModify() const
{
    return m_dataSet && m_dataSet->isOpen() && !m_dataSet->isReadOnly();
}

bool TGUXDataSetSource::isEmpty() const
{
    return !m_dataSet || m_dataSet->isEmpty();
}

bool TGUXDataSetSource::bof() const
{
    return !m_dataSet || m_dataSet->bof();
}

bool TGUXDataSetSource::eof() const
{
    return !m_dataSet || m_dataSet->eof();
}

void TGUXDataSetSource::first()
{
    if (m_dataSet)
        m_dataSet->first();
}

void TGUXDataSetSource::prior()
{
    if (m_dataSet)
        m_dataSet->prior();
}

void TGUXDataSetSource::next()
{
    if (m_dataSet)
        m_dataSet->next();
}

void TGUXDataSetSource::last()
{
    if (m_dataSet)
        m_dataSet->last();
}

void TGUXDataSetSource::insert()
{
    if (m_dataSet)
        m_dataSet->insert();
}

void TGUXDataSetSource::remove()
{
    if (m_dataSet)
        m_dataSet->remove();
}

bool TGUXDataSetSource::edit()
{
    if (!m_dataSet)
        return false;
    // An open edit counts as success without calling edit again, so each keystroke writes into the
    // same edit. Otherwise the data set's result decides, and false makes callers skip the write.
    if (m_dataSet->isEditing())
        return true;
    return m_dataSet->edit();
}

void TGUXDataSetSource::post()
{
    if (m_dataSet)
        m_dataSet->post();
}

void TGUXDataSetSource::cancel()
{
    if (m_dataSet)
        m_dataSet->cancel();
}

void TGUXDataSetSource::refresh()
{
    if (m_dataSet)
        m_dataSet->refresh();
}

bool TGUXDataSetSource::hasField(const QString& field) const
{
    return m_dataSet && m_dataSet->hasField(field);
}

QVariant TGUXDataSetSource::fieldValue(const QString& field) const
{
    // An empty set outside editing gives a null value here instead of reading the data set.
    if (!hasField(field) || (m_dataSet->isEmpty() && !m_dataSet->isEditing()))
        return {};
    return m_dataSet->value(field);
}

QString TGUXDataSetSource::fieldText(const QString& field) const
{
    // Same rule as fieldValue: an empty set outside editing shows an empty text.
    if (!hasField(field) || (m_dataSet->isEmpty() && !m_dataSet->isEditing()))
        return {};
    return m_dataSet->displayText(field);
}

void TGUXDataSetSource::setFieldValue(const QString& field, const QVariant& value)
{
    if (m_dataSet)
        m_dataSet->setValue(field, value);
}

bool TGUXDataSetSource::isValidChar(const QString& field, QChar c) const
{
    // An unknown field accepts no character at all.
    if (!hasField(field))
        return false;
    // Only single characters are filtered, so a string like "1-2" passes character by character.
    // Field kinds not listed accept any character.
    switch (m_dataSet->fieldAt(m_dataSet->fieldIndex(field)).kind) {
    case TJEXFieldKind::Integer:
    case TJEXFieldKind::LargeInt:
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+');
    case TJEXFieldKind::Float:
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(',')
            || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E');
    default:
        return true;
    }
}
