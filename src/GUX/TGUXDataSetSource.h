#pragma once

#include "GUX/TGUXDataSource.h"

#include "platform/TJEXDataSet.h"

#include <QPointer>


// Gives a program data set the face the data-aware controls work with, so a
// navigator, a data text or a date picker can sit on any list or editor.
class TGUXDataSetSource : public TGUXDataSource {
    Q_OBJECT

public:
    explicit TGUXDataSetSource(TJEXDataSet* dataSet, QObject* parent = nullptr);

    TJEXDataSet* dataSet() const { return m_dataSet; }

    State state() const override;
    bool canModify() const override;
    bool isEmpty() const override;
    bool bof() const override;
    bool eof() const override;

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
    bool isValidChar(const QString& field, QChar c) const override;

private:
    QPointer<TJEXDataSet> m_dataSet;
};
