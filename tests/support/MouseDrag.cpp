/*
 * Sends a left-button drag to a widget as four mouse events, each delivered synchronously with
 * QApplication::sendEvent and given a global position mapped from the widget, so the widget has
 * handled the whole drag before mouseDrag returns.
 */
#include "MouseDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

void send(QWidget& widget, QEvent::Type type, const QPoint& point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

void mouseDrag(QWidget& widget, const QPoint& from, const QPoint& to)
{
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // While moving, the changing button is NoButton and the held buttons are LeftButton. The
    // middle point for (0,0) to (10,20) is (5,10).
    send(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
