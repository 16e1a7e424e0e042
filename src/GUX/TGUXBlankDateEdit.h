#pragma once

#include <QObject>

class QCalendarWidget;
class QDateTimeEdit;
class QKeyEvent;

// Typing a date as it reads, "20.12.2026", dots included: a dot right after
// the editor moved on to the next part by itself (the day was complete) is
// taken as that move, not as a second one. In an editor that shows no date
// (its blank text at the lowest value) the first digit fills in today and
// lands in the day part. The drop-down calendar of an empty editor opens at
// the current month of the program clock instead of at the lowest date.
class TGUXBlankDateEdit : public QObject {
    Q_OBJECT
public:
    // For a plain date editor: typing and calendar as above.
    static void install(QDateTimeEdit* edit);
    // Only the dots: for editors that fill an empty field themselves.
    static void installDots(QDateTimeEdit* edit);
    // The calendar of the editor opens at today's month while it shows no date.
    static void watchCalendar(QDateTimeEdit* edit, QCalendarWidget* calendar);
    // The editor shows its blank text (no date).
    static bool isBlank(const QDateTimeEdit* edit);
    // Today's date (program clock) in the editor with the day part selected.
    static void startWithToday(QDateTimeEdit* edit);
    // A key that starts typing a date: a digit.
    static bool startsDate(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGUXBlankDateEdit(QDateTimeEdit* edit, QObject* parent);
    void calendarShown(QCalendarWidget* calendar);
    // True when the key is a dot that only repeats the editor's own move.
    bool dotAfterMove(const QKeyEvent* key);
    bool isSeparator(const QString& typed) const;

    QDateTimeEdit* m_edit;
    QCalendarWidget* m_calendar = nullptr;
    bool m_fillsBlank = true;
    bool m_afterDigit = false;
    int m_sectionBeforeDigit = -1;
};
