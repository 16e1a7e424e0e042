#include "signin/TranslateText.h"

namespace {
TranslationLookup& currentLookup()
{
    static TranslationLookup lookup;
    return lookup;
}
}  // namespace

void SetTranslationLookup(TranslationLookup lookup)
{
    currentLookup() = std::move(lookup);
}

bool HasTranslationLookup()
{
    return static_cast<bool>(currentLookup());
}

QString TranslateText(const QString& identifier, const QString& defaultText)
{
    if (const auto& lookup = currentLookup())
        return lookup(identifier, defaultText);
    // LF then CR, in that order; the tag in mixed case stays as it is.
    const QString lineBreak = QStringLiteral("\n\r");
    QString text = defaultText;
    text.replace(QStringLiteral("<br>"), lineBreak);
    text.replace(QStringLiteral("<BR>"), lineBreak);
    return text;
}
