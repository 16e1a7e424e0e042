#pragma once

#include "GUX/TGUXCustomDateTimePicker.h"

#include <QPointer>

#include "GUX/TGUXDataSource.h"
#include "platform/TJEXClock.h"

// The date picker bound to a date field: an empty field shows a blank picker,
// the first key fills in today, T/F5 set now, "+" and "-" move by whole days,
// Backspace/Delete empty the field.
class TGUXDBDateTimePicker : public TGUXCustomDateTimePicker {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)

public:
    explicit TGUXDBDateTimePicker(QWidget* parent = nullptr);

    TGUXDataSource* DataSource() const { return m_dataSource; }
    void setDataSource(TGUXDataSource* source);
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& field);

    // The picker shows no date (its field is empty).
    bool isBlank() const { return m_blank; }
    // The full value (the editor shows only its date).
    QDateTime value() const { return m_value; }
    void setValue(const QDateTime& value);
    bool keySet() const { return m_keySet; }
    // The user changed the date and the field has not taken it yet.
    bool modified() const { return m_modified; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void calendarDateChosen(const QDate& date) override;

private:
    bool hasDataSet() const;
    bool fieldEmpty() const;
    bool enterEditMode();
    // Throws the data set's error when the field refuses the value.
    void writeField();
    // For key and calendar actions: a refused value is reported at once.
    void writeFieldReporting();
    void clearFieldReporting();
    void dataChange();
    void userChange();
    void showValue(const QDateTime& value);
    void showBlank();

    QPointer<TGUXDataSource> m_dataSource;
    QString m_dataField;
    bool m_keySet = false;
    bool m_modified = false;
    bool m_updating = false;
    bool m_blank = false;
    QDateTime m_value = TJEXClock::now();
};
