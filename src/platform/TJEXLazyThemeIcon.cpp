/*
 * A QIconEngine that waits to look up a theme icon until it is first painted, measured or asked
 * for a pixmap. resolved() does the lookup once, with the shipped SVG as a fallback, and caches
 * the QIcon. Every override delegates to that QIcon, and clone carries the cached result over to
 * the copy.
 */
#include "platform/TJEXLazyThemeIcon.h"

#include <QFile>
#include <QPainter>

// Outside any namespace: the resource's init function is a global one.
static void initShippedIcons() { Q_INIT_RESOURCE(platformicons); }

QString TJEXLazyThemeIcon::shippedPath(const QString& themeName)
{
    // Registers the icon resource once, on the first call, before any path is checked.
    static const bool linked = [] {
        initShippedIcons();
        return true;
    }();
    Q_UNUSED(linked);
    const QString path = QStringLiteral(":/icons/") + themeName + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

// QIcon takes ownership of the engine.
QIcon TJEXLazyThemeIcon::icon(const QString& themeName) { return QIcon(new TJEXLazyThemeIcon(themeName)); }

const QIcon& TJEXLazyThemeIcon::resolved()
{
    if (!m_isResolved) {
        // The program's own picture where the icon theme has none (or none is installed).
        const QString shipped = shippedPath(m_name);
        // The icon theme comes first; the shipped picture is used only where the theme has none.
        m_icon = QIcon::fromTheme(m_name, shipped.isEmpty() ? QIcon() : QIcon(shipped));
        m_isResolved = true;
    }
    return m_icon;
}

void TJEXLazyThemeIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize TJEXLazyThemeIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return resolved().actualSize(size, mode, state);
}

QPixmap TJEXLazyThemeIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return resolved().pixmap(size, mode, state);
}

QPixmap TJEXLazyThemeIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // The scale goes to QIcon::pixmap as the device pixel ratio.
    return resolved().pixmap(size, scale, mode, state);
}

QList<QSize> TJEXLazyThemeIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return resolved().availableSizes(mode, state);
}

QIconEngine* TJEXLazyThemeIcon::clone() const
{
    // Copies the resolved state, so a copied QIcon does not repeat the lookup.
    auto* copy = new TJEXLazyThemeIcon(m_name);
    copy->m_icon = m_icon;
    copy->m_isResolved = m_isResolved;
    return copy;
}
