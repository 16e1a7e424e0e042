#pragma once

#include <QAccessibleWidget>

class TGUXGlowButton;

// What assistive technology is told about the library's buttons. They keep
// their pressed state themselves (Down), so the platform would take every one
// of them for a check box; they are push buttons, toggle buttons only where a
// click leaves them down, and their press action clicks them.
class TGUXButtonAccessible : public QAccessibleWidget {
public:
    explicit TGUXButtonAccessible(TGUXGlowButton* button);

    // Registers the interface for the library's buttons; runs once.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TGUXGlowButton* button() const;
    // A click leaves the button down (check style or a button group).
    bool staysPressed() const;
};
