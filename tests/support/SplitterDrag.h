/*
 * Simulates a drag of a splitter's first real handle: press at the handle's centre, one move,
 * release, all sent synchronously to the handle with global positions mapped from it.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>

// Drags a splitter's handle by the given distance, as the user's mouse would.
inline void dragHandle(QSplitter* splitter, int distance)
{
    // Handle 0 is never shown in a QSplitter, so the splitter needs at least two widgets.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    // A positive distance moves right on a horizontal splitter and down on a vertical one.
    const QPoint end = splitter->orientation() == Qt::Horizontal ? start + QPoint(distance, 0)
                                                                 : start + QPoint(0, distance);
    QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}
