/*
 * Keeps a window's geometry and maximised flag in the program settings under keys built from the
 * caller's key, and places windows through the screen-fit helper. Restore and Save handle the
 * geometry alone; the WithState pair calls them and adds the maximised flag.
 */
#include "workspace/TJEXWindowPlacement.h"

#include "GUX/TGUXScreenFit.h"
#include "platform/ProgramSettings.h"

#include <QRect>
#include <QWidget>

namespace {

QString geometryKey(const QString& key)
{
    return key + QStringLiteral("/Geometry");
}

}  // namespace

bool TJEXWindowPlacement::Restore(QWidget& window, const QString& key)
{
    const QRect stored = ProgramSettings::value(geometryKey(key), QRect()).toRect();
    // A missing setting reads back as the default empty QRect, which is invalid, so a first start
    // ends here.
    if (!stored.isValid()) {
        TGUXScreenFit::fitToScreen(window);
        return false;
    }
    TGUXScreenFit::place(window, stored);
    return true;
}

void TJEXWindowPlacement::Save(const QWidget& window, const QString& key)
{
    ProgramSettings::setValue(geometryKey(key), window.normalGeometry());
}

void TJEXWindowPlacement::RestoreWithState(QWidget& window, const QString& key)
{
    if (!Restore(window, key))
        TGUXScreenFit::placeCentered(window);
    // The maximised state is set after placement, so the normal geometry beneath it is the
    // restored one.
    if (ProgramSettings::value(key + QStringLiteral("/Maximized"), false).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void TJEXWindowPlacement::SaveWithState(const QWidget& window, const QString& key)
{
    Save(window, key);
    ProgramSettings::setValue(key + QStringLiteral("/Maximized"), window.isMaximized());
}
