#include "workspace/TJEXPaneSplitter.h"
#include <QEvent>

TJEXPaneSplitter::TJEXPaneSplitter(Qt::Orientation orientation, QWidget* rest, QWidget* pane, PanePlace place,
                                   QWidget* parent)
    : QSplitter(orientation, parent), m_paneIndex(place == PanePlace::First ? 0 : 1)
{
    addWidget(place == PanePlace::First ? pane : rest);
    addWidget(place == PanePlace::First ? rest : pane);
    setChildrenCollapsible(false);
    // Growing the window widens the other pane; the sized pane stays as the user left it.
    setStretchFactor(m_paneIndex, 0);
    setStretchFactor(1 - m_paneIndex, 1);
    connect(this, &QSplitter::splitterMoved, this, [this] {
        if (!widget(m_paneIndex)->isVisible())
            return;
        m_paneSize = storedPaneSize(paneSize(), room());
        emit paneResized(m_paneSize);
    });
}

void TJEXPaneSplitter::setPaneSize(int size)
{
    // Kept and applied again whenever the splitter gets new room: a hidden
    // splitter has none yet, and a wider window widens only the other pane.
    m_paneSize = size;
    applyPaneSize();
}

void TJEXPaneSplitter::setReferenceWindow(const QSize& size)
{
    m_referenceWindow = size;
    applyPaneSize();
}

void TJEXPaneSplitter::applyPaneSize()
{
    if (m_paneSize < 0 || !isVisible())
        return;
    const int total = room();
    // Never below what the pane needs (a list keeps its least rows in sight).
    const QSize least = widget(m_paneIndex)->minimumSizeHint().expandedTo(widget(m_paneIndex)->minimumSize());
    int pane = qMax(shownPaneSize(total), along(least));
    if (m_restToHint) {
        const int restAsked = along(widget(1 - m_paneIndex)->sizeHint());
        pane = qMax(pane, qMin(total - restAsked, along(widget(m_paneIndex)->maximumSize())));
    }
    QList<int> parts{0, 0};
    parts[m_paneIndex] = pane;
    parts[1 - m_paneIndex] = qMax(total - pane, 1);
    setSizes(parts);
}

void TJEXPaneSplitter::setRestToItsHint(bool toHint)
{
    m_restToHint = toHint;
    applyPaneSize();
}

int TJEXPaneSplitter::along(const QSize& size) const
{
    return orientation() == Qt::Horizontal ? size.width() : size.height();
}

int TJEXPaneSplitter::room() const
{
    return along(contentsRect().size()) - handleWidth();
}

// What the window has beyond the reference window along the splitter.
int TJEXPaneSplitter::extraRoom() const
{
    if (m_referenceWindow.isEmpty())
        return 0;
    const QSize window = this->window()->size();
    return qMax(0, orientation() == Qt::Horizontal ? window.width() - m_referenceWindow.width()
                                                   : window.height() - m_referenceWindow.height());
}

// Up to the reference window the pane has its stored size; a larger window's
// extra room goes to pane and rest in the proportion they have without it.
int TJEXPaneSplitter::shownPaneSize(int room) const
{
    const int reference = room - extraRoom();
    if (reference >= room || reference <= m_paneSize)
        return m_paneSize;
    return int(qint64(m_paneSize) * room / reference);
}

// The inverse of shownPaneSize: the stored size that shows this pane size at this room.
int TJEXPaneSplitter::storedPaneSize(int shown, int room) const
{
    const int reference = room - extraRoom();
    if (reference >= room || room <= 0)
        return shown;
    const int stored = int((qint64(shown) * reference + room / 2) / room);
    return stored < reference ? qMax(stored, 1) : shown;
}

void TJEXPaneSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    applyPaneSize();
}

bool TJEXPaneSplitter::event(QEvent* event)
{
    // A pane shown or hidden makes the splitter share its room out anew.
    const bool done = QSplitter::event(event);
    if (event->type() == QEvent::LayoutRequest)
        applyPaneSize();
    return done;
}

void TJEXPaneSplitter::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    applyPaneSize();
}

int TJEXPaneSplitter::paneSize() const
{
    return sizes().value(m_paneIndex);
}
