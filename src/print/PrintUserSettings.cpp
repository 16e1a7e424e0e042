/*
 * Writes and reads the settings as one INI section: toIni always writes all five keys with CR LF
 * endings, and fromIni scans the text line by line and takes only keys inside that section.
 */
#include "print/PrintUserSettings.h"

#include <QStringList>

namespace {
const QString kSection = QStringLiteral("ZEITEN_PROJEKT");
}

QString PrintUserSettings::toIni() const
{
    const QString crlf = QStringLiteral("\r\n");
    return QLatin1Char('[') + kSection + QLatin1Char(']') + crlf + QStringLiteral("FORMULAR=") + form + crlf +
           QStringLiteral("PRINTER=") + printer + crlf + QStringLiteral("TRAY=") + tray + crlf +
           QStringLiteral("COPYS=") + QString::number(copies) + crlf + QStringLiteral("PDFPATH=") + pdfPath + crlf;
}

PrintUserSettings PrintUserSettings::fromIni(const QString& text)
{
    PrintUserSettings s;
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Splitting on LF and then dropping a trailing CR accepts both kinds of line end.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // Section names compare without regard to case; any other section turns reading off
            // until the named one appears again.
            inSection = trimmed.mid(1, trimmed.size() - 2).compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0) continue;
        // Keys are trimmed and upper-cased, but values keep their spaces, e.g. "printer = Office"
        // gives " Office".
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("FORMULAR")) s.form = value;
        else if (key == QLatin1String("PRINTER")) s.printer = value;
        else if (key == QLatin1String("TRAY")) s.tray = value;
        else if (key == QLatin1String("COPYS")) {
            bool ok = false;
            const int copies = value.trimmed().toInt(&ok);
            // A COPYS value that is not a number falls back to 1; a key that appears again
            // overrides the earlier value.
            s.copies = ok ? copies : 1;
        } else if (key == QLatin1String("PDFPATH")) s.pdfPath = value;
    }
    return s;
}
