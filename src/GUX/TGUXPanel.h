#pragma once

#include "GUX/TGUXBarPanel.h"
#include "GUX/TGUXTagged.h"

#include <QPointer>

#include "GUX/TGUXImageList.h"

// The tool bar panel of the dialogs and the main window. Its small mode also
// hides the captions of its plain tool buttons.
class TGUXPanel : public TGUXBarPanel, public TGUXTagged {
    Q_OBJECT

public:
    explicit TGUXPanel(QWidget* parent = nullptr);

    TGUXImageList* Images() const { return m_images; }
    void setImages(TGUXImageList* images) { m_images = images; }

protected:
    void smallHeightChanged(bool small) override;

private:
    QPointer<TGUXImageList> m_images;
};
