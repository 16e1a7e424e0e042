#pragma once

#include <QString>

// Texts counted as the database counts them: in characters (code points), not
// in UTF-16 units. An emoji is one character but two units; a cut between its
// two units would leave half a character, which the server stores as "?".
namespace TextCharacters {

// The number of characters of the text.
int count(const QString& text);

// The first `characters` characters of the text (all of it when shorter).
QString left(const QString& text, int characters);

}  // namespace TextCharacters
