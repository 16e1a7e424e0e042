/*
 * Caches the plain text of stored memo values, keyed by the stored text, with
 * TJEXRichEditBinding::plainTextOf doing the conversion.
 */
#include "platform/TJEXPlainTextCache.h"

#include "platform/TJEXRichEditBinding.h"

TJEXPlainTextCache::TJEXPlainTextCache(int capacity)
    : m_capacity(capacity)
{
}

QString TJEXPlainTextCache::of(const QVariant& memoValue)
{
    const QString stored = memoValue.toString();
    // Empty text is neither converted nor cached.
    if (stored.isEmpty())
        return QString();
    const auto known = m_plainByStored.constFind(stored);
    if (known != m_plainByStored.constEnd())
        return *known;
    // At capacity the whole cache is dropped; with a capacity of 0 it is cleared before each
    // insert.
    if (m_plainByStored.size() >= m_capacity)
        m_plainByStored.clear();
    const QString plain = TJEXRichEditBinding::plainTextOf(stored);
    m_plainByStored.insert(stored, plain);
    return plain;
}
