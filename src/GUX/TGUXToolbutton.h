#pragma once

#include "GUX/TGUXGlowButton.h"

// The flat, left-aligned tool bar button with icon and caption; the warning
// look paints it red when hot or pressed.
class TGUXToolbutton : public TGUXGlowButton {
    Q_OBJECT
    Q_PROPERTY(bool AppearanceWarn READ AppearanceWarn WRITE setAppearanceWarn)
    Q_PROPERTY(bool TransparentLayout READ TransparentLayout WRITE setTransparentLayout)

public:
    explicit TGUXToolbutton(QWidget* parent = nullptr);
    explicit TGUXToolbutton(const QString& caption, QWidget* parent = nullptr);

    bool AppearanceWarn() const { return m_appearanceWarn; }
    void setAppearanceWarn(bool warn);
    bool TransparentLayout() const { return m_transparentLayout; }
    void setTransparentLayout(bool on) { m_transparentLayout = on; }
    TGUXPanelBtn Index() const { return m_index; }
    void setIndex(TGUXPanelBtn index) { m_index = index; }

    // The look shared with the data-aware tool button.
    static TGUXGlowAppearance toolAppearance(bool warn);
    static void applyToolLook(TGUXGlowButton& button, bool warn);

protected:
    void paintEvent(QPaintEvent* event) override;
    int frameOrigin() const override { return 0; }

private:
    bool m_appearanceWarn = false;
    bool m_seeThroughDisabled = false;  // disabled and pressed faces taken over for the dark style
    bool m_facesApplied = false;        // the faces above were fitted to a style at least once
    bool m_transparentLayout = false;
    TGUXPanelBtn m_index = pbFirst;
};
