#include "GUX/TGUXPageControl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>

TGUXPageControl::TGUXPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    applyBorder();
    // A page that needs more or less room reports it to the window through
    // the page control; a page changed while hidden is counted once shown.
    if (auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
}

bool TGUXPageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && m_hideAllTabs)
        updateGeometry();
    return QTabWidget::eventFilter(watched, event);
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
    // Without tabs the control is no tab stop: its hidden tab bar would take the focus and keep it.
    tabBar()->setFocusPolicy(hide ? Qt::NoFocus : Qt::TabFocus);
    setFocusPolicy(hide ? Qt::NoFocus : Qt::TabFocus);
    if (active) {
        setCurrentWidget(active);
        if (hide)
            active->setFocusPolicy(Qt::NoFocus);
    }
    applyBorder();
}

// Without tabs the program switches the pages: Ctrl+Tab goes on to the controls
// around the page control and switches nothing.
void TGUXPageControl::keyPressEvent(QKeyEvent* event)
{
    if (m_hideAllTabs) {
        event->ignore();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

QSize TGUXPageControl::minimumSizeHint() const
{
    if (!m_hideAllTabs)
        return QTabWidget::minimumSizeHint();
    // The page shown: a hidden page's layout counts parts it would hide when
    // shown, so asking every page would make the window larger than any page needs.
    const QWidget* page = currentWidget();
    return page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize();
}

QSize TGUXPageControl::sizeHint() const
{
    if (!m_hideAllTabs)
        return QTabWidget::sizeHint();
    QSize size;
    for (int i = 0; i < count(); ++i)
        size = size.expandedTo(widget(i)->sizeHint());
    return size.expandedTo(minimumSizeHint());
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
