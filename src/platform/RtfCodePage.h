#pragma once

#include <QByteArray>
#include <QString>

// Byte decoding for the 8-bit text of RTF streams: \ansicpg, the font
// charsets and the \'hh escapes. Windows-1252 is built in; other code pages
// come from the system's converters, falling back to Windows-1252.
class RtfCodePage {
public:
    static constexpr int kWindows1252 = 1252;
    static constexpr int kSymbol = 42;  // the Symbol font's own encoding

    static QString decode(const QByteArray& bytes, int codePage);
    // The bytes of `text` in the code page; empty when it lacks a character.
    static QByteArray encode(const QString& text, int codePage);
    // Code page of an RTF \fcharset value; 0 for "use the document's".
    static int forCharset(int charset);
    // The \fcharset value of a code page; -1 when there is none.
    static int charsetFor(int codePage);
    static bool isSupported(int codePage);
};
