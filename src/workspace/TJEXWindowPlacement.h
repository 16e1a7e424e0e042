#pragma once

#include <QString>

class QWidget;

// A window's size and position kept in the program settings under a key
// ("<key>/Geometry"), in place of the form-size component of the Windows build.
// What is restored always fits a screen of today (another monitor, a smaller resolution).
namespace TJEXWindowPlacement {

// Restores the stored geometry, brought onto the screen it lies on most (the
// main screen when its monitor is gone). Without one the window keeps its
// size, made to fit its screen, and false is returned.
bool Restore(QWidget& window, const QString& key);
// Stores the window's normal (not maximised) geometry.
void Save(const QWidget& window, const QString& key);
// The same with the maximised state ("<key>/Maximized"); without a stored
// geometry (the first start) the window is centred on its screen.
void RestoreWithState(QWidget& window, const QString& key);
void SaveWithState(const QWidget& window, const QString& key);

}  // namespace TJEXWindowPlacement
