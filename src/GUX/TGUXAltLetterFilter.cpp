#include "GUX/TGUXAltLetterFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A field that would type the key's text (a closed combo box would jump to an entry).
bool typesText(const QObject* field)
{
    return qobject_cast<const QLineEdit*>(field) || qobject_cast<const QTextEdit*>(field)
        || qobject_cast<const QPlainTextEdit*>(field) || qobject_cast<const QAbstractSpinBox*>(field)
        || qobject_cast<const QComboBox*>(field);
}

}  // namespace

TGUXAltLetterFilter::TGUXAltLetterFilter(QObject* owner) : QObject(owner) {}

void TGUXAltLetterFilter::install(QObject* owner)
{
    qApp->installEventFilter(new TGUXAltLetterFilter(owner));
}

bool TGUXAltLetterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // AltGr arrives as Ctrl+Alt on some keyboards and with the group switch on others (Alt too on
    // some): its character is typed.
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    return !key->text().isEmpty() && key->text().at(0).isPrint() && typesText(watched);
}
