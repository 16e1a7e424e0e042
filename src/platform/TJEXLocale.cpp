/*
 * Chooses the display locale: a German system locale is kept as it is, and any other becomes
 * German (Germany). install() sets that locale as the default and loads Qt's qtbase translation
 * for it once per process.
 */
#include "platform/TJEXLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// Set only after a successful load, so each call to install may try again until one succeeds.
bool textsLoaded = false;
}

QLocale TJEXLocale::chosenFor(const QLocale& system)
{
    // Any German variant, Austrian or Swiss for instance, keeps its own conventions.
    if (system.language() == QLocale::German)
        return system;
    return QLocale(QLocale::German, QLocale::Germany);
}

void TJEXLocale::install()
{
    const QLocale locale = chosenFor(QLocale::system());
    // Set on every call, even when the texts are already loaded or no application object exists.
    QLocale::setDefault(locale);
    if (textsLoaded || !QCoreApplication::instance())
        return;
    // Qt's own German texts ship with the Debian package qt6-translations-l10n.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        textsLoaded = true;
    } else {
        // A failed load frees the translator, since it was never installed.
        delete translator;
    }
}

bool TJEXLocale::qtTextsLoaded() { return textsLoaded; }
