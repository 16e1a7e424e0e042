#pragma once

#include "GUX/TGUXBarPanel.h"

// A button bar like TGUXPanel without tag object; its small mode changes the height only.
class TJEXPanel : public TGUXBarPanel {
    Q_OBJECT

public:
    explicit TJEXPanel(QWidget* parent = nullptr);
};
