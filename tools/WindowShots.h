#pragma once

#include <QSize>

class StyleShot;

// Pictures of the windows that need a signed-in user, filled with the demo
// database: the main window's pages and the dialogs it opens. Signs in as
// demo with the client list beside the program (DEMO_SHOTS in scripts/demo.sh
// writes it). False when the sign-in failed.
// The main window gets the size given (its default size 1280x800 unless told).
bool shootSignedInWindows(const StyleShot& shot, QSize windowSize = QSize(1280, 800));
