/*
 * Registers the GUX resource once and serves its XPM bitmaps through the shared pixmap cache.
 */
#include "GUX/TGUXResources.h"

#include <QPixmapCache>

void TGUXResources::init()
{
    // A function-local static runs its initializer once, so Q_INIT_RESOURCE executes on the first
    // call only.
    static const bool done = [] {
        Q_INIT_RESOURCE(GUX);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap TGUXResources::bitmap(const QString& name)
{
    init();
    QPixmap pixmap;
    const QString key = QStringLiteral("GUX:") + name;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap.load(QStringLiteral(":/") + name, "XPM");
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}
