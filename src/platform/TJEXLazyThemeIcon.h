#pragma once

#include <QIcon>
#include <QIconEngine>

// A theme icon looked up on its first use; where the theme has none, the
// picture of that name that ships with the program (resource :/icons/). Looking up a theme icon reads the
// icon theme's folders; actions created at start-up would pay for that before
// any window is shown, though their icons are needed only once a tool bar or
// menu paints them.
class TJEXLazyThemeIcon : public QIconEngine {
public:
    static QIcon icon(const QString& themeName);
    // The shipped picture of a theme name; empty when the program has none.
    static QString shippedPath(const QString& themeName);

    explicit TJEXLazyThemeIcon(const QString& themeName) : m_name(themeName) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("TJEXLazyThemeIcon"); }
    bool isNull() override { return resolved().isNull(); }
    QIconEngine* clone() const override;

    bool isResolved() const { return m_isResolved; }

private:
    const QIcon& resolved();

    QString m_name;
    QIcon m_icon;
    bool m_isResolved = false;
};
