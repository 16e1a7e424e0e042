/*
 * Sends a trimmed target to the desktop's handler: a strictly parsed http, https or mailto URL is
 * opened as a link, and any other text is treated as a local path.
 */
#include "platform/DocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DocumentOpener::isAllowedLink(const QString& target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lowercase, so "HTTPS:" is accepted. Text that strict parsing
    // rejects is refused whatever its scheme.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                             || scheme == QLatin1String("mailto"));
}

bool DocumentOpener::open(const QString& target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (isAllowedLink(trimmed))
        return QDesktopServices::openUrl(QUrl(trimmed));
    const QFileInfo file(trimmed);
    // A local document is handed to its viewer; executables are refused.
    if (file.exists() && file.isFile() && !file.isExecutable())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    return false;
}
