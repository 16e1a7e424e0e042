#pragma once

#include <QByteArray>
#include <QString>

// The Windows ANSI code page of German installations. Qt from Debian has no
// codec for it without ICU, and the scrambler, the cipher and RTF need it.
class Windows1252 {
public:
    static QString decode(const QByteArray& bytes);
    static QString decode(char byte);
    // Characters outside the code page become '?' and clear *ok.
    static QByteArray encode(const QString& text, bool* ok = nullptr);
    // -1 when the character has no Windows-1252 byte.
    static int byteFor(QChar c);
    static bool canEncode(const QString& text);
};
