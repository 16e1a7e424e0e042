#pragma once

#include "GUX/GUXGlobal.h"
#include "GUX/TGUXGlowAppearance.h"
#include "GUX/TGUXTagged.h"

#include <QAbstractButton>

class QMenu;

// What a glow button shows at the moment; chooses its colour group.
enum TGUXButtonState { bsNormal, bsHot, bsDown, bsChecked, bsDisabled };
// Whether a click leaves the button down.
enum TGUXButtonStyle { tasButton, tasCheck };
enum TGUXGlyphLayout { blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom };
enum TGUXButtonBorderStyle { bsNone, bsSingle };

// Colours used to paint one state.
struct TGUXStateColors {
    TColor from = clNone;
    TColor to = clNone;
    TColor mirrorFrom = clNone;
    TColor mirrorTo = clNone;
    TColor border = clNone;
    TColor text = clNone;
};

// The flat glow button the library's buttons build on: gradient fills per
// state, a check style with button groups (GroupIndex, AllowAllUp), border
// lines and an optional drop-down menu.
class TGUXGlowButton : public QAbstractButton, public TGUXTagged {
    Q_OBJECT
    Q_PROPERTY(bool Down READ Down WRITE setDown)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(bool Rounded READ Rounded WRITE setRounded)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE setShowCaption)
    Q_PROPERTY(int BorderLinesWidth READ BorderLinesWidth WRITE setBorderLinesWidth)

public:
    explicit TGUXGlowButton(QWidget* parent = nullptr);

    TGUXGlowAppearance& Appearance() { return m_appearance; }
    const TGUXGlowAppearance& Appearance() const { return m_appearance; }
    void setAppearance(const TGUXGlowAppearance& appearance);

    bool Down() const { return m_down; }
    void setDown(bool down);
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index) { m_groupIndex = index; }
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool allow) { m_allowAllUp = allow; }
    TGUXButtonStyle Style() const { return m_style; }
    void setStyle(TGUXButtonStyle style) { m_style = style; }
    TGUXGlyphLayout Layout() const { return m_layout; }
    void setLayout(TGUXGlyphLayout layout);
    bool Rounded() const { return m_rounded; }
    void setRounded(bool rounded);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    TGUXButtonBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TGUXButtonBorderStyle style);
    bool ShowCaption() const { return m_showCaption; }
    void setShowCaption(bool show);
    bool AntiAlias() const { return m_antiAlias; }
    void setAntiAlias(bool on) { m_antiAlias = on; }
    // The text colour of the normal state (the platform's font colour).
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    Qt::Alignment CaptionAlignment() const { return m_captionAlignment; }
    void setCaptionAlignment(Qt::Alignment alignment);
    // The button's own hint, and the reason it is greyed: while a reason is
    // set the hint says it, and the own hint comes back once it is cleared.
    void setHint(const QString& hint);
    void setBlockedReason(const QString& reason);

    TGUXBorderLine BorderLines() const { return m_borderLines; }
    void setBorderLines(TGUXBorderLine lines) { m_borderLines = lines; }
    TColor BorderLinesColor() const { return m_borderLinesColor; }
    void setBorderLinesColor(TColor color) { m_borderLinesColor = color; }
    int BorderLinesWidth() const { return m_borderLinesWidth; }
    void setBorderLinesWidth(int width) { m_borderLinesWidth = width; }

    QMenu* DropDownMenu() const { return m_dropDownMenu; }
    void setDropDownMenu(QMenu* menu) { m_dropDownMenu = menu; }
    bool DroppedDown() const { return m_droppedDown; }

    TGUXButtonState State() const;
    TGUXStateColors stateColors(TGUXButtonState state) const;
    bool isHot() const { return m_hot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void DropDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override;
    void checkStateSet() override;
    void changeEvent(QEvent* event) override;

    // Origin of the frame line (1 for push buttons, 0 for tool buttons).
    virtual int frameOrigin() const { return 1; }
    void paintBorderLines(QPainter& painter);

private:
    void paintBackground(QPainter& painter, const TGUXStateColors& colors) const;
    void paintContent(QPainter& painter, const TGUXStateColors& colors) const;
    void releaseGroupSiblings();
    void showDropDownMenu();

    TGUXGlowAppearance m_appearance;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    TGUXButtonStyle m_style = tasButton;
    TGUXGlyphLayout m_layout = blGlyphLeft;
    bool m_rounded = true;
    bool m_transparent = false;
    TGUXButtonBorderStyle m_borderStyle = bsSingle;
    bool m_showCaption = true;
    bool m_antiAlias = true;
    bool m_hot = false;
    bool m_droppedDown = false;
    TColor m_fontColor = clBlack;
    Qt::Alignment m_captionAlignment = Qt::AlignCenter;
    QString m_ownHint;
    QString m_blockedReason;
    TGUXBorderLine m_borderLines = blNone;
    TColor m_borderLinesColor = clSilver;
    int m_borderLinesWidth = 1;
    QMenu* m_dropDownMenu = nullptr;
};
