/*
 * Walks a form's layouts and links caption labels to the input widget beside them with
 * QLabel::setBuddy, so the label's mnemonic moves focus to that field. A label qualifies only if
 * it has visible text and no buddy yet. Grid, box and form layouts each define "beside" in their
 * own way, and nested layouts are visited recursively.
 */
#include "GUX/TGUXLabelBuddies.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

namespace {
QLabel* captionLabel(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    if (!label || label->buddy() || label->text().trimmed().isEmpty())
        return nullptr;
    return label;
}

QWidget* inputOf(QLayoutItem* item)
{
    QWidget* widget = item ? item->widget() : nullptr;
    return widget && TGUXLabelBuddies::isInputField(widget) ? widget : nullptr;
}

void attachInGrid(QGridLayout* grid)
{
    for (int i = 0; i < grid->count(); ++i) {
        QLabel* label = captionLabel(grid->itemAt(i));
        if (!label)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // Looks at the cell just right of the label's span: a label at row 2, column 0 with span 1
        // checks (2,1).
        if (QWidget* field = inputOf(grid->itemAtPosition(row, column + columnSpan)))
            label->setBuddy(field);
    }
}

void attachInBox(QBoxLayout* box)
{
    // Stops one item early so that a following item always exists; in a vertical box that item is
    // the one below.
    for (int i = 0; i + 1 < box->count(); ++i) {
        QLabel* label = captionLabel(box->itemAt(i));
        if (!label)
            continue;
        if (QWidget* field = inputOf(box->itemAt(i + 1)))
            label->setBuddy(field);
    }
}

void attachInForm(QFormLayout* form)
{
    for (int row = 0; row < form->rowCount(); ++row) {
        QLabel* label = captionLabel(form->itemAt(row, QFormLayout::LabelRole));
        if (!label)
            continue;
        if (QWidget* field = inputOf(form->itemAt(row, QFormLayout::FieldRole)))
            label->setBuddy(field);
    }
}

void attachInLayout(QLayout* layout)
{
    if (!layout)
        return;
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        attachInGrid(grid);
    else if (auto* box = qobject_cast<QBoxLayout*>(layout))
        attachInBox(box);
    else if (auto* form = qobject_cast<QFormLayout*>(layout))
        attachInForm(form);
    for (int i = 0; i < layout->count(); ++i)
        attachInLayout(layout->itemAt(i)->layout());
}
} // namespace

bool TGUXLabelBuddies::isInputField(const QWidget* widget)
{
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget))
        return false;
    // Widgets with NoFocus are excluded, since focus could not move to them.
    return widget->focusPolicy() != Qt::NoFocus;
}

void TGUXLabelBuddies::attach(QWidget* form)
{
    if (!form)
        return;
    attachInLayout(form->layout());
    // findChildren searches recursively, so layouts already reached through nesting are walked
    // again, but labels that already have a buddy are then skipped.
    for (QWidget* child : form->findChildren<QWidget*>())
        attachInLayout(child->layout());
}
