/*
 * Formats a number with a picture in two passes. parse turns the picture into placeholder and
 * literal tokens. Format pads the digits to the count minimumDigits asks for, then fills the
 * placeholders from the right, so the first placeholder takes every digit left over together with
 * the minus sign. PlacesDigits parses the same way to tell whether any placeholder survives.
 */
#include "signin/TJEXNumberPicture.h"

#include <algorithm>
#include <vector>

namespace {
// Either a placeholder with digitKind set, or a run of literal text; the field the other kind uses
// stays empty.
struct Token {
    bool placeholder = false;
    QChar digitKind;  // '0' or '#'
    QString literal;
};

std::vector<Token> parse(const QString& picture)
{
    std::vector<Token> tokens;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            tokens.push_back({true, c, {}});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote without its closing partner makes the rest of the picture literal,
            // placeholders included.
            const int end = picture.indexOf(c, i + 1);
            const int stop = end < 0 ? picture.size() : end;
            tokens.push_back({false, {}, picture.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            tokens.push_back({false, {}, QString(c)});
        }
    }
    return tokens;
}

// Placeholders from the first "0" on print a digit in any case.
int minimumDigits(const std::vector<Token>& tokens)
{
    int count = 0;
    bool zeroSeen = false;
    for (const Token& t : tokens) {
        if (!t.placeholder)
            continue;
        zeroSeen = zeroSeen || t.digitKind == QLatin1Char('0');
        if (zeroSeen)
            ++count;
    }
    return count;
}
}  // namespace

bool TJEXNumberPicture::PlacesDigits(const QString& picture)
{
    if (picture.isEmpty())
        return true;
    const std::vector<Token> tokens = parse(picture);
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.placeholder; });
}

QString TJEXNumberPicture::Format(qint64 value, const QString& picture)
{
    if (picture.isEmpty())
        return QString::number(value);

    const std::vector<Token> tokens = parse(picture);
    const bool negative = value < 0;
    // Negating as unsigned keeps the lowest qint64 from overflowing.
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    if (value == 0)
        digits.clear();  // a lone "#" prints nothing for zero
    const int minDigits = minimumDigits(tokens);
    if (digits.size() < minDigits)
        digits = QString(minDigits - digits.size(), QLatin1Char('0')) + digits;

    int firstPlaceholder = -1;
    for (int i = 0; i < int(tokens.size()); ++i) {
        if (tokens[i].placeholder) {
            firstPlaceholder = i;
            break;
        }
    }

    // Walk from the right so that each placeholder takes the next lower digit.
    QString result;
    int remaining = digits.size();
    for (int i = int(tokens.size()) - 1; i >= 0; --i) {
        const Token& t = tokens[i];
        if (!t.placeholder) {
            result.prepend(t.literal);
            continue;
        }
        // For "A-0000" and 42 the digits are padded to "0042". The last three placeholders take 2,
        // 4 and 0, and this one takes "0", giving "A-0042", or "A--0042" for -42.
        if (i == firstPlaceholder) {
            result.prepend(digits.left(remaining));
            if (negative)
                result.prepend(QLatin1Char('-'));
            remaining = 0;
        } else if (remaining > 0) {
            result.prepend(digits.at(remaining - 1));
            --remaining;
        }
    }
    return result;
}
