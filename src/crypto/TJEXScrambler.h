#pragma once

#include <QString>

// The additive scrambler of the client list passwords and of stored secrets:
// every character plus the matching key character, written as hexadecimal.
// An empty key means the program's scrambler key (setting Security/ScrambleKey).
// It hides a text from a casual look; it is not encryption.
class TJEXScrambler {
public:
    static QString EncodeString(const QString& text, const QString& key = {});
    static QString DecodeString(const QString& text, const QString& key = {});
    // True when every pair DecodeString reads is two hexadecimal digits.
    static bool IsScrambledText(const QString& text);
};
