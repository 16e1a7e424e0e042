#pragma once

#include "GUX/TGUXTagged.h"

#include <QIcon>
#include <QToolBox>

class QListWidget;
class QListWidgetItem;

// An inspector-style side bar: panels of items, each item carrying a tag.
// An item is chosen by a click or by the arrow keys in its panel's list; a
// panel caption's Alt letter ("&Ausgabe") takes the keyboard into its list.
class TGUXNavBar : public QToolBox, public TGUXTagged {
    Q_OBJECT

public:
    explicit TGUXNavBar(QWidget* parent = nullptr);

    using QToolBox::addItem;
    int addPanel(const QString& caption);
    void addItem(int panel, const QString& caption, int tag, const QIcon& icon = {});
    int panelCount() const { return count(); }
    int itemCount(int panel) const;
    int itemTag(int panel, int item) const;

    // The panel holding the first item with that tag, -1 when none has it.
    int GetPanelIndexByItemTag(int ATag);
    int lastItemIndex() const { return m_itemIndex; }
    int lastPanelIndex() const { return m_panelIndex; }
    // Shows the item with the tag as the chosen one (no ItemClick); the other
    // panels' items are released.
    void SelectItemByTag(int ATag);
    // The tag of the item shown as chosen; 0 when none is.
    int SelectedTag() const;

signals:
    void ItemClick(int panel, int item, int tag);

private:
    QListWidget* panelList(int panel) const;
    void chosen(QListWidget* list, QListWidgetItem* item);

    int m_itemIndex = -1;
    int m_panelIndex = -1;
    QListWidgetItem* m_chosenByPress = nullptr;  // made current by the press of the click under way
};
