#pragma once

#include <QString>
#include <QtGlobal>

// Formats an issued number with the ERP's numeric picture: "0" places a digit
// and keeps leading zeros, "#" places a digit only when it is significant,
// text in single or double quotes is copied unchanged, and any other character
// is copied as it stands. Once a "0" appears, every later placeholder keeps its
// zero as well; digits beyond the placeholders go to the first one ("000000"
// makes 1234567 into 1234567). An empty picture gives the plain decimal form.
class TJEXNumberPicture {
public:
    static QString Format(qint64 value, const QString& picture);
    // False when the picture places no digit of the number at all (only text,
    // or a quote left open over its placeholders): every draw would read alike.
    static bool PlacesDigits(const QString& picture);
};
