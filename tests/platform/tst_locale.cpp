/*
 * Tests TJEXLocale. chosenFor maps the system's locale to the one the program shows, and install()
 * applies it process-wide: a default-built QLocale, widgets made afterwards and Qt's own texts all
 * follow it. Each install test calls install() itself, so none depends on slot order. The last
 * slot checks that locale-free formatting, used for SQL and files, still writes dots and ISO
 * dates. QTEST_MAIN is used because the slots create widgets.
 */
#include "platform/TJEXLocale.h"

#include <QApplication>
#include <QDate>
#include <QDoubleSpinBox>
#include <QtTest>

// The language of what the program shows: a German-speaking system keeps its
// own, every other one gets German (Germany); Qt's own dialogs speak German too.
class TstLocale : public QObject {
    Q_OBJECT

private slots:
    void chosenForTheSystem_data();
    void chosenForTheSystem();
    void installedLocaleFormatsNumbersAndDates();
    void qtDialogsSpeakGerman();
    void valuesForFilesStayInCLocale();
};

void TstLocale::chosenForTheSystem_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QLocale>("chosen");
    const QLocale germany(QLocale::German, QLocale::Germany);
    // C, English and French all fall back to German (Germany). Only German-speaking systems keep
    // their own country.
    QTest::newRow("C") << QLocale::c() << germany;
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << germany;
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << germany;
    QTest::newRow("German (Germany)") << germany << germany;
    QTest::newRow("German (Austria)") << QLocale(QLocale::German, QLocale::Austria)
                                      << QLocale(QLocale::German, QLocale::Austria);
    QTest::newRow("German (Switzerland)") << QLocale(QLocale::German, QLocale::Switzerland)
                                          << QLocale(QLocale::German, QLocale::Switzerland);
}

void TstLocale::chosenForTheSystem()
{
    QFETCH(QLocale, system);
    QFETCH(QLocale, chosen);
    QCOMPARE(TJEXLocale::chosenFor(system), chosen);
}

void TstLocale::installedLocaleFormatsNumbersAndDates()
{
    TJEXLocale::install();
    const QLocale shown;
    QCOMPARE(shown.language(), QLocale::German);
    QCOMPARE(shown.toString(152.4, 'f', 1), QStringLiteral("152,4"));
    QCOMPARE(shown.toString(42.0, 'f', 2), QStringLiteral("42,00"));
    // The long month name shows that words, and not only separators, come from the German locale.
    QCOMPARE(shown.toString(QDate(2026, 12, 8), QStringLiteral("d. MMMM yyyy")), QStringLiteral("8. Dezember 2026"));
    // In Qt's numbering, day 1 is Monday.
    QCOMPARE(shown.dayName(1), QStringLiteral("Montag"));
    // A field made afterwards shows and reads the German decimal comma.
    QDoubleSpinBox margin;
    margin.setDecimals(2);
    margin.setValue(6.35);
    QCOMPARE(margin.text(), QStringLiteral("6,35"));
}

void TstLocale::qtDialogsSpeakGerman()
{
    TJEXLocale::install();
    // This needs Qt's German translation files on the machine, and the message names the package
    // that provides them.
    QVERIFY2(TJEXLocale::qtTextsLoaded(), "Qt's German texts (qt6-translations-l10n) are not installed");
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("Druckvorschau"));
}

void TstLocale::valuesForFilesStayInCLocale()
{
    TJEXLocale::install();
    // What goes into SQL and files is written without the user's language.
    QCOMPARE(QString::number(152.4), QStringLiteral("152.4"));
    QCOMPARE(QVariant(6.35).toString(), QStringLiteral("6.35"));
    QCOMPARE(QDate(2026, 12, 8).toString(Qt::ISODate), QStringLiteral("2026-12-08"));
}

QTEST_MAIN(TstLocale)
#include "tst_locale.moc"
