/*
 * Walks a text by code points, stepping two UTF-16 units over a surrogate pair and one otherwise,
 * so counts and cuts never split a pair.
 */
#include "platform/TextCharacters.h"

namespace {
// UTF-16 units of the character starting at position i.
qsizetype unitsAt(const QString& text, qsizetype i)
{
    // A lone surrogate, such as a high one at the very end, counts as one character.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}
}  // namespace

int TextCharacters::count(const QString& text)
{
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++characters;
    return characters;
}

QString TextCharacters::left(const QString& text, int characters)
{
    qsizetype i = 0;
    for (int taken = 0; taken < characters && i < text.size(); ++taken)
        i += unitsAt(text, i);
    return text.left(i);
}
