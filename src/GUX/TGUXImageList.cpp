/*
 * Keeps icons in the order they were added and returns them by index, giving an empty icon or
 * pixmap for any index outside the list.
 */
#include "GUX/TGUXImageList.h"

TGUXImageList::TGUXImageList(QSize imageSize, QObject* parent)
    : QObject(parent)
    , m_imageSize(imageSize)
{
}

int TGUXImageList::add(const QIcon& icon)
{
    m_icons.append(icon);
    // The new icon's index: the first add returns 0.
    return count() - 1;
}

QIcon TGUXImageList::icon(int index) const { return isValidIndex(index) ? m_icons.at(index) : QIcon(); }

QPixmap TGUXImageList::pixmap(int index) const { return pixmap(index, m_imageSize); }

QPixmap TGUXImageList::pixmap(int index, QSize size) const
{
    return isValidIndex(index) ? m_icons.at(index).pixmap(size) : QPixmap();
}
