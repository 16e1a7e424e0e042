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
    static TGUXGlowAppearance navigationAppearance();

private:
    void setButtonAppearance();

    bool m_navigationButton = false;
};
