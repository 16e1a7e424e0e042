/*
 * Reports a width of at least the preferred width. It only widens past that when the minimum size
 * hint asks for more, and it keeps the label's own height.
 */
#include "GUX/TGUXStatusPanel.h"

TGUXStatusPanel::TGUXStatusPanel(int preferredWidth, QWidget* parent) : QLabel(parent), m_preferredWidth(preferredWidth)
{
}

QSize TGUXStatusPanel::sizeHint() const
{
    return {qMax(m_preferredWidth, minimumSizeHint().width()), QLabel::sizeHint().height()};
}
