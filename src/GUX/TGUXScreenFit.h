#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Keeps a window, its frame and title bar included, on the available area of a
// screen (the desktop's panels left out), whatever size it was designed at: the
// one way for the main window, the stored window placements and the dialogs.
class TGUXScreenFit : public QObject {
    Q_OBJECT

public:
    // The window geometry (without frame) whose frame lies within the area: moved
    // onto it and made smaller where needed, never below `least`.
    static QRect fitted(const QRect& geometry, const QSize& least, const QMargins& frame, const QRect& area);
    // Whether a window of the least size fits the area with its frame.
    static bool fits(const QSize& least, const QMargins& frame, const QRect& area);
    // The screen a geometry lies on most; the primary screen when it lies on none (a monitor that is gone).
    static QScreen* screenOf(const QRect& geometry);
    // What the window system puts around the window: its own numbers once the window
    // is shown, before that those of the window's parent or of a common title bar.
    static QMargins frameMargins(const QWidget& window);

    // The window at the geometry, brought onto the screen it lies on most.
    static void place(QWidget& window, const QRect& geometry);
    // The window with its size (made to fit) in the middle of its screen.
    static void placeCentered(QWidget& window);
    // The window where it is, or only its size before anybody placed it (the
    // window system or the dialog's parent does that). Where even the window's
    // least size does not fit, it is maximized. A maximized window is left to the window system.
    static void fitToScreen(QWidget& window);
    // The window is fitted each time it is shown.
    static void fitWhenShown(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TGUXScreenFit(QWidget& window);
    static void apply(QWidget& window, const QRect& geometry, const QScreen& screen, bool move);
};
