#pragma once

#include "GUX/TGUXGlowButton.h"

// The house push button. The navigation look turns it into a white-on-grey
// check button for page switches (see TGUXBase::ResetNaviButtons).
class TGUXButton : public TGUXGlowButton {
    Q_OBJECT
    Q_PROPERTY(bool NavigationButton READ NavigationButton WRITE setNavigationButton)

public:
    explicit TGUXButton(QWidget* parent = nullptr);
    explicit TGUXButton(const QString& caption, QWidget* parent = nullptr);

    bool NavigationButton() const { return m_navigationButton; }
    void setNavigationButton(bool on);

    static TGUXGlowAppearance normalAppearance();
    // The plain button on a dark style: a dark face, the highlight when hot or down.
    static TGUXGlowAppearance darkAppearance();
    static TGUXGlowAppearance navigationAppearance();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setButtonAppearance();
    void followStyle();
    void paintFocusFrame();

    bool m_navigationButton = false;
    bool m_darkLook = false;                // painted last under a dark style
    TGUXGlowAppearance m_wornDarkLook;      // the dark look it took then
};
