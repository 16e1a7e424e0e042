#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TJEXDataSet;
struct TJEXFieldDef;

// Accessor for one field of a data set's current row, in the platform's
// style: NULL reads as 0 / empty text / false through the typed getters.
class TJEXField {
public:
    TJEXField(TJEXDataSet* dataSet, int index) : m_ds(dataSet), m_index(index) {}

    QString name() const;
    QString displayLabel() const;
    const TJEXFieldDef& def() const;
    int index() const { return m_index; }

    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    QString displayText() const;

    void setValue(const QVariant& v);
    void clear();

private:
    TJEXDataSet* m_ds;
    int m_index;
};
