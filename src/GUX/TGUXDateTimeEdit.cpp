#include "GUX/TGUXDateTimeEdit.h"

#include <QKeyEvent>

TGUXDateTimeEdit::TGUXDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent) {}

TGUXDateTimeEdit::TGUXDateTimeEdit(const QDateTime& value, QWidget* parent) : QDateTimeEdit(value, parent) {}

bool TGUXDateTimeEdit::event(QEvent* event)
{
    // The editor's own Tab moves between its parts (and stays put on its blank
    // text); a dot still does that, through the editor's own handling.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateTimeEdit::event(event);
}
