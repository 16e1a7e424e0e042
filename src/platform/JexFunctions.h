#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// Small helpers every part of the program uses: number texts, version texts and
// captions, special folders, commercial rounding, environment and names.

// Version numbers and file flags as a Windows version block carries them.
struct TJEXVersionInfo {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    unsigned fileFlags = 0;
    bool valid = false;
};

// CSIDL numbers that callers pass to GetSpecialFolder.
constexpr int CSIDL_LOCAL_APPDATA = 28;
constexpr int CSIDL_COMMON_DOCUMENTS = 46;

QString FloatToDotStr(double value);
bool OpenDocument(const QString& target);

TJEXVersionInfo ProgramVersionInfo();
// The version numbers alone ("1.5.2", "1.5.2 Build 17", "1.5.2.17"); "??" when unreadable.
QString VersionNumberText(const TJEXVersionInfo& info, bool Short, bool WithBuild);
QString GetVersionText(bool Short, bool WithBuild);
QString GetVersionText(const TJEXVersionInfo& info, bool Short, bool WithBuild);
QString GetFullVersionText();
QString GetFullVersionText(const TJEXVersionInfo& info);
QString FormCaption(const QString& text);
void SetFormCaption(QWidget* form, const QString& text);
bool Is64BitBuild();

QString GetSpecialFolder(int csidl);
QString GetEnvironmentValue(const QString& name);
QString GetWindowsUserName();
QString GetWindowsComputerName();
QString GetProgramFolderName();

qint64 RoundHalfAway(double value);
double RoundToDecimals(double value, int decimals);

// The application title, also the name under which local settings are kept.
extern const char* const ApplicationTitle;
