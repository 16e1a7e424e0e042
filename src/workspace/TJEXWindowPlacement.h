#pragma once

#include <QString>

class QWidget;

// A window's size and position kept in the program settings under a key
// ("<key>/Geometry"), in place of the form-size component of the Windows build.
namespace TJEXWindowPlacement {

// Restores the stored geometry; false (nothing changed) when none is stored
// or it lies on no screen of today (a monitor that is gone).
bool Restore(QWidget& window, const QString& key);
// Stores the window's normal (not maximised) geometry.
void Save(const QWidget& window, const QString& key);
// The same with the maximised state ("<key>/Maximized").
void RestoreWithState(QWidget& window, const QString& key);
void SaveWithState(const QWidget& window, const QString& key);

}  // namespace TJEXWindowPlacement
