/*
 * Static helpers shared across the control library. They cover screen scaling, navigation-button
 * state, bulk updates of labels and combo boxes found on a form, string and path utilities, a
 * simple character cipher, process launching, and lookups of user, machine, command-line
 * parameters and file hashes. Most calls forward to platform functions or to Qt, and none of them
 * keeps state between calls.
 */
#include "GUX/TGUXBase.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXComboBox.h"
#include "GUX/TGUXLabel.h"
#include "crypto/TJEXScrambler.h"
#include "platform/DocumentOpener.h"
#include "platform/JexFunctions.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QUuid>
#include <QWidget>

#include <stdexcept>

// 96 DPI is the baseline of 1.0, so a screen at 144 logical DPI gives 1.5. A form without a
// "Scaled" property is scaled; only an explicit false returns 1.
double TGUXBase::GetScaledFactor(const QWidget* AForm)
{
    double factor = 1.0;
    if (!AForm) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        factor = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    } else {
        const QVariant scaled = AForm->property("Scaled");
        if (scaled.isValid() && !scaled.toBool())
            return 1.0;
        const QScreen* screen = AForm->screen();
        factor = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    }
    // A zero DPI reading would turn every scaled size into zero, so it falls back to 1.
    return factor == 0.0 ? 1.0 : factor;
}

void TGUXBase::ResetNaviButtons(QWidget* APanel, TGUXButton* Active)
{
    if (!APanel)
        return;
    // Only direct children are reset, so buttons inside nested containers keep their state.
    const auto buttons = APanel->findChildren<TGUXButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (TGUXButton* button : buttons) {
        button->setDown(false);
        QFont f = button->font();
        f.setBold(false);
        button->setFont(f);
    }
    if (Active) {
        Active->setDown(true);
        QFont f = Active->font();
        f.setBold(true);
        Active->setFont(f);
    }
}

QString TGUXBase::CombinePaths(const QStringList& Paths, bool WithTrailingPathDelimiter)
{
    // An empty list throws std::invalid_argument instead of returning an empty path.
    if (Paths.isEmpty())
        throw std::invalid_argument("Keine Pfade angegeben.");
    QString result = Paths.first();
    // QDir::filePath joins the parts with "/" and keeps a later absolute part as is. Example:
    // {"C:/a", "b"} gives "C:/a/b", and "C:/a/b/" with the trailing delimiter.
    for (qsizetype i = 1; i < Paths.size(); ++i)
        result = QDir(result).filePath(Paths.at(i));
    if (WithTrailingPathDelimiter && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

void TGUXBase::ControlColor(QWidget* AForm, TColor AColor)
{
    for (TGUXLabel* label : AForm->findChildren<TGUXLabel*>())
        label->setFontColor(AColor);
}

QString TGUXBase::CopyStr(const QString& Value, int StartIndex, int Count, bool Elipsis)
{
    // StartIndex counts from 1, as the callers write it.
    QString result = Value.mid(qMax(0, StartIndex - 1), Count);
    // Example: CopyStr("Hallo Welt", 1, 5, true) takes mid(0, 5) = "Hallo", and since 5 < 10 - 1
    // the result is "Hallo...".
    if (Elipsis && Count < Value.length() - StartIndex)
        result += QStringLiteral("...");
    return result;
}

QString TGUXBase::EncodeString(const QString& StrValue, const QString& Key)
{
    return TJEXScrambler::EncodeString(StrValue, Key);
}

QString TGUXBase::DecodeString(const QString& CryptedString, const QString& Key)
{
    return TJEXScrambler::DecodeString(CryptedString, Key);
}

QString TGUXBase::CryptString(const QString& Value, int Key)
{
    // Keys outside 0..31 throw. Key 0 is replaced by 3 so the text always changes.
    if (Key >= 32 || Key < 0)
        throw std::invalid_argument(
            QStringLiteral("Key muss ein Integer zwischen 0 und 31 sein, ist aber %1").arg(Key).toStdString());
    const int key = Key == 0 ? 3 : Key;
    QString result = Value;
    // Code units below 32 are left alone. XOR with a key under 32 changes only the low five bits,
    // so a unit of 32 or more stays at 32 or more, and a second call with the same key restores
    // the text. Example: 'A' (65) with key 3 becomes 'B' (66), and 'B' becomes 'A' again.
    for (QChar& c : result) {
        if (c.unicode() >= 32)
            c = QChar(c.unicode() ^ key);
    }
    return result;
}

void TGUXBase::EmptyControls(QWidget* AForm)
{
    for (TGUXLabel* label : AForm->findChildren<TGUXLabel*>())
        label->ValueReset();
}

void TGUXBase::SetFocusColor(QWidget* AForm, TColor FocusColor)
{
    for (TGUXComboBox* combo : AForm->findChildren<TGUXComboBox*>())
        combo->setFocusColor(FocusColor);
}

QString TGUXBase::GetWinUserName() { return SystemInfo::userName(); }

QString TGUXBase::GetMachineName() { return SystemInfo::computerName(); }

QString TGUXBase::GetInstallPathName() { return GetProgramFolderName(); }

bool TGUXBase::IsDirectoryWritable(const QString& Dir)
{
    // QTemporaryFile fills the XXXXXX with a unique suffix. Opening creates the file in Dir, and
    // the file is removed when probe goes out of scope.
    QTemporaryFile probe(QDir(Dir).filePath(QStringLiteral("DAXXXXXX")));
    return probe.open();
}

QString TGUXBase::UnQuote(const QString& Value)
{
    // Values shorter than two characters are returned unchanged. Either quote sign counts at each
    // end and the two need not match, so 'abc" also becomes abc.
    if (Value.size() >= 2) {
        const QChar first = Value.front();
        const QChar last = Value.back();
        const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
        if (isQuote(first) && isQuote(last))
            return Value.mid(1, Value.size() - 2);
    }
    return Value;
}

qint64 TGUXBase::Round(double Value) { return RoundHalfAway(Value); }

double TGUXBase::Round(double Value, int Komma) { return RoundToDecimals(Value, Komma); }

bool TGUXBase::ShellOpen(const QString& URL) { return OpenDocument(URL); }

bool TGUXBase::ShellExecuteAndWait(const QString& AppName, const QStringList& AppArgs, int Wait, unsigned& ExitCode)
{
    ExitCode = 0;
    // The working directory is the folder of the unquoted program path.
    const QString program = UnQuote(AppName);
    const QString folder = QFileInfo(program).absolutePath();
    if (Wait <= 0) {
        // Nothing to wait for (there is no "idle" state here): the program runs on.
        return QProcess::startDetached(program, AppArgs, folder);
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(AppArgs);
    process.setWorkingDirectory(folder);
    process.start();
    // If the program fails to start, the call returns false and ExitCode stays 0.
    if (!process.waitForStarted())
        return false;
    // On time-out the process is killed and waited for before the call returns.
    if (!process.waitForFinished(Wait)) {
        process.kill();
        process.waitForFinished();
        ExitCode = 1;
        return false;
    }
    ExitCode = unsigned(process.exitCode());
    return true;
}

QString TGUXBase::GetWhere(const QString& Value)
{
    const QString upper = Value.toUpper();
    // The search runs on an uppercased copy so "where" in any case matches. The text is then cut
    // from the original value, which keeps its case.
    const qsizetype where = upper.indexOf(QStringLiteral("WHERE "));
    if (where < 0)
        return {};
    const qsizetype start = where + 6;
    qsizetype end = -1;
    // The keywords are tried in this order, and the first one found after WHERE ends the clause;
    // with none found, the rest of the text is taken. Example: "select * from t where a = 1 order
    // by b" gives "a = 1".
    for (const char* keyword : {"GROUP", "HAVING", "ORDER"}) {
        end = upper.indexOf(QLatin1String(keyword), start);
        if (end >= 0)
            break;
    }
    return (end < 0 ? Value.mid(start) : Value.mid(start, end - start)).trimmed();
}

QString TGUXBase::GetFileMD5(const QString& FileName)
{
    QFile file(FileName);
    // A missing or unreadable file gives an empty string, not a hash.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    // The digest comes back as 32 lowercase hex digits.
    return QString::fromLatin1(hash.result().toHex());
}

QString TGUXBase::GetParameterValue(const QString& ParamName)
{
    const QStringList args = QCoreApplication::arguments();
    // Index 0 is the program itself. Arguments have the form name=value, the name is compared
    // without case and the first match wins. With "DB=Test" on the command line,
    // GetParameterValue("db") gives "Test"; an argument starting with "=" never matches.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const qsizetype eq = args.at(i).indexOf(QLatin1Char('='));
        if (eq > 0 && args.at(i).left(eq).compare(ParamName, Qt::CaseInsensitive) == 0)
            return args.at(i).mid(eq + 1);
    }
    return {};
}

// Id128 gives 32 hex digits without braces or hyphens, and these are uppercased.
QString TGUXBase::GetCleanGUID() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }
