/*
 * Checks a text against one column's limits and returns a German message for the first problem
 * found. problem() walks the text code point by code point and asks the column about each one. It
 * then compares the code point count with a CHAR/VARCHAR length and the encoded size with a TEXT
 * byte limit. The helpers format numbers, show the offending character and add a hint for each
 * character set.
 */
#include "platform/TJEXTextFit.h"

#include <QLocale>

namespace {

QString number(qint64 value)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(value);
}

QString characterText(char32_t codePoint)
{
    // The code is upper-case hex padded to four digits, so 0xE9 gives "(U+00E9)"; control
    // characters and surrogates get only the code.
    const QString code = QStringLiteral("(U+%1)").arg(QString::number(uint(codePoint), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return code;  // nothing to show
    return QStringLiteral("„%1“ ").arg(QString::fromUcs4(&codePoint, 1)) + code;
}

QString unheldHint(const QString& characterSet)
{
    if (characterSet == QLatin1String("latin1"))
        return QStringLiteral(" Es nimmt nur westeuropäische Zeichen auf.");
    if (characterSet == QLatin1String("ascii"))
        return QStringLiteral(" Es nimmt nur Buchstaben ohne Umlaute, Ziffern und einfache Satzzeichen auf.");
    // Other character sets get the hint about emojis and rare characters, also when a lone
    // surrogate triggered the message.
    return QStringLiteral(" Emojis und seltene Schriftzeichen nimmt es nicht auf.");
}

}  // namespace

QString TJEXTextFit::problem(const TJEXTableInfo::Column& column, const QString& caption, const QString& text)
{
    qint64 characters = 0;
    // A surrogate pair advances i twice but characters only once, so an emoji counts as one
    // character.
    for (qsizetype i = 0; i < text.size(); ++i, ++characters) {
        char32_t codePoint = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            codePoint = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        // An unpaired surrogate is refused in any character set.
        const bool loneHalf = !pair && QChar::isSurrogate(codePoint);
        if (loneHalf || !column.holdsCharacter(codePoint))
            return QStringLiteral("Das Feld „%1“ kann das Zeichen %2 nicht speichern.%3 Bitte entfernen oder ersetzen "
                                  "Sie es.")
                .arg(caption, characterText(codePoint), unheldHint(column.characterSet));
    }
    const int length = column.characterLength();
    // E.g. varchar(10) with 11 code points fails; a length of -1, meaning none was declared, is
    // never checked.
    if (length >= 0 && characters > length)
        return QStringLiteral("Das Feld „%1“ darf höchstens %2 Zeichen lang sein. Eingegeben sind %3 Zeichen; bitte "
                              "kürzen Sie den Text.")
            .arg(caption, number(length), number(characters));
    const qint64 bytes = column.byteLength();
    if (bytes >= 0 && qint64(text.size()) * 4 > bytes) {  // cheap bound first: LONGTEXT holds any typed text
        const qint64 size = column.encodedSize(text);
        if (size > bytes) {
            // More bytes than UTF-16 units means multi-byte characters are present, which the
            // message then mentions.
            const bool multiByte = size > text.size();
            return QStringLiteral("Der Text im Feld „%1“ ist zu lang: das Feld fasst höchstens %2 Byte, der Text braucht "
                                  "%3 Byte%4. Bitte kürzen Sie ihn.")
                .arg(caption, number(bytes), number(size),
                     multiByte ? QStringLiteral(" (Umlaute und Sonderzeichen zählen mehrfach)") : QString());
        }
    }
    return {};
}
