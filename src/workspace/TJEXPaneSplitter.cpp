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
        m_paneSize = paneSize();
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

void TJEXPaneSplitter::applyPaneSize()
{
    if (m_paneSize < 0 || !isVisible())
        return;
    const int total = orientation() == Qt::Horizontal ? contentsRect().width() - handleWidth()
                                                      : contentsRect().height() - handleWidth();
    QList<int> parts{0, 0};
    parts[m_paneIndex] = m_paneSize;
    parts[1 - m_paneIndex] = qMax(total - m_paneSize, 1);
    setSizes(parts);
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
