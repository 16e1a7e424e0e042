#include "GUX/TGUXScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// A common window manager's title bar and border, until the window system tells its own.
const QMargins UsualFrame(4, 30, 4, 4);

bool leftToWindowSystem(const QWidget& window)
{
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

QSize leastSize(const QWidget& window)
{
    return window.minimumSize().expandedTo(window.minimumSizeHint());
}

// Where a window nobody placed yet will show: beside its parent, else on the screen Qt gives it.
QScreen* screenOfUnplaced(const QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    QScreen* screen = parent ? parent->window()->screen() : window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

TGUXScreenFit::TGUXScreenFit(QWidget& window) : QObject(&window)
{
    setObjectName(QStringLiteral("ScreenFit"));
    window.installEventFilter(this);
}

QRect TGUXScreenFit::fitted(const QRect& geometry, const QSize& least, const QMargins& frame, const QRect& area)
{
    const QRect room = area.marginsRemoved(frame);
    const QSize size = geometry.size().boundedTo(room.size()).expandedTo(least);
    // Too large even so: its top left corner stays on the screen, with the title bar and the menu.
    const int x = qMax(room.left(), qMin(geometry.x(), room.right() + 1 - size.width()));
    const int y = qMax(room.top(), qMin(geometry.y(), room.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

bool TGUXScreenFit::fits(const QSize& least, const QMargins& frame, const QRect& area)
{
    const QSize room = area.marginsRemoved(frame).size();
    return least.width() <= room.width() && least.height() <= room.height();
}

QScreen* TGUXScreenFit::screenOf(const QRect& geometry)
{
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestShare = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(geometry);
        const qint64 share = qint64(shared.width()) * shared.height();
        if (share > bestShare) {
            best = screen;
            bestShare = share;
        }
    }
    return best;
}

QMargins TGUXScreenFit::frameMargins(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    // A shown window without frame has none (a screen without window manager).
    const QWindow* handle = window.windowHandle();
    if (handle && (handle->isExposed() || !handle->frameMargins().isNull()))
        return handle->frameMargins();
    if (const QWidget* parent = window.parentWidget(); parent && parent->window()->isVisible())
        return frameMargins(*parent->window());
    return UsualFrame;
}

void TGUXScreenFit::apply(QWidget& window, const QRect& geometry, const QScreen& screen, bool move)
{
    const QRect area = screen.availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize least = leastSize(window);
    const QRect target = fitted(geometry, least, frame, area);
    if (move)
        window.setGeometry(target);
    else
        window.resize(target.size());
    if (!fits(least, frame, area))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void TGUXScreenFit::place(QWidget& window, const QRect& geometry)
{
    if (!leftToWindowSystem(window))
        apply(window, geometry, *screenOf(geometry), true);
}

void TGUXScreenFit::placeCentered(QWidget& window)
{
    if (leftToWindowSystem(window))
        return;
    const QScreen& screen = *screenOfUnplaced(window);
    const QRect room = screen.availableGeometry().marginsRemoved(frameMargins(window));
    apply(window, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size().boundedTo(room.size()), room),
          screen, true);
}

void TGUXScreenFit::fitToScreen(QWidget& window)
{
    if (leftToWindowSystem(window))
        return;
    // A dialog drops this mark once its parent placed it: shown again, it is placed anew.
    const bool placed = window.testAttribute(Qt::WA_Moved);
    apply(window, window.geometry(), placed ? *screenOf(window.geometry()) : *screenOfUnplaced(window), placed);
}

void TGUXScreenFit::fitWhenShown(QWidget& window)
{
    if (!window.findChild<TGUXScreenFit*>(QStringLiteral("ScreenFit"), Qt::FindDirectChildrenOnly))
        new TGUXScreenFit(window);
}

// Before the window's own show handling: a dialog then places itself with its fitted size.
bool TGUXScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent())
        fitToScreen(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}
