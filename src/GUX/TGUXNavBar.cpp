/*
 * Builds each panel as a frameless list in the tool box and keeps every item's tag in its
 * Qt::UserRole data. Both list signals funnel through chosen, which emits ItemClick with panel,
 * row and tag; m_chosenByPress ties a click's two signals together so the click reports once.
 * Lookups by tag scan panels and rows in order and take the first match.
 */
#include "GUX/TGUXNavBar.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QSignalBlocker>

TGUXNavBar::TGUXNavBar(QWidget* parent)
    : QToolBox(parent)
{
}

int TGUXNavBar::addPanel(const QString& caption)
{
    auto* list = new QListWidget(this);
    list->setFrameShape(QFrame::NoFrame);
    const int panel = QToolBox::addItem(list, caption);
    // The arrow keys choose as a click does; a click's press already made its item current,
    // so its release chooses only an item that was current before.
    connect(list, &QListWidget::currentItemChanged, this, [this, list](QListWidgetItem* now) {
        // Remembers the item this change made current, so the itemClicked that follows from the
        // same click stays silent for it.
        m_chosenByPress = now;
        if (now)
            chosen(list, now);
    });
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
        // Clicking the item that was already current fires no currentItemChanged, so only
        // itemClicked reports it.
        const bool justChosen = item == m_chosenByPress;
        m_chosenByPress = nullptr;
        if (!justChosen)
            chosen(list, item);
    });
    // The caption's button is the newest of the box's buttons; its Alt letter leads into the list.
    const QList<QAbstractButton*> captions = findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (!captions.isEmpty())
        connect(captions.last(), &QAbstractButton::clicked, list, [list] { list->setFocus(Qt::ShortcutFocusReason); });
    return panel;
}

void TGUXNavBar::chosen(QListWidget* list, QListWidgetItem* item)
{
    // indexOf gives the panel of the list; the tag is 0 for an item whose UserRole holds no
    // integer.
    emit ItemClick(indexOf(list), list->row(item), item->data(Qt::UserRole).toInt());
}

void TGUXNavBar::addItem(int panel, const QString& caption, int tag, const QIcon& icon)
{
    QListWidget* list = panelList(panel);
    if (!list)
        return;
    auto* item = new QListWidgetItem(icon, caption, list);
    item->setData(Qt::UserRole, tag);
}

QListWidget* TGUXNavBar::panelList(int panel) const { return qobject_cast<QListWidget*>(widget(panel)); }

int TGUXNavBar::itemCount(int panel) const
{
    QListWidget* list = panelList(panel);
    return list ? list->count() : 0;
}

int TGUXNavBar::itemTag(int panel, int item) const
{
    QListWidget* list = panelList(panel);
    // An out-of-range panel or row gives 0, the same as an item tagged 0.
    return (list && item >= 0 && item < list->count()) ? list->item(item)->data(Qt::UserRole).toInt() : 0;
}

int TGUXNavBar::GetPanelIndexByItemTag(int ATag)
{
    // The remembered indexes are reset first, so after a miss lastItemIndex and lastPanelIndex
    // read -1.
    m_itemIndex = -1;
    m_panelIndex = -1;
    for (int panel = 0; panel < count(); ++panel) {
        for (int item = 0; item < itemCount(panel); ++item) {
            if (itemTag(panel, item) == ATag) {
                m_panelIndex = panel;
                m_itemIndex = item;
                return panel;
            }
        }
    }
    return -1;
}

void TGUXNavBar::SelectItemByTag(int ATag)
{
    m_chosenByPress = nullptr;
    for (int panel = 0; panel < count(); ++panel) {
        QListWidget* list = panelList(panel);
        if (!list)
            continue;
        // Blocking the list's signals keeps currentItemChanged, and with it ItemClick, from firing
        // while the selection is rebuilt.
        const QSignalBlocker quiet(list);
        list->setCurrentItem(nullptr);
        list->clearSelection();
        for (int item = 0; item < list->count(); ++item) {
            if (list->item(item)->data(Qt::UserRole).toInt() == ATag) {
                list->setCurrentRow(item);
                list->item(item)->setSelected(true);
                ATag = -1;  // only the first such item
                break;
            }
        }
    }
}

int TGUXNavBar::SelectedTag() const
{
    for (int panel = 0; panel < count(); ++panel) {
        const QListWidget* list = panelList(panel);
        // A current item counts only while selected, so a list whose selection was cleared does
        // not report it.
        if (list && list->currentItem() && list->currentItem()->isSelected())
            return list->currentItem()->data(Qt::UserRole).toInt();
    }
    return 0;
}
