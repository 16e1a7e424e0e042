#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

// A numbered set of images that controls pick by index (tool bar icons,
// header images, expand buttons).
class TGUXImageList : public QObject {
    Q_OBJECT

public:
    explicit TGUXImageList(QSize imageSize = QSize(16, 16), QObject* parent = nullptr);

    int add(const QIcon& icon);
    int count() const { return int(m_icons.size()); }
    QSize imageSize() const { return m_imageSize; }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }
    // Empty for an index outside the list.
    QIcon icon(int index) const;
    // At the list's own size, or the requested one.
    QPixmap pixmap(int index) const;
    QPixmap pixmap(int index, QSize size) const;

private:
    QSize m_imageSize;
    QList<QIcon> m_icons;
};
