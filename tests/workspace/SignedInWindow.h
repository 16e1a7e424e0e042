#pragma once

#include "DemoClientList.h"
#include "WindowDriver.h"

#include "data/TDM1.h"
#include "workspace/frame/TfrmProject.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QtTest>
#include <memory>

// The main window on the data module, signed in silently as demo (the
// remembered sign-in) and shown; returned once the status bar names the user.
inline std::unique_ptr<TfrmProject> showSignedInAsDemo(TDM1& dm)
{
    rememberSignIn(*dm.Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    auto window = std::make_unique<TfrmProject>(dm);
    window->show();
    [&] { QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo")); }();
    return window;
}

// Drags a splitter's handle by the given distance, as the user's mouse would.
inline void dragHandle(QSplitter* splitter, int distance)
{
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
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
