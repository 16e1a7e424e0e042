#include "GUX/TGUXPageControl.h"

#include <QTabBar>

TGUXPageControl::TGUXPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    applyBorder();
}

void TGUXPageControl::setTabVisibleFor(QWidget* page, bool visible)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    if (visible)
        m_hiddenTabs.removeAll(page);
    else if (!m_hiddenTabs.contains(page))
        m_hiddenTabs.append(page);
    setTabVisible(index, visible && !m_hideAllTabs);
}

void TGUXPageControl::setHideAllTabs(bool hide)
{
    m_hideAllTabs = hide;
    QWidget* active = currentWidget();
    for (int i = 0; i < count(); ++i)
        setTabVisible(i, !m_hiddenTabs.contains(widget(i)) && !hide);
    tabBar()->setVisible(!hide);
    if (active) {
        setCurrentWidget(active);
        if (hide)
            active->setFocusPolicy(Qt::NoFocus);
    }
    applyBorder();
}

void TGUXPageControl::setClientBorderWidth(int width)
{
    if (m_clientBorderWidth == width)
        return;
    m_clientBorderWidth = width;
    applyBorder();
}

void TGUXPageControl::applyBorder()
{
    // Without tabs the pages get the chosen border instead of the frame.
    setDocumentMode(m_hideAllTabs);
    setStyleSheet(m_hideAllTabs ? QStringLiteral("QTabWidget::pane { border: 0px; margin: 0px; }") : QString());
    const int border = m_hideAllTabs ? m_clientBorderWidth : 0;
    for (int i = 0; i < count(); ++i)
        widget(i)->setContentsMargins(border, border, border, border);
}
