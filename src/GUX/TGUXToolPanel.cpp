/*
 * Holds the image list through a QPointer, so Images() returns null once the list is destroyed.
 */
#include "GUX/TGUXToolPanel.h"

#include "GUX/TGUXImageList.h"

TGUXToolPanel::TGUXToolPanel(QWidget* parent)
    : TGUXBarPanel(parent)
{
}

void TGUXToolPanel::setImages(TGUXImageList* images)
{
    if (m_images != images)
        m_images = images;
}
