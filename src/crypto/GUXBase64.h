#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Base64 with the standard alphabet and "=" padding. The decoder reads whole
// groups of four characters only; characters outside the alphabet count as 0.

// Writes 4 * ceil(size / 3) characters to output; returns that count.
quint32 Base64EncodeBuf(const void* input, void* output, quint32 size);
QByteArray Base64EncodeAnsi(const QByteArray& data);
// Base64 of the text's UTF-16LE bytes.
QString Base64EncodeWide(const QString& text);

// Decodes size / 4 groups into output (room for 3 bytes per group); returns the bytes written.
quint32 Base64DecodeBuf(const void* input, void* output, quint32 size);
QByteArray Base64DecodeAnsi(const QByteArray& text);
// Decodes the text (taken as 8-bit characters) and reads the bytes as UTF-16LE.
QString Base64DecodeWide(const QString& text);

// UTF-16LE bytes of a text and back (an odd last byte is dropped).
QByteArray Utf16LeBytes(const QString& text);
QString FromUtf16LeBytes(const QByteArray& bytes);
