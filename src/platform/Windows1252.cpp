/*
 * Translates between the Windows-1252 code page and QString through one 32-entry table for bytes
 * 0x80..0x9F; every other byte has the same value as its Unicode character. decode maps byte by
 * byte, while encode and canEncode go through byteFor, which reverses the table by a linear scan.
 */
#include "platform/Windows1252.h"

namespace {
// 0x80..0x9F; 0 marks the five unassigned bytes (decoded as the C1 control).
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char16_t unicodeFor(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
        return kHigh[b - 0x80];
    return b;
}
}  // namespace

QString Windows1252::decode(const QByteArray& bytes)
{
    // One QChar per byte, so the text has exactly as many units as there are bytes, and the loop
    // writes every slot.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(unicodeFor(static_cast<unsigned char>(c)));
    return text;
}

QString Windows1252::decode(char byte)
{
    return QString(QChar(unicodeFor(static_cast<unsigned char>(byte))));
}

int Windows1252::byteFor(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    if (u >= 0x80 && u <= 0x9F) {
        // Only the five unassigned bytes map to themselves.
        return kHigh[u - 0x80] == 0 ? int(u) : -1;
    }
    // Any other character is looked up by scanning the table; its index plus 0x80 is the byte.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u && u != 0)
            return 0x80 + i;
    return -1;
}

QByteArray Windows1252::encode(const QString& text, bool* ok)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool allFit = true;
    for (const QChar c : text) {
        const int b = byteFor(c);
        if (b < 0) {
            allFit = false;
            // Each UTF-16 unit that does not fit becomes its own '?', so a surrogate pair yields
            // two of them.
            bytes.append('?');
        } else {
            bytes.append(char(b));
        }
    }
    if (ok)
        *ok = allFit;
    return bytes;
}

bool Windows1252::canEncode(const QString& text)
{
    for (const QChar c : text)
        if (byteFor(c) < 0)
            return false;
    return true;
}
