#pragma once

#include "GUX/GUXColor.h"
#include "GUX/TGUXDateTimeEdit.h"
#include "GUX/TGUXTagged.h"

class QCalendarWidget;

enum TGUXDateTimeKind { dtkDate, dtkTime };
enum TGUXDateFormat { dfShort, dfLong };

// A date/time picker with a focus colour and a drop-down calendar that can
// show week numbers and a "Heute" button.
class TGUXCustomDateTimePicker : public TGUXDateTimeEdit, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(bool ShowToday READ ShowToday WRITE setShowToday)
    Q_PROPERTY(bool ShowWeekNumber READ ShowWeekNumber WRITE setShowWeekNumber)

public:
    explicit TGUXCustomDateTimePicker(QWidget* parent = nullptr);

    TColor FocusColor() const { return m_focusColor; }
    void setFocusColor(TColor color) { m_focusColor = color; }
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    bool ShowToday() const { return m_showToday; }
    void setShowToday(bool show);
    bool ShowWeekNumber() const { return m_showWeekNumber; }
    void setShowWeekNumber(bool show);
    TGUXDateTimeKind Kind() const { return m_kind; }
    void setKind(TGUXDateTimeKind kind);
    TGUXDateFormat DateFormat() const { return m_dateFormat; }
    void setDateFormat(TGUXDateFormat format);

    // The display format for the picker's kind and date format.
    void RestoreFormat();
    static QString shortDatePattern();
    static QString longDatePattern();

    // The drop-down calendar, made on first use (hides the editor's own accessor,
    // which would make a plain calendar without the picker's settings).
    QCalendarWidget* calendarWidget();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A date was chosen in the drop-down calendar.
    virtual void calendarDateChosen(const QDate& date);

private:
    void applyColor(TColor color);
    void adjustCalendar();
    void prepareCalendar();

    TColor m_focusColor = clNone;
    TColor m_color = clWindow;
    TColor m_normalColor = clWindow;
    bool m_showToday = true;
    bool m_showWeekNumber = false;
    TGUXDateTimeKind m_kind = dtkDate;
    TGUXDateFormat m_dateFormat = dfShort;
    QWidget* m_todayButton = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
