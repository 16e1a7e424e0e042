/*
 * Lays out a horizontal row of controls over a filled background. A stretch item starts at layout
 * index 0: left controls are inserted before it and right controls are appended after it. The
 * bar's fixed height follows the small-height switch.
 */
#include "GUX/TGUXBarPanel.h"

#include <QHBoxLayout>

TGUXBarPanel::TGUXBarPanel(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setAutoFillBackground(true);
    setColor(m_color);
    // The height applied here uses the default heights. Later changes to MinHeight or NormalHeight
    // take effect only on the next setSmallHeight.
    setFixedHeight(m_normalHeight);
}

void TGUXBarPanel::setSmallHeight(bool small)
{
    m_smallHeight = small;
    smallHeightChanged(small);
    setFixedHeight(small ? m_minHeight : m_normalHeight);
}

void TGUXBarPanel::setColor(TColor color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, GUXColor::toQColor(color));
    setPalette(pal);
}

void TGUXBarPanel::addControl(QWidget* control)
{
    // Inserting at m_stretchIndex keeps the stretch after the left controls; after two calls it
    // sits at index 2.
    m_layout->insertWidget(m_stretchIndex++, control);
}

void TGUXBarPanel::addControlRight(QWidget* control)
{
    m_layout->addWidget(control);
}
