/*
 * Wraps QComboBox with helpers that find items by an integer stored as each item's data, a flag
 * raised only by user changes, and a base colour that gives way to the focus colour while the box
 * has focus. setColor records the colour that focus loss brings back.
 */
#include "GUX/TGUXComboBox.h"

#include <QLineEdit>

TGUXComboBox::TGUXComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Only the user's choices mark the box changed, not code setting an index.
    connect(this, &QComboBox::activated, this, [this] { m_modified = true; });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // The line edit's modified flag is set by typing and stays clear for text set by code, so
        // only typed edits count.
        if (lineEdit() && lineEdit()->isModified())
            m_modified = true;
    });
}

void TGUXComboBox::setColor(TColor color)
{
    m_color = color;
    m_normalColor = color;
    applyColor(color);
}

void TGUXComboBox::applyColor(TColor color)
{
    // Focus changes come through here without touching m_normalColor, so the resting colour
    // survives the swap.
    m_color = color;
    QPalette pal = palette();
    const QColor c = GUXColor::toQColor(color);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    setPalette(pal);
}

void TGUXComboBox::focusInEvent(QFocusEvent* event)
{
    if (m_focusColor != clNone)
        applyColor(m_focusColor);
    QComboBox::focusInEvent(event);
}

void TGUXComboBox::focusOutEvent(QFocusEvent* event)
{
    if (m_focusColor != clNone && m_normalColor != clNone)
        applyColor(m_normalColor);
    QComboBox::focusOutEvent(event);
}

void TGUXComboBox::AddItemValue(const QString& Item, int Value) { addItem(Item, Value); }

int TGUXComboBox::GetItemValue(int Index) const
{
    // The text overload reaches this check with -1 when findText finds nothing.
    if (Index < 0 || Index >= count())
        return 0;
    return itemData(Index).toInt();
}

int TGUXComboBox::GetItemValue(const QString& Item) const { return GetItemValue(findText(Item, Qt::MatchExactly)); }

QString TGUXComboBox::GetItem(int Index) const
{
    if (Index < 0 || Index >= count())
        return {};
    return itemText(Index);
}

QString TGUXComboBox::GetItemByValue(int AObject) const
{
    // An item added without a value counts as 0.
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() == AObject)
            return itemText(i);
    }
    return {};
}

void TGUXComboBox::SetIndex(int Value)
{
    // The first item whose value matches is selected; with no match the selection is cleared to
    // index -1. Items added without a value match 0.
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() == Value) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

void TGUXComboBox::SetIndex(const QString& Value) { setCurrentIndex(findText(Value, Qt::MatchExactly)); }
