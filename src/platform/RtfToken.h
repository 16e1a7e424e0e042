#pragma once

#include <QByteArray>

// One lexical unit of an RTF stream.
struct RtfToken {
    enum Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, End };

    Kind kind = End;
    QByteArray word;       // ControlWord: the letters; Text: the raw bytes
    bool hasParam = false; // ControlWord only
    int param = 0;         // clamped to the int range
    char symbol = 0;       // ControlSymbol: the character after the backslash
    unsigned char byte = 0; // HexByte: the value of \'hh
};
