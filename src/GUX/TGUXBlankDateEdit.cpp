/*
 * Works as an event filter on a date editor, and optionally on its drop-down calendar, to change
 * how typing and the calendar behave. Each install call creates a filter parented to the widget it
 * watches, so the filter lives as long as that widget. On a key press it first fills an empty
 * editor with today's date, then checks whether a separator only repeats the editor's own move to
 * the next section, and swallows such a key. Once the calendar is known, it is turned to today's
 * month each time it is shown while the editor is blank.
 */
#include "GUX/TGUXBlankDateEdit.h"

#include "platform/TJEXClock.h"
#include "platform/TJEXWallClock.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>

TGUXBlankDateEdit::TGUXBlankDateEdit(QDateTimeEdit* edit, QObject* parent)
    : QObject(parent), m_edit(edit)
{
}

void TGUXBlankDateEdit::install(QDateTimeEdit* edit)
{
    auto* assist = new TGUXBlankDateEdit(edit, edit);
    edit->installEventFilter(assist);
}

void TGUXBlankDateEdit::installDots(QDateTimeEdit* edit)
{
    auto* assist = new TGUXBlankDateEdit(edit, edit);
    assist->m_fillsBlank = false;
    edit->installEventFilter(assist);
}

void TGUXBlankDateEdit::watchCalendar(QDateTimeEdit* edit, QCalendarWidget* calendar)
{
    if (!calendar)
        return;
    auto* assist = new TGUXBlankDateEdit(edit, calendar);
    assist->m_calendar = calendar;
    calendar->installEventFilter(assist);
}

bool TGUXBlankDateEdit::isBlank(const QDateTimeEdit* edit)
{
    // QDateTimeEdit shows its special value text at the minimum, so only that combination counts
    // as blank. An editor without such text is never blank.
    return !edit->specialValueText().isEmpty() && edit->dateTime() == edit->minimumDateTime();
}

bool TGUXBlankDateEdit::startsDate(const QString& typed)
{
    return typed.size() == 1 && typed.at(0).isDigit();
}

void TGUXBlankDateEdit::startWithToday(QDateTimeEdit* edit)
{
    // The current time is filled in only when the format shows time sections; a date-only editor
    // gets midnight.
    const QTime time = edit->displayedSections() & QDateTimeEdit::TimeSections_Mask ? TJEXClock::now().time()
                                                                                       : QTime(0, 0);
    edit->setDateTime(TJEXWallClock::fromFields(TJEXClock::today(), time));
    // Selecting section 0 lets the typed digit replace the day, because the filter runs before the
    // editor handles the key.
    edit->setCurrentSectionIndex(0);
    edit->setSelectedSection(edit->sectionAt(0));
}

bool TGUXBlankDateEdit::isSeparator(const QString& typed) const
{
    // With the format "dd.MM.yyyy" the dot counts as a separator. Letters, digits and spaces never
    // do.
    return typed.size() == 1 && !typed.at(0).isLetterOrNumber() && !typed.at(0).isSpace()
        && m_edit->displayFormat().contains(typed.at(0));
}

bool TGUXBlankDateEdit::dotAfterMove(const QKeyEvent* key)
{
    // The flag is cleared on every key, so only a separator directly after a digit can be
    // swallowed.
    const bool afterDigit = m_afterDigit;
    m_afterDigit = false;
    if (startsDate(key->text())) {
        m_afterDigit = true;
        // A digit in an empty editor starts in the day part (see above).
        m_sectionBeforeDigit = isBlank(m_edit) ? 0 : m_edit->currentSectionIndex();
        return false;
    }
    // Example in dd.MM.yyyy: typing "2" and "0" completes the day and the editor moves to the
    // month by itself, so the following "." finds the section changed since before the digit and
    // is swallowed. After a single "5" the section is unchanged, so the dot passes and the editor
    // moves on.
    return afterDigit && isSeparator(key->text()) && m_edit->currentSectionIndex() != m_sectionBeforeDigit;
}

bool TGUXBlankDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendar) {
        if (event->type() == QEvent::Show)
            calendarShown(m_calendar);
        return false;
    }
    if (watched != m_edit)
        return false;
    // Gaining focus resets the digit tracking, so a dot never pairs with a digit typed during an
    // earlier visit.
    if (event->type() == QEvent::FocusIn)
        m_afterDigit = false;
    // Blankness is read before startWithToday can fill the editor, so the calendar check below
    // sees the editor as it was.
    const bool blank = isBlank(m_edit);
    bool opensCalendar = event->type() == QEvent::MouseButtonPress;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (m_fillsBlank && blank && plainKey && startsDate(key->text()))
            startWithToday(m_edit);  // the digit goes on into the day part
        if (plainKey && dotAfterMove(key))
            return true;  // the editor already stands in the next part
        // F4 and Alt+Up/Down open the drop-down, as a mouse press does.
        opensCalendar = key->key() == Qt::Key_F4
            || ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
    }
    // The drop-down calendar is made when first opened; from then on it is watched.
    if (blank && m_fillsBlank && opensCalendar && m_edit->calendarPopup() && !m_calendar) {
        m_calendar = m_edit->calendarWidget();
        m_calendar->installEventFilter(this);
    }
    // Every other event goes on to the editor; only the repeated separator above is swallowed.
    return false;
}

void TGUXBlankDateEdit::calendarShown(QCalendarWidget* calendar)
{
    // A calendar shown while the editor holds a date keeps its page.
    if (isBlank(m_edit)) {
        const QDate today = TJEXClock::today();
        calendar->setCurrentPage(today.year(), today.month());
    }
}
