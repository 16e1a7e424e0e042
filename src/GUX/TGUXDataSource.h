#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// What the data-aware controls need from a data set: its state, record moves
// and edits, and the fields of the current record. Adapters put this face on
// the program's data sets; the controls know nothing else about them.
class TGUXDataSource : public QObject {
    Q_OBJECT

public:
    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };

    using QObject::QObject;

    virtual State state() const = 0;
    bool active() const { return state() != dsInactive; }
    bool editing() const { return state() == dsEdit || state() == dsInsert; }
    virtual bool canModify() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;

    virtual void first() = 0;
    virtual void prior() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
    virtual void insert() = 0;
    virtual void remove() = 0;
    // Put the current record into edit mode; false when that is not possible.
    virtual bool edit() = 0;
    // Write the record back; errors are thrown to the caller.
    virtual void post() = 0;
    virtual void cancel() = 0;
    virtual void refresh() = 0;

    virtual bool hasField(const QString& field) const = 0;
    virtual QVariant fieldValue(const QString& field) const = 0;
    // The text the field shows (empty for null).
    virtual QString fieldText(const QString& field) const = 0;
    virtual void setFieldValue(const QString& field, const QVariant& value) = 0;
    // Whether a typed character fits the field (digits only for numbers, ...).
    virtual bool isValidChar(const QString& field, QChar c) const;

signals:
    // The state changed (browse, edit, insert, inactive).
    void stateChanged();
    // The current record changed or was moved.
    void dataChanged();
};
