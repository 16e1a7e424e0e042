#include "GUX/TGUXPanel.h"

#include "GUX/TGUXImageList.h"
#include "GUX/TGUXToolbutton.h"

TGUXPanel::TGUXPanel(QWidget* parent)
    : TGUXBarPanel(parent)
{
}

void TGUXPanel::smallHeightChanged(bool small)
{
    // Only plain tool buttons lose their caption; data-aware ones keep it.
    const auto buttons = findChildren<TGUXToolbutton*>(QString(), Qt::FindDirectChildrenOnly);
    for (TGUXToolbutton* button : buttons)
        button->setShowCaption(!small);
}
