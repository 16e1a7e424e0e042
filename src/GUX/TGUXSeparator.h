#pragma once

#include "GUX/TGUXTagged.h"

#include <QFrame>

// The one-pixel vertical line between tool buttons.
class TGUXSeparator : public QFrame, public TGUXTagged {
    Q_OBJECT

public:
    explicit TGUXSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
