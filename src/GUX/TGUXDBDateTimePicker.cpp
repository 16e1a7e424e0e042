#include "GUX/TGUXDBDateTimePicker.h"

#include "GUX/TGUXBlankDateEdit.h"
#include "platform/TJEXWallClock.h"
#include "platform/TJEXClock.h"

#include "GUX/TGUXDataSource.h"
#include "platform/EDatabaseError.h"
#include "GUX/TGUXReport.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTimer>

namespace {
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr
        || key == Qt::Key_Meta || key == Qt::Key_CapsLock;
}

bool isPlusKey(int key) { return key == Qt::Key_Plus; }
bool isMinusKey(int key) { return key == Qt::Key_Minus; }
} // namespace

TGUXDBDateTimePicker::TGUXDBDateTimePicker(QWidget* parent)
    : TGUXCustomDateTimePicker(parent)
{
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &TGUXDBDateTimePicker::userChange);
}

void TGUXDBDateTimePicker::setDataSource(TGUXDataSource* source)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source)
        connect(source, &TGUXDataSource::dataChanged, this, &TGUXDBDateTimePicker::dataChange);
    dataChange();
}

void TGUXDBDateTimePicker::setDataField(const QString& field)
{
    m_dataField = field;
    dataChange();
}

bool TGUXDBDateTimePicker::hasDataSet() const
{
    return m_dataSource && m_dataSource->active() && m_dataSource->hasField(m_dataField);
}

bool TGUXDBDateTimePicker::fieldEmpty() const
{
    if (!hasDataSet())
        return true;
    const QVariant value = m_dataSource->fieldValue(m_dataField);
    return value.isNull() || !value.toDateTime().isValid();
}

// A read-only data set is not asked: the picker then only shows its field.
bool TGUXDBDateTimePicker::enterEditMode()
{
    return hasDataSet() && m_dataSource->canModify() && m_dataSource->edit();
}

void TGUXDBDateTimePicker::writeField()
{
    if (!enterEditMode()) {
        // Nothing takes the value (read-only data set): show the field again.
        dataChange();
        m_modified = false;
        return;
    }
    m_dataSource->setFieldValue(m_dataField, m_value);
    m_modified = false;
}

// Key presses and calendar clicks come from the event loop: a refusal is
// reported here and the field keeps its value.
void TGUXDBDateTimePicker::writeFieldReporting()
{
    try {
        writeField();
    } catch (const EDatabaseError& error) {
        TGUXReport::Error(error.userText());
    }
}

void TGUXDBDateTimePicker::clearFieldReporting()
{
    try {
        if (hasDataSet() && !fieldEmpty() && enterEditMode())
            m_dataSource->setFieldValue(m_dataField, QVariant());
    } catch (const EDatabaseError& error) {
        TGUXReport::Error(error.userText());
    }
}

void TGUXDBDateTimePicker::setValue(const QDateTime& value)
{
    m_value = value;
    m_blank = false;
    showValue(value);
}

void TGUXDBDateTimePicker::showValue(const QDateTime& value)
{
    m_updating = true;
    const bool wasBlank = m_blank;
    m_blank = false;
    m_value = value;
    // The field echoes what the user is typing: the editor is only set anew
    // when it shows something else, so the cursor stays in the part being typed.
    if (!specialValueText().isEmpty())
        setSpecialValueText(QString());
    const QDateTime lowest = TJEXWallClock::fromFields(QDate(1900, 1, 1), QTime(0, 0));
    if (minimumDateTime() != lowest)
        setMinimumDateTime(lowest);
    RestoreFormat();
    if (wasBlank || dateTime() != value)
        setDateTime(value);
    m_updating = false;
}

void TGUXDBDateTimePicker::showBlank()
{
    // The lowest value shows the blank special text.
    m_updating = true;
    m_blank = true;
    m_value = TJEXClock::now();
    setSpecialValueText(QStringLiteral(" "));
    setMinimumDateTime(TJEXWallClock::fromFields(QDate(1899, 12, 30), QTime(0, 0)));
    setDateTime(minimumDateTime());
    m_updating = false;
    m_keySet = false;
}

void TGUXDBDateTimePicker::dataChange()
{
    if (!hasDataSet())
        return;
    m_modified = false;
    if (fieldEmpty() && Kind() == dtkDate)
        showBlank();
    else if (!fieldEmpty())
        showValue(TJEXWallClock::fromFields(m_dataSource->fieldValue(m_dataField).toDateTime()));
}

// The user changed the date in the editor.
void TGUXDBDateTimePicker::userChange()
{
    if (m_updating || isBlank() || !hasDataSet())
        return;
    // The editor shows only the date: keep the time of the value.
    m_value = TJEXWallClock::fromFields(date(), m_value.isValid() ? m_value.time() : QTime(0, 0));
    if (!m_dataSource->canModify()) {
        dataChange(); // nothing to write into: show the field again
        return;
    }
    // Written at once, so that saving from a button that takes no focus sees
    // it; a refused value stays pending and is written again on focus loss.
    m_modified = true;
    try {
        writeField();
    } catch (const EDatabaseError&) {
    }
}

void TGUXDBDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    if (key == Qt::Key_End || key == Qt::Key_Home) {
        event->accept();
        return;
    }
    const bool editingKey = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab
        || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Delete;
    // Modifier keys and shortcuts do not count as typing a date.
    const bool typing = !editingKey && !isModifierKey(key) && !(mods & (Qt::ControlModifier | Qt::AltModifier));

    if (typing && !m_keySet && hasFocus()) {
        m_keySet = true;
        if (hasDataSet() && fieldEmpty() && TGUXBlankDateEdit::startsDate(event->text())) {
            // A digit starts the date: today is filled in and the digit goes on
            // into the day part, so a date is typed as it reads, dots included.
            setValue(TJEXWallClock::fromFields(TJEXClock::today(), m_value.isValid() ? m_value.time() : QTime(0, 0)));
            writeFieldReporting();
            setCurrentSectionIndex(0);
            setSelectedSection(sectionAt(0));
            TGUXCustomDateTimePicker::keyPressEvent(event);
            return;
        }
        if (hasDataSet() && fieldEmpty()) {
            setValue(m_value.isValid() ? m_value : TJEXClock::now());
            writeFieldReporting();
            setSelectedSection(currentSection());
            setCurrentSectionIndex(qMin(currentSectionIndex() + 1, sectionCount() - 1));
            if (key != Qt::Key_T && key != Qt::Key_F5 && !isPlusKey(key) && !isMinusKey(key)) {
                event->accept();
                return;
            }
        }
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        m_keySet = false;
        clearFieldReporting();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        dataChange(); // show the field's value again
        TGUXCustomDateTimePicker::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_T || key == Qt::Key_F5) {
        setValue(TJEXClock::now());
        writeFieldReporting();
        event->accept();
        return;
    }
    // With Ctrl or Alt held "+" and "-" are shortcuts, not day steps. Shift is
    // allowed: many keyboard layouts need it for "+".
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
        TGUXCustomDateTimePicker::keyPressEvent(event);
        return;
    }
    if (isPlusKey(key) || isMinusKey(key)) {
        // Whole days: a daylight-saving change keeps the time of day.
        setValue(m_value.addDays(isPlusKey(key) ? 1 : -1));
        writeFieldReporting();
        event->accept();
        return;
    }
    TGUXCustomDateTimePicker::keyPressEvent(event);
}

void TGUXDBDateTimePicker::focusInEvent(QFocusEvent* event)
{
    m_keySet = false;
    if (hasDataSet() && fieldEmpty())
        showBlank();
    TGUXCustomDateTimePicker::focusInEvent(event);
}

void TGUXDBDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    m_keySet = false;
    if (m_modified) {
        try {
            writeField();
        } catch (const EDatabaseError& error) {
            // The value is refused: the picker keeps the focus (Esc shows the
            // field's value again) and the form's error report shows why.
            QDateTimeEdit::focusOutEvent(event);
            setFocus(Qt::OtherFocusReason);
            const QString message = error.userText();
            QTimer::singleShot(0, this, [message] { TGUXReport::Error(message); });
            return;
        }
    }
    TGUXCustomDateTimePicker::focusOutEvent(event);
}

void TGUXDBDateTimePicker::calendarDateChosen(const QDate& date)
{
    // Only a chosen date is written; opening and closing the calendar is not.
    setValue(TJEXWallClock::fromFields(date, m_value.isValid() ? m_value.time() : QTime(0, 0)));
    calendarWidget()->window()->hide();
    writeFieldReporting();
}
