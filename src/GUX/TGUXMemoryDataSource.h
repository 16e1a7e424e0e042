/*
 * Declares the in-memory data source; the constructor's fields only answer hasField, and records
 * may hold any keys.
 */
#pragma once

#include "GUX/TGUXDataSource.h"

#include <QList>
#include <QVariantMap>

// Records kept in memory: for forms that edit values not stored in a table
// and for showing the data-aware controls without a database.
class TGUXMemoryDataSource : public TGUXDataSource {
    Q_OBJECT

public:
    explicit TGUXMemoryDataSource(const QStringList& fields, QObject* parent = nullptr);

    void setRecords(const QList<QVariantMap>& records);
    QList<QVariantMap> records() const { return m_records; }
    int recNo() const { return m_current; }
    void setReadOnly(bool readOnly);
    void close();

    State state() const override { return m_state; }
    // Editing needs a writable source that has been loaded, since a fresh or closed source is
    // dsInactive.
    bool canModify() const override { return !m_readOnly && m_state != dsInactive; }
    bool isEmpty() const override { return m_records.isEmpty(); }
    // With no records m_current is -1, so bof and eof are both true: -1 <= 0 and -1 >= 0 - 1.
    bool bof() const override { return m_current <= 0; }
    bool eof() const override { return m_current >= m_records.size() - 1; }

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    void insert() override;
    void remove() override;
    bool edit() override;
    void post() override;
    void cancel() override;
    void refresh() override;

    bool hasField(const QString& field) const override;
    QVariant fieldValue(const QString& field) const override;
    QString fieldText(const QString& field) const override;
    void setFieldValue(const QString& field, const QVariant& value) override;

private:
    void moveTo(int index);
    void setState(State state);

    QStringList m_fields;
    QList<QVariantMap> m_records;
    // The current record's values as shown and edited; it can differ from m_records until post or
    // cancel.
    QVariantMap m_buffer;
    int m_current = -1;
    bool m_readOnly = false;
    // True between insert and post or cancel, while the buffer holds a record not yet in the list.
    bool m_inserting = false;
    State m_state = dsInactive;
};
