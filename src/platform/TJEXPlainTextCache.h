#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Remembers the plain text of stored rich-text memos, so a list that shows
// them converts each distinct text once instead of at every paint of its cell.
// Bounded: when full it starts afresh (a list's visible texts refill it at once).
class TJEXPlainTextCache {
public:
    explicit TJEXPlainTextCache(int capacity = 2000);

    QString of(const QVariant& memoValue);

private:
    int m_capacity;
    QHash<QString, QString> m_plainByStored;
};
