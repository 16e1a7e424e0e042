/*
 * Supplies the hash base's convenience feeders: a stream, a byte string and a text. Each one only
 * passes bytes to the virtual Update, so the descendant's Init must come first and Final last.
 */
#include "crypto/TGUX_hash.h"

#include "crypto/GUXBase64.h"

#include <QIODevice>

TGUX_hash::TGUX_hash(QObject* owner)
    : QObject(owner)
{
}

// Descendants burn their own state in their destructors; the base has none.
TGUX_hash::~TGUX_hash() = default;

void TGUX_hash::UpdateStream(QIODevice* Stream, quint32 Size)
{
    // Example: Size 20000 reads two 8192-byte chunks and then 3616 bytes. Reads that return
    // nothing add nothing to the hash.
    constexpr quint32 chunkSize = 8192;
    QByteArray buffer(int(chunkSize), '\0');
    auto hashChunk = [&](quint32 wanted) {
        const qint64 read = Stream->read(buffer.data(), wanted);
        if (read > 0)
            Update(buffer.constData(), quint32(read));
    };
    for (quint32 i = 0; i < Size / chunkSize; ++i)
        hashChunk(chunkSize);
    if (Size % chunkSize)
        hashChunk(Size % chunkSize);
}

void TGUX_hash::UpdateStr(const QByteArray& Str)
{
    Update(Str.constData(), quint32(Str.size()));
}

void TGUX_hash::UpdateUnicodeStr(const QString& Str)
{
    const QByteArray bytes = Utf16LeBytes(Str);
    Update(bytes.constData(), quint32(bytes.size()));
}
