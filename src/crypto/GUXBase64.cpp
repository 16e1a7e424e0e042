/*
 * Encodes and decodes Base64 over raw buffers, with QByteArray and QString wrappers; the wide
 * variants go through the text's UTF-16LE bytes, two per character, low byte first.
 */
#include "crypto/GUXBase64.h"

namespace {
const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

quint8 sextet(quint8 c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Padding and foreign characters alike decode as 0; Base64DecodeBuf recognises padding from
    // the raw characters instead.
    return 0;  // '=' and anything foreign
}
}  // namespace

quint32 Base64EncodeBuf(const void* input, void* output, quint32 size)
{
    const auto* in = static_cast<const quint8*>(input);
    auto* out = static_cast<char*>(output);
    quint32 written = 0;
    // Each step packs up to three bytes into 24 bits and emits four characters; missing bytes read
    // as 0 and their characters become '='. Example: 4 bytes give one full group and a second with
    // left 1, so 8 characters ending in "==".
    for (quint32 i = 0; i < size; i += 3) {
        const quint32 left = size - i;
        const quint32 b0 = in[i];
        const quint32 b1 = left > 1 ? in[i + 1] : 0;
        const quint32 b2 = left > 2 ? in[i + 2] : 0;
        const quint32 group = (b0 << 16) | (b1 << 8) | b2;
        out[written++] = alphabet[(group >> 18) & 63];
        out[written++] = alphabet[(group >> 12) & 63];
        out[written++] = left > 1 ? alphabet[(group >> 6) & 63] : '=';
        out[written++] = left > 2 ? alphabet[group & 63] : '=';
    }
    return written;
}

QByteArray Base64EncodeAnsi(const QByteArray& data)
{
    // (size + 2) / 3 * 4 is exactly what Base64EncodeBuf writes, e.g. 8 characters for 4 bytes.
    QByteArray out(int((data.size() + 2) / 3 * 4), '\0');
    Base64EncodeBuf(data.constData(), out.data(), quint32(data.size()));
    return out;
}

QString Base64EncodeWide(const QString& text)
{
    return QString::fromLatin1(Base64EncodeAnsi(Utf16LeBytes(text)));
}

quint32 Base64DecodeBuf(const void* input, void* output, quint32 size)
{
    const auto* in = static_cast<const quint8*>(input);
    auto* out = static_cast<quint8*>(output);
    quint32 written = 0;
    // Trailing characters that do not fill a group of four are ignored. "==" at a group's end
    // keeps one byte of it, a single "=" keeps two.
    for (quint32 g = 0; g < size / 4; ++g) {
        const quint8* c = in + g * 4;
        const quint32 group = (quint32(sextet(c[0])) << 18) | (quint32(sextet(c[1])) << 12)
            | (quint32(sextet(c[2])) << 6) | sextet(c[3]);
        quint32 bytes = 3;
        if (c[2] == '=' && c[3] == '=')
            bytes = 1;
        else if (c[3] == '=')
            bytes = 2;
        out[written++] = quint8(group >> 16);
        if (bytes > 1)
            out[written++] = quint8(group >> 8);
        if (bytes > 2)
            out[written++] = quint8(group);
    }
    return written;
}

QByteArray Base64DecodeAnsi(const QByteArray& text)
{
    // Room for three bytes per group, then cut to the count actually written; "QQ==" reserves 3
    // and keeps 1.
    QByteArray out(int(text.size() / 4 * 3), '\0');
    const quint32 n = Base64DecodeBuf(text.constData(), out.data(), quint32(text.size()));
    out.truncate(int(n));
    return out;
}

QString Base64DecodeWide(const QString& text)
{
    return FromUtf16LeBytes(Base64DecodeAnsi(text.toLatin1()));
}

QByteArray Utf16LeBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

QString FromUtf16LeBytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))));
    return text;
}
