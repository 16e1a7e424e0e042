#include "GUX/TGUXTabOrder.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

void collectWidget(QWidget* widget, QList<QWidget*>& stops);

// A control the Tab key stops at; its inner parts (a date editor's line,
// a list's viewport) keep their own order.
bool isTabStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Grid cells row by row, a row from left to right.
QList<QLayoutItem*> itemsInOrder(QLayout* layout)
{
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i)
        items.append(layout->itemAt(i));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        const auto cellOf = [grid](QLayoutItem* item) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
            return std::pair(row, column);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&cellOf](QLayoutItem* a, QLayoutItem* b) { return cellOf(a) < cellOf(b); });
    }
    return items;
}

void collectLayout(QLayout* layout, QList<QWidget*>& stops, QList<QWidget*>& placed)
{
    for (QLayoutItem* item : itemsInOrder(layout)) {
        if (QWidget* widget = item->widget()) {
            placed.append(widget);
            collectWidget(widget, stops);
        } else if (QLayout* inner = item->layout()) {
            collectLayout(inner, stops, placed);
        }
    }
}

// The widgets inside a container as they are shown.
void collectChildren(QWidget* container, QList<QWidget*>& stops)
{
    QList<QWidget*> placed;
    if (auto* splitter = qobject_cast<QSplitter*>(container)) {
        for (int i = 0; i < splitter->count(); ++i) {
            placed.append(splitter->widget(i));
            collectWidget(splitter->widget(i), stops);
        }
    } else if (auto* scroll = qobject_cast<QScrollArea*>(container)) {
        if (scroll->widget())  // its other parts are the frame's, not the form's
            collectWidget(scroll->widget(), stops);
        return;
    } else if (container->layout()) {
        collectLayout(container->layout(), stops, placed);
    }
    // Widgets placed by hand (no layout holds them) follow in the order they were made.
    for (QWidget* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !placed.contains(child))
            collectWidget(child, stops);
}

void collectWidget(QWidget* widget, QList<QWidget*>& stops)
{
    if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
        if (isTabStop(pages->tabBar()))
            stops.append(pages->tabBar());
        for (int i = 0; i < pages->count(); ++i)
            collectWidget(pages->widget(i), stops);
        return;
    }
    if (isTabStop(widget)) {
        stops.append(widget);
        // A scroll area that takes the focus to scroll comes before what it holds.
        if (!qobject_cast<QScrollArea*>(widget))
            return;
    }
    collectChildren(widget, stops);
}

}  // namespace

void TGUXTabOrder::followLayout(QWidget* form)
{
    if (!form)
        return;
    QList<QWidget*> stops;
    collectChildren(form, stops);
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}
