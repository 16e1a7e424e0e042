/*
 * Supplies the accessibility interface for the library's glow buttons: install registers a factory
 * once, and the factory wraps each TGUXGlowButton it is offered. The interface takes its role,
 * state, name and actions from the button's own Down, Style, GroupIndex and DropDownMenu, and its
 * press action clicks the button.
 */
#include "GUX/TGUXButtonAccessible.h"

#include "GUX/TGUXGlowButton.h"

#include <QKeySequence>

namespace {
QAccessibleInterface* buttonFactory(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<TGUXGlowButton*>(object))
        return new TGUXButtonAccessible(button);
    return nullptr;
}

// "&Speichern" is read as "Speichern".
QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a literal one, so it is parked as a placeholder while the
    // single ampersands are removed, then restored: "Save && &Exit" becomes "Save & Exit".
    text.replace(QLatin1String("&&"), QString(QChar::ObjectReplacementCharacter));
    text.remove(QLatin1Char('&'));
    text.replace(QChar::ObjectReplacementCharacter, QLatin1Char('&'));
    return text;
}
} // namespace

TGUXButtonAccessible::TGUXButtonAccessible(TGUXGlowButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton)
{
}

void TGUXButtonAccessible::install()
{
    // The function-local static runs the lambda only on the first call, so repeated installs
    // register the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

TGUXGlowButton* TGUXButtonAccessible::button() const { return static_cast<TGUXGlowButton*>(widget()); }

bool TGUXButtonAccessible::staysPressed() const
{
    return button()->Style() == tasCheck || button()->GroupIndex() > 0;
}

QAccessible::Role TGUXButtonAccessible::role() const
{
    return button()->DropDownMenu() ? QAccessible::ButtonMenu : QAccessible::PushButton;
}

QAccessible::State TGUXButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // A push button held down by the mouse is pressed; one that stays down is checked.
    state.pressed = button()->isDown() || (!staysPressed() && button()->Down());
    if (staysPressed()) {
        state.checkable = true;
        state.checked = button()->Down();
    }
    if (button()->DropDownMenu())
        state.hasPopup = true;
    return state;
}

QString TGUXButtonAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name) {
        // An explicit accessible name wins over both the caption and the tooltip.
        if (!button()->accessibleName().isEmpty())
            return button()->accessibleName();
        const QString caption = withoutMnemonic(button()->text());
        // A button that shows only its picture is named by its hint.
        return caption.isEmpty() ? button()->toolTip() : caption;
    }
    // Without an explicit description, the tooltip fills in for it.
    if (kind == QAccessible::Description && button()->accessibleDescription().isEmpty())
        return button()->toolTip();
    return QAccessibleWidget::text(kind);
}

QStringList TGUXButtonAccessible::actionNames() const
{
    QStringList names;
    // A disabled button offers no press action, and doAction ignores every action while the button
    // is disabled.
    if (button()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void TGUXButtonAccessible::doAction(const QString& actionName)
{
    if (!button()->isEnabled())
        return;
    if (actionName == pressAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList TGUXButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction()) {
        // QKeySequence::mnemonic builds the binding from the character after the caption's
        // ampersand; a caption without one has no binding.
        const QKeySequence mnemonic = QKeySequence::mnemonic(button()->text());
        if (!mnemonic.isEmpty())
            return {mnemonic.toString(QKeySequence::NativeText)};
        return {};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
