/*
 * Builds a date or time editor that shows stored wall-clock values without a time zone, takes its
 * display format from its kind and date format, and swaps its base colour for a focus colour while
 * focused. The drop-down calendar is made lazily by prepareCalendar, which calendarWidget and
 * every mouse or key press call first. adjustCalendar then applies the week-number and Heute
 * settings, and calendarDateChosen sets the chosen date, keeps the current time and closes the
 * popup.
 */
#include "GUX/TGUXCustomDateTimePicker.h"

#include "GUX/TGUXBlankDateEdit.h"
#include "platform/TJEXWallClock.h"
#include "platform/TJEXClock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>

TGUXCustomDateTimePicker::TGUXCustomDateTimePicker(QWidget* parent)
    : TGUXDateTimeEdit(TJEXClock::now(), parent)
{
    // Values are stored wall-clock times (TJEXWallClock): shown as they are, no zone.
    setTimeSpec(Qt::UTC);
    setDateTime(TJEXClock::now());
    setToolTip(QStringLiteral("Editieren mit den Pfeiltasten, T für Heute!"));
    // The drop-down calendar is costly to make and most pickers never open it:
    // it is made when first asked for (calendarWidget, a click, a key).
    setCalendarPopup(true);
    RestoreFormat();
    TGUXBlankDateEdit::installDots(this);  // "20.12.2026" typed as it reads
}

QCalendarWidget* TGUXCustomDateTimePicker::calendarWidget()
{
    prepareCalendar();
    return QDateTimeEdit::calendarWidget();
}

void TGUXCustomDateTimePicker::prepareCalendar()
{
    // Only a date picker has a popup, since setKind turns it off for times, and m_calendar keeps a
    // second calendar from being made.
    if (m_calendar || !calendarPopup())
        return;
    m_calendar = new QCalendarWidget(this);
    setCalendarWidget(m_calendar);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    connect(m_calendar, &QCalendarWidget::clicked, this, &TGUXCustomDateTimePicker::calendarDateChosen);
    connect(m_calendar, &QCalendarWidget::activated, this, &TGUXCustomDateTimePicker::calendarDateChosen);
    TGUXBlankDateEdit::watchCalendar(this, m_calendar);  // a blank picker's calendar opens at today
    adjustCalendar();
}

void TGUXCustomDateTimePicker::mousePressEvent(QMouseEvent* event)
{
    prepareCalendar();
    QDateTimeEdit::mousePressEvent(event);
}

void TGUXCustomDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    prepareCalendar();
    QDateTimeEdit::keyPressEvent(event);
}

QString TGUXCustomDateTimePicker::shortDatePattern() { return QStringLiteral("dd.MM.yyyy"); }

QString TGUXCustomDateTimePicker::longDatePattern() { return QStringLiteral("dddd, d. MMMM yyyy"); }

void TGUXCustomDateTimePicker::RestoreFormat()
{
    // The time kind gives "HH:mm:ss"; the date kind gives the short "dd.MM.yyyy" or the long
    // weekday pattern, depending on m_dateFormat.
    const QString format = m_kind == dtkTime ? QStringLiteral("HH:mm:ss")
                                             : (m_dateFormat == dfShort ? shortDatePattern() : longDatePattern());
    // Setting the same format again would move the cursor out of the part being typed.
    if (displayFormat() != format)
        setDisplayFormat(format);
}

void TGUXCustomDateTimePicker::setKind(TGUXDateTimeKind kind)
{
    m_kind = kind;
    setCalendarPopup(kind == dtkDate);
    RestoreFormat();
}

void TGUXCustomDateTimePicker::setDateFormat(TGUXDateFormat format)
{
    m_dateFormat = format;
    RestoreFormat();
}

void TGUXCustomDateTimePicker::setColor(TColor color)
{
    m_normalColor = color;
    applyColor(color);
}

void TGUXCustomDateTimePicker::applyColor(TColor color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, GUXColor::toQColor(color));
    setPalette(pal);
}

void TGUXCustomDateTimePicker::setShowToday(bool show)
{
    if (m_showToday == show)
        return;
    m_showToday = show;
    adjustCalendar();
}

void TGUXCustomDateTimePicker::setShowWeekNumber(bool show)
{
    m_showWeekNumber = show;
    adjustCalendar();
}

void TGUXCustomDateTimePicker::adjustCalendar()
{
    QCalendarWidget* calendar = m_calendar;
    if (!calendar)
        return;  // applied when the calendar is made
    calendar->setVerticalHeaderFormat(m_showWeekNumber ? QCalendarWidget::ISOWeekNumbers
                                                       : QCalendarWidget::NoVerticalHeader);
    if (!m_todayButton) {
        // "Heute" sits in the calendar's navigation bar.
        auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        // The navigation bar is found by Qt's internal object name. If it is missing, the button
        // is parented to the calendar itself and placed in no layout.
        auto* button = new QToolButton(bar ? bar : calendar);
        button->setObjectName(QStringLiteral("gux_calendar_today"));
        button->setText(QStringLiteral("Heute"));
        button->setAutoRaise(true);
        if (bar && bar->layout())
            bar->layout()->addWidget(button);
        // The button goes through the virtual calendarDateChosen, so overrides handle it like a
        // clicked date.
        connect(button, &QToolButton::clicked, this, [this] { calendarDateChosen(TJEXClock::today()); });
        m_todayButton = button;
    }
    // The button is made once, and later calls only show or hide it.
    m_todayButton->setVisible(m_showToday);
}

void TGUXCustomDateTimePicker::calendarDateChosen(const QDate& date)
{
    // The calendar supplies only a date, so the time part of the current value is kept.
    setDateTime(TJEXWallClock::fromFields(date, dateTime().time()));
    // The popup is the calendar's top-level window, so hiding it closes the drop-down after a
    // click or Enter.
    calendarWidget()->window()->hide();
}

void TGUXCustomDateTimePicker::focusInEvent(QFocusEvent* event)
{
    if (m_focusColor != clNone) {
        // The colour in use when focus arrives becomes the one that focus loss restores.
        m_normalColor = m_color;
        applyColor(m_focusColor);
    }
    QDateTimeEdit::focusInEvent(event);
}

void TGUXCustomDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    // Nothing is restored when no focus colour is set, because the colour was never swapped.
    if (m_focusColor != clNone && m_normalColor != clNone)
        applyColor(m_normalColor);
    QDateTimeEdit::focusOutEvent(event);
}
