#pragma once

#include "GUX/TGUXBarPanel.h"
#include "GUX/TGUXTagged.h"

#include <QPointer>

#include "GUX/TGUXImageList.h"

// The plain bottom button bar of small dialogs, with an image list for its buttons.
class TGUXToolPanel : public TGUXBarPanel, public TGUXTagged {
    Q_OBJECT

public:
    explicit TGUXToolPanel(QWidget* parent = nullptr);

    TGUXImageList* Images() const { return m_images; }
    void setImages(TGUXImageList* images);

private:
    QPointer<TGUXImageList> m_images;
};
