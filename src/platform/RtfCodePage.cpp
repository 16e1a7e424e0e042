/*
 * Turns RTF's 8-bit text into Unicode and back for a given code page. Windows-1252 and the Symbol
 * encoding are handled in code, other pages go through Qt's string converters named by
 * converterName, and pages without a converter fall back to Windows-1252. forCharset and
 * charsetFor translate between font charset numbers and code pages, charsetFor by searching
 * forCharset's table.
 */
#include "platform/RtfCodePage.h"

#include "platform/Windows1252.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

bool converterExists(int codePage)
{
    // Caches the answer per code page, so each page builds its test decoder only once. The cap of
    // 256 entries keeps a stream of odd page numbers from growing the cache without end; pages
    // past the cap are tested again on every call.
    static QHash<int, bool> known;
    const auto it = known.constFind(codePage);
    if (it != known.constEnd())
        return *it;
    const bool valid = codePage > 0 && codePage < 100000
        && QStringDecoder(converterName(codePage).constData()).isValid();
    if (known.size() < 256)
        known.insert(codePage, valid);
    return valid;
}

QString decodeSymbol(const QByteArray& bytes)
{
    // Bullets of old list texts ({\pntext\f1\'B7\tab}) use the Symbol font.
    QString text = Windows1252::decode(bytes);
    for (QChar& c : text)
        if (c.unicode() == 0xB7)
            c = QChar(0x2022);
    return text;
}
}  // namespace

int RtfCodePage::charsetFor(int codePage)
{
    if (codePage == kWindows1252)
        return 0;
    // Searches forCharset's table in reverse, and the first match wins. For 1251 the loop reaches
    // charset 204 and returns it; pages the table never yields end at -1.
    for (int charset = 1; charset < 256; ++charset)
        if (forCharset(charset) == codePage)
            return charset;
    return -1;
}

bool RtfCodePage::isSupported(int codePage)
{
    return codePage == kWindows1252 || codePage == kSymbol || converterExists(codePage);
}

QString RtfCodePage::decode(const QByteArray& bytes, int codePage)
{
    if (codePage == kSymbol)
        return decodeSymbol(bytes);
    if (codePage == kWindows1252 || !converterExists(codePage))
        return Windows1252::decode(bytes);
    QStringDecoder decoder(converterName(codePage).constData());
    return decoder.decode(bytes);
}

QByteArray RtfCodePage::encode(const QString& text, int codePage)
{
    QByteArray bytes;
    if (codePage == kWindows1252 || codePage == kSymbol || !converterExists(codePage)) {
        for (const QChar c : text) {
            // ASCII passes straight through. Any other character must have a Windows-1252 byte, or
            // the whole result is empty.
            const int byte = c.unicode() < 0x80 ? int(c.unicode()) : Windows1252::byteFor(c);
            if (byte < 0)
                return {};
            bytes.append(char(byte));
        }
    } else {
        QStringEncoder encoder(converterName(codePage).constData());
        bytes = encoder.encode(text);
    }
    // A converter puts a stand-in for what it lacks: only what reads back the same counts.
    return decode(bytes, codePage) == text ? bytes : QByteArray();
}

int RtfCodePage::forCharset(int charset)
{
    switch (charset) {
    case 2: return kSymbol;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 850;
    default: return 0;
    }
}
