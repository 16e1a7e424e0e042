/*
 * Forwards each read and write to the data set for one field of its current row; the handle itself
 * holds only the data set pointer and the column index. The typed getters turn NULL into 0, empty
 * text, false or an invalid date. oldValue and displayText look the field up by name, while value
 * and setValue use the index.
 */
#include "platform/TJEXWallClock.h"
#include "platform/TJEXField.h"

#include "platform/TJEXDataSet.h"

QString TJEXField::name() const { return def().name; }
QString TJEXField::displayLabel() const { return def().label(); }
const TJEXFieldDef& TJEXField::def() const { return m_ds->fieldAt(m_index); }
QVariant TJEXField::value() const { return m_ds->value(m_index); }
QVariant TJEXField::oldValue() const { return m_ds->oldValue(def().name); }

QString TJEXField::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (def().kind == TJEXFieldKind::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

int TJEXField::asInteger() const
{
    const QVariant v = value();
    return v.isNull() ? 0 : v.toInt();
}

qint64 TJEXField::asLargeInt() const
{
    const QVariant v = value();
    return v.isNull() ? 0 : v.toLongLong();
}

double TJEXField::asFloat() const
{
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

bool TJEXField::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // For non-text values, a nonzero number or QVariant's own bool conversion counts as true.
    return v.toLongLong() != 0 || v.toBool();
}

QDateTime TJEXField::asDateTime() const
{
    const QVariant v = value();
    // Non-NULL values pass through TJEXWallClock::fromFields, the same path the date editor
    // binding uses.
    return v.isNull() ? QDateTime() : TJEXWallClock::fromFields(v.toDateTime());
}

QByteArray TJEXField::asBytes() const
{
    const QVariant v = value();
    return v.isNull() ? QByteArray() : v.toByteArray();
}

QString TJEXField::displayText() const { return m_ds->displayText(def().name); }

void TJEXField::setValue(const QVariant& v) { m_ds->setValue(m_index, v); }
// Writes a null QVariant, so the field becomes NULL rather than empty or zero.
void TJEXField::clear() { m_ds->setValue(m_index, QVariant()); }
