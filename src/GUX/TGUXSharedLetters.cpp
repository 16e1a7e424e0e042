/*
 * Collects the buttons whose caption, without its '&', occurs more than once across the panes,
 * then rewrites their texts whenever the focus or a pane's visibility changes. The active pane's
 * buttons get back their stored caption and all others lose the '&'. follow picks the pane, and
 * showLettersOf applies it only when the pane changes.
 */
#include "GUX/TGUXSharedLetters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

namespace {

QString withoutLetter(QString caption)
{
    // Removes every ampersand, so "&Edit" becomes "Edit".
    return caption.remove(QLatin1Char('&'));
}

}  // namespace

TGUXSharedLetters::TGUXSharedLetters(const QList<QWidget*>& panes, QObject* parent) : QObject(parent), m_panes(panes)
{
    // A caption counts once per pane; those found in more than one pane share their letter.
    QHash<QString, QList<Button>> byCaption;
    for (QWidget* pane : m_panes) {
        pane->installEventFilter(this);
        for (QAbstractButton* button : pane->findChildren<QAbstractButton*>())
            if (button->text().contains(QLatin1Char('&')))
                byCaption[withoutLetter(button->text())].append({button, button->text(), pane});
    }
    for (const QList<Button>& buttons : std::as_const(byCaption))
        if (buttons.size() > 1)
            m_shared += buttons;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    // Applies the letters once now, before any focus change.
    follow(QApplication::focusWidget());
}

bool TGUXSharedLetters::eventFilter(QObject* watched, QEvent* event)
{
    // A pane shown or hidden may change the first shown pane.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        follow(QApplication::focusWidget());
    return QObject::eventFilter(watched, event);
}

void TGUXSharedLetters::follow(QWidget* focus)
{
    if (m_panes.isEmpty())
        return;
    // The focus in another window (an editor opened from a pane) changes nothing here.
    if (focus && focus->window() != m_panes.first()->window())
        return;
    QWidget* pane = paneOf(focus);
    showLettersOf(pane ? pane : firstShownPane());
}

QWidget* TGUXSharedLetters::paneOf(QWidget* focus) const
{
    for (QWidget* pane : m_panes)
        if (focus && pane->isAncestorOf(focus))
            return pane;
    return nullptr;
}

QWidget* TGUXSharedLetters::firstShownPane() const
{
    for (QWidget* pane : m_panes)
        if (pane->isVisible())
            return pane;
    // With no pane visible, the first pane still gets the letters.
    return m_panes.first();
}

void TGUXSharedLetters::showLettersOf(QWidget* pane)
{
    // Rewriting only on a change of pane keeps focus moves within one pane from touching the
    // captions.
    if (pane == m_active)
        return;
    m_active = pane;
    for (const Button& shared : std::as_const(m_shared))
        if (shared.button)
            shared.button->setText(shared.pane == pane ? shared.caption : withoutLetter(shared.caption));
}
