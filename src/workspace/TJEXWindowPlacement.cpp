#include "workspace/TJEXWindowPlacement.h"

#include "platform/ProgramSettings.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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
    if (!stored.isValid())
        return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(stored)) {
            window.setGeometry(stored);
            return true;
        }
    }
    return false;
}

void TJEXWindowPlacement::Save(const QWidget& window, const QString& key)
{
    ProgramSettings::setValue(geometryKey(key), window.normalGeometry());
}

void TJEXWindowPlacement::RestoreWithState(QWidget& window, const QString& key)
{
    Restore(window, key);
    if (ProgramSettings::value(key + QStringLiteral("/Maximized"), false).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void TJEXWindowPlacement::SaveWithState(const QWidget& window, const QString& key)
{
    Save(window, key);
    ProgramSettings::setValue(key + QStringLiteral("/Maximized"), window.isMaximized());
}
