#pragma once

#include "GUX/TGUXTagged.h"

#include <QTabWidget>

// The page control whose tabs are usually hidden: the program switches pages
// itself through ActivePage.
class TGUXPageControl : public QTabWidget, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(bool HideAllTabs READ HideAllTabs WRITE setHideAllTabs)
    Q_PROPERTY(int ClientBorderWidth READ ClientBorderWidth WRITE setClientBorderWidth)

public:
    explicit TGUXPageControl(QWidget* parent = nullptr);

    bool HideAllTabs() const { return m_hideAllTabs; }
    void setHideAllTabs(bool hide);
    int ClientBorderWidth() const { return m_clientBorderWidth; }
    void setClientBorderWidth(int width);

    QWidget* ActivePage() const { return currentWidget(); }
    void setActivePage(QWidget* page) { setCurrentWidget(page); }
    // Hides or shows one page's tab; hidden tabs stay hidden when HideAllTabs goes off.
    void setTabVisibleFor(QWidget* page, bool visible);
    // Without tabs only the pages count: a hidden tab bar takes no room.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyBorder();

    bool m_hideAllTabs = false;
    int m_clientBorderWidth = 4;
    QList<QWidget*> m_hiddenTabs;
};
