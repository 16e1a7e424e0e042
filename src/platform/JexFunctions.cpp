/*
 * Shared helpers built on the platform classes. They format doubles with a dot separator, build
 * version texts and window captions from BuildInfo, map two CSIDL numbers to folders, and round
 * commercially. Every version text starts from ProgramVersionInfo, which fills a TJEXVersionInfo
 * from build constants and marks it valid. VersionNumberText gives the digits, and GetVersionText
 * or GetFullVersionText add the flag words. FormCaption joins title, bitness and GetVersionText,
 * and RoundToDecimals scales to a whole number and leaves the rounding itself to RoundHalfAway.
 */
#include "platform/JexFunctions.h"

#include "platform/BuildInfo.h"
#include "platform/DocumentOpener.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

#include <QLocale>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

const char* const ApplicationTitle = "JEX-Tempalo";

// The platform's general float format: 15 significant digits without trailing
// zeros; fixed notation while the number has at most 15 integer digits and is
// at least 0.00001 in size, else "d.dddE[-]x". The separator is always ".".
QString FloatToDotStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    // "-d.dddddddddddddde+xx": the 15 significant digits and the exponent.
    const QString scientific = QString::asprintf("%.14e", value);
    // ePos is found for every value that reaches this point, since NaN and infinity returned above
    // and %e output always carries an exponent.
    const qsizetype ePos = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.left(ePos).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(ePos + 1).toInt();
    // Trailing zeros are dropped, keeping at least one digit. Example: 1234.5 gives
    // "1.23450000000000e+03", so digits becomes "12345" and exponent is 3.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    // Scientific form from 1E15 upward and below 1E-5: 1e-6 gives "1E-6" and 2.5e20 gives
    // "2.5E20".
    if (exponent >= 15 || exponent < -5) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // Pure fraction: exponent -4 with digits "12" gives "0." plus three zeros plus "12", that
        // is "0.00012".
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // Whole number: digits "1" with exponent 2 are padded to "100".
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // The point falls inside the digits: "12345" with exponent 3 gives "1234.5".
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    // The sign was removed from the digits above and is put back only here.
    return negative ? QLatin1Char('-') + text : text;
}

bool OpenDocument(const QString& target)
{
    return DocumentOpener::open(target);
}

TJEXVersionInfo ProgramVersionInfo()
{
    TJEXVersionInfo info;
    info.major = BuildInfo::versionMajor;
    info.minor = BuildInfo::versionMinor;
    info.release = BuildInfo::versionPatch;
    info.build = BuildInfo::versionBuild;
    info.fileFlags = BuildInfo::fileFlags;
    info.valid = true;
    return info;
}

QString VersionNumberText(const TJEXVersionInfo& info, bool Short, bool WithBuild)
{
    if (!info.valid)
        return QStringLiteral("??");
    // Short takes precedence over WithBuild, so the build number is dropped entirely.
    if (Short)
        return QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.release);
    if (WithBuild)
        return QStringLiteral("%1.%2.%3 Build %4").arg(info.major).arg(info.minor).arg(info.release).arg(info.build);
    return QStringLiteral("%1.%2.%3.%4").arg(info.major).arg(info.minor).arg(info.release).arg(info.build);
}

QString GetVersionText(const TJEXVersionInfo& info, bool Short, bool WithBuild)
{
    if (!info.valid)
        return QStringLiteral("??");
    QString text = VersionNumberText(info, Short, WithBuild);
    // Each flag is tested on its own, so several words can follow, always in the order DEBUG,
    // PRIVATE, BETA.
    if (info.fileFlags & BuildInfo::flagDebug)
        text += QStringLiteral(" DEBUG");
    if (info.fileFlags & BuildInfo::flagPrivateBuild)
        text += QStringLiteral(" PRIVATE");
    if (info.fileFlags & BuildInfo::flagSpecialBuild)
        text += QStringLiteral(" BETA");
    return text;
}

QString GetVersionText(bool Short, bool WithBuild)
{
    return GetVersionText(ProgramVersionInfo(), Short, WithBuild);
}

QString GetFullVersionText(const TJEXVersionInfo& info)
{
    if (!info.valid)
        return QStringLiteral("??");
    // Always the four-part number with lower-case flag words, whatever form GetVersionText would
    // choose.
    QString text = VersionNumberText(info, false, false);
    if (info.fileFlags & BuildInfo::flagDebug)
        text += QStringLiteral(" debug");
    if (info.fileFlags & BuildInfo::flagPrivateBuild)
        text += QStringLiteral(" private");
    if (info.fileFlags & BuildInfo::flagSpecialBuild)
        text += QStringLiteral(" beta");
    return text;
}

QString GetFullVersionText()
{
    return GetFullVersionText(ProgramVersionInfo());
}

bool Is64BitBuild()
{
    return BuildInfo::is64BitBuild;
}

QString FormCaption(const QString& text)
{
    // For example "JEX-Tempalo (64 Bit) 1.5.2 Build 17 | Orders".
    return QString::fromLatin1(ApplicationTitle) + QLatin1Char(' ')
        + (Is64BitBuild() ? QStringLiteral("(64 Bit)") : QStringLiteral("(32 Bit)")) + QLatin1Char(' ')
        + GetVersionText(false, true) + QStringLiteral(" | ") + text;
}

void SetFormCaption(QWidget* form, const QString& text)
{
    // A null form is ignored.
    if (form)
        form->setWindowTitle(FormCaption(text));
}

QString GetSpecialFolder(int csidl)
{
    QString folder;
    // Only these two CSIDL numbers are known; any other leaves folder empty.
    if (csidl == CSIDL_LOCAL_APPDATA)
        folder = Paths::localAppData();
    else if (csidl == CSIDL_COMMON_DOCUMENTS)
        folder = Paths::commonDocuments();
    // An empty folder stays empty rather than becoming "/"; otherwise exactly one trailing slash
    // is ensured.
    if (folder.isEmpty())
        return {};
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString GetEnvironmentValue(const QString& name)
{
    return SystemInfo::environmentValue(name);
}

QString GetWindowsUserName()
{
    return SystemInfo::userName();
}

QString GetWindowsComputerName()
{
    return SystemInfo::computerName();
}

QString GetProgramFolderName()
{
    return Paths::programFolderName();
}

qint64 RoundHalfAway(double value)
{
    // Commercial rounding: a bias of 0.500000001 (not 0.5) catches the double
    // just below a decimal half. Formed in extended precision as the ERP does.
    if (std::isnan(value))
        return 0;
    const long double bias = 0.500000001L;
    // Away from zero: 2.5 becomes 3.000000001 and -2.5 becomes -3.000000001, both truncating to
    // magnitude 3. Zero takes the negative branch and truncates to 0.
    const long double sum = value > 0 ? static_cast<long double>(value) + bias : static_cast<long double>(value) - bias;
    const long double truncated = std::trunc(sum);
    // Values outside the 64-bit range saturate instead of being undefined.
    if (truncated >= static_cast<long double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (truncated <= static_cast<long double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(truncated);
}

double RoundToDecimals(double value, int decimals)
{
    // 10^n must fit 32 bits: n is meant for 0 to 9.
    const int n = std::clamp(decimals, 0, 9);
    // No scaling is needed for zero decimals.
    if (n == 0)
        return static_cast<double>(RoundHalfAway(value));
    // p reaches at most 10^9, which still fits an int.
    int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    // Example: 2.345 with 2 decimals may give a product just under 234.5. The bias lifts it past
    // 235, so the result is 235 / 100 = 2.35.
    const double product = value * p;
    return static_cast<double>(RoundHalfAway(product)) / p;
}
