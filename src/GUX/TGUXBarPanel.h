#pragma once

#include "GUX/GUXColor.h"

#include <QFrame>

class QHBoxLayout;

// The light-grey bar that holds tool buttons side by side from the left. Its
// small mode switches between two heights.
class TGUXBarPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int MinHeight READ MinHeight WRITE setMinHeight)
    Q_PROPERTY(int NormalHeight READ NormalHeight WRITE setNormalHeight)
    Q_PROPERTY(bool SmallHeight READ SmallHeight WRITE setSmallHeight)

public:
    explicit TGUXBarPanel(QWidget* parent = nullptr);

    int MinHeight() const { return m_minHeight; }
    void setMinHeight(int height) { m_minHeight = height; }
    int NormalHeight() const { return m_normalHeight; }
    void setNormalHeight(int height) { m_normalHeight = height; }
    bool SmallHeight() const { return m_smallHeight; }
    void setSmallHeight(bool small);

    TColor Color() const { return m_color; }
    void setColor(TColor color);
    // Appends a control after the ones already on the bar.
    void addControl(QWidget* control);
    // Keeps a control at the right end of the bar.
    void addControlRight(QWidget* control);

protected:
    // Runs between storing SmallHeight and applying the height.
    virtual void smallHeightChanged(bool) {}

private:
    QHBoxLayout* m_layout;
    int m_stretchIndex = 0;
    int m_minHeight = 25;
    int m_normalHeight = 28;
    bool m_smallHeight = false;
    TColor m_color = 0xE6E6E6;
};
