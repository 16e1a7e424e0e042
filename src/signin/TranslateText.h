#pragma once

#include <QString>
#include <functional>

// The text of an identifier: from the language database while a translation
// is installed, else the German default with "<br>"/"<BR>" turned into LF CR.
QString TranslateText(const QString& identifier, const QString& defaultText);

// The translation instance registers its lookup here while it exists.
using TranslationLookup = std::function<QString(const QString& identifier, const QString& defaultText)>;
void SetTranslationLookup(TranslationLookup lookup);
bool HasTranslationLookup();
