#pragma once

#include "SplitterDrag.h"

#include "DemoClientList.h"
#include "WindowDriver.h"

#include "data/TDM1.h"
#include "ui/TJEXUiContext.h"
#include "workspace/frame/TfrmProject.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QtTest>
#include <memory>

// The main window on the data module and the window services, signed in silently as demo (the
// remembered sign-in) and shown; returned once the status bar names the user.
inline std::unique_ptr<TfrmProject> showSignedInAsDemo(TDM1& dm, TJEXUiContext& ui)
{
    rememberSignIn(*dm.Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    auto window = std::make_unique<TfrmProject>(dm, ui);
    window->show();
    [&] { QTRY_COMPARE(win::statusText(window.get(), 0), QStringLiteral("Dora Demo")); }();
    return window;
}

