#pragma once

#include "DemoClientList.h"

#include "data/TDM1.h"
#include "workspace/TfrmProject.h"

#include <QLabel>
#include <QtTest>
#include <memory>

// The main window on the data module, signed in silently as demo (the
// remembered sign-in) and shown; returned once the status bar names the user.
inline std::unique_ptr<TfrmProject> showSignedInAsDemo(TDM1& dm)
{
    rememberSignIn(*dm.Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    auto window = std::make_unique<TfrmProject>(dm);
    window->show();
    [&] { QTRY_COMPARE(window->StatusPanel[0]->text(), QStringLiteral("Dora Demo")); }();
    return window;
}
