/*
 * Scrambles and unscrambles text by adding each character to the matching character of a repeating
 * key and writing the sum in uppercase hexadecimal. Decoding subtracts the key again. The key is
 * the caller's key when given, otherwise the configured setting, otherwise the built-in default.
 */
#include "crypto/TJEXScrambler.h"

#include "platform/ProgramSettings.h"

namespace {

// The order is the given key, then the stored setting, then the default constant.
QString scrambleKeyOr(const QString& key)
{
    if (!key.isEmpty())
        return key;
    const QString configured = ProgramSettings::scrambleKey();
    return configured.isEmpty() ? QString::fromLatin1(ProgramSettings::defaultScrambleKey) : configured;
}

}  // namespace

QString TJEXScrambler::EncodeString(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    const QString k = scrambleKeyOr(key);
    QString result;
    result.reserve(text.size() * 2);
    int pos = 0;
    for (const QChar c : text) {
        // Example: 'A' (0x41) with key character '1' (0x31) sums to 0x72 and is written as "72";
        // the key position then moves one step and wraps at the key's end.
        const uint sum = uint(c.unicode()) + uint(k.at(pos).unicode());
        result += QString::number(sum, 16).toUpper();
        pos = (pos + 1) % k.size();
    }
    return result;
}

QString TJEXScrambler::DecodeString(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    const QString k = scrambleKeyOr(key);
    QString result;
    result.reserve(text.size() / 2);
    int pos = 0;
    // Reads two hex digits per character, and a lone final digit is not read. For example, "72"
    // minus the key's 0x31 gives 0x41, which is 'A'.
    for (int i = 0; i + 1 < text.size(); i += 2) {
        const uint pair = text.mid(i, 2).toUInt(nullptr, 16);
        // The mask keeps the difference within 16 bits when the key character is larger than the
        // pair's value.
        result += QChar(char16_t((pair - uint(k.at(pos).unicode())) & 0xFFFF));
        pos = (pos + 1) % k.size();
    }
    return result;
}

// Only the pairs DecodeString reads count: a single trailing character is
// ignored there, as by the Windows tools.
bool TJEXScrambler::IsScrambledText(const QString& text)
{
    // Accepts digits of either case, although EncodeString writes only uppercase.
    const auto isHexDigit = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    };
    for (int i = 0; i + 1 < text.size(); i += 2) {
        if (!isHexDigit(text.at(i)) || !isHexDigit(text.at(i + 1)))
            return false;
    }
    return true;
}
