/*
 * Shows a value in a QLabel or QLineEdit, shortened with a trailing ellipsis, and keeps it fitted.
 * show() finds the helper that is a direct child of the widget, or creates one that filters the
 * widget's events. It then stores the whole value, sets a minimum width and calls fit(). fit()
 * elides against room() and swaps the tool tip, and every later resize or font change of the
 * widget calls fit() again.
 */
#include "GUX/TGUXElidedText.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

const char* const ObjectName = "ElidedText";
const QChar Ellipsis(0x2026);

}  // namespace

// The tool tip the widget has when the helper is made is the one restored whenever the value fits.
// As a QObject child of the widget, the helper is deleted with it.
TGUXElidedText::TGUXElidedText(QWidget* target) : QObject(target), m_target(target), m_ownTip(target->toolTip())
{
    setObjectName(QString::fromLatin1(ObjectName));
    target->installEventFilter(this);
}

TGUXElidedText* TGUXElidedText::of(const QWidget* target)
{
    // The helper is looked up by object name among direct children only, so repeated show() calls
    // on one widget reuse the same helper.
    return target->findChild<TGUXElidedText*>(QString::fromLatin1(ObjectName), Qt::FindDirectChildrenOnly);
}

void TGUXElidedText::show(QWidget* target, const QString& text, int keep)
{
    TGUXElidedText* elided = of(target);
    if (!elided)
        elided = new TGUXElidedText(target);
    elided->m_text = text;
    // At least the kept part (or the first character) and "…": a width of its own, so the shortened
    // text never decides how narrow the widget may get.
    const QFontMetrics metrics = target->fontMetrics();
    const QString least = text.size() > qMax(keep, 1) ? text.left(qMax(keep, 1)) + Ellipsis : text;
    // The frame overhead, width() minus room(), is added to the text width. For example, width 100
    // with room 88 and a kept part 30 wide gives a minimum of 42. An empty text drops the minimum
    // to 0.
    target->setMinimumWidth(text.isEmpty() ? 0 : metrics.horizontalAdvance(least) + target->width() - elided->room());
    // This runs even when the new minimum caused no resize, since the event filter refits only on
    // Resize and FontChange.
    elided->fit();
}

QString TGUXElidedText::text(const QWidget* target)
{
    const TGUXElidedText* elided = of(target);
    return elided ? elided->m_text : QString();
}

// The width the text has inside the widget's frame and margins.
int TGUXElidedText::room() const
{
    if (auto* label = qobject_cast<QLabel*>(m_target))
        return label->contentsRect().width() - 2 * label->margin();
    auto* edit = qobject_cast<QLineEdit*>(m_target);
    // A widget that is neither label nor edit gives its whole width as room, and fit() then only
    // sets its tool tip.
    if (!edit)
        return m_target->width();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels on each side of its text.
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left()
        - margins.right() - 4;
}

void TGUXElidedText::fit()
{
    // Negative room, from a widget narrower than its frame, is clamped to zero before eliding.
    const QString shown = m_target->fontMetrics().elidedText(m_text, Qt::ElideRight, qMax(room(), 0));
    const bool cut = shown != m_text;
    if (auto* label = qobject_cast<QLabel*>(m_target)) {
        label->setText(shown);
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_target)) {
        edit->setText(shown);
        // Keeps the start of the shortened text in view rather than its end.
        edit->setCursorPosition(0);
    }
    m_target->setToolTip(cut ? m_text : m_ownTip);
}

bool TGUXElidedText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fit();
    // The event is passed on, so the widget still handles its own resize and font change.
    return QObject::eventFilter(watched, event);
}
