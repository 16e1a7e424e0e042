#pragma once

#include "GUX/GUXColor.h"
#include "GUX/TGUXTagged.h"

#include <QLabel>
#include <QPointer>

#include "GUX/TGUXDataSource.h"

// The read-only field display of the detail pages: a framed label with one
// leading blank that shows a field of the current record.
class TGUXDBText : public QLabel, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
    Q_PROPERTY(int WhiteSpaces READ WhiteSpaces WRITE setWhiteSpaces)
    Q_PROPERTY(bool Border READ Border WRITE setBorder)

public:
    explicit TGUXDBText(QWidget* parent = nullptr);

    TGUXDataSource* DataSource() const { return m_dataSource; }
    void setDataSource(TGUXDataSource* source);
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& field);

    int WhiteSpaces() const { return m_whiteSpaces; }
    void setWhiteSpaces(int count) { m_whiteSpaces = count; }
    TColor BorderColor() const { return m_borderColor; }
    void setBorderColor(TColor color);
    bool Border() const { return m_border; }
    void setBorder(bool on);
    // The field's display text.
    QString fieldText() const;
    // What the control shows: the field text with its padding.
    QString GetLabelText() const;
    TColor frameColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dataChanged();

    QPointer<TGUXDataSource> m_dataSource;
    QString m_dataField;
    int m_whiteSpaces = 0;
    TColor m_borderColor = 0x999999;
    bool m_border = true;
};
