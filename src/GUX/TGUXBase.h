#pragma once

#include "GUX/GUXColor.h"

#include <QString>
#include <QStringList>

class QWidget;
class TGUXButton;

// Class-level helpers of the control library; never instantiated.
class TGUXBase {
public:
    TGUXBase() = delete;

    // Logical DPI of the form's screen (or the first screen) / 96; 1 for a
    // form whose "Scaled" property is false.
    static double GetScaledFactor(const QWidget* AForm = nullptr);
    // Releases every TGUXButton directly on the panel, then presses Active.
    static void ResetNaviButtons(QWidget* APanel, TGUXButton* Active);

    static QString CombinePaths(const QStringList& Paths, bool WithTrailingPathDelimiter);
    static void ControlColor(QWidget* AForm, TColor AColor);
    static QString CopyStr(const QString& Value, int StartIndex, int Count, bool Elipsis);
    // The client manager's scrambler; it picks the program's key when none is given.
    static QString EncodeString(const QString& StrValue, const QString& Key = {});
    static QString DecodeString(const QString& CryptedString, const QString& Key = {});
    static QString CryptString(const QString& Value, int Key);
    static void EmptyControls(QWidget* AForm);
    static void ResetControlsChange(QWidget*) {}
    static bool IsControlsChanged(QWidget*) { return false; }
    static void SetFocusColor(QWidget* AForm, TColor FocusColor);
    static QString GetWinUserName();
    static QString GetMachineName();
    static QString GetInstallPathName();
    static bool IsDirectoryWritable(const QString& Dir);
    static QString UnQuote(const QString& Value);
    static qint64 Round(double Value);
    static double Round(double Value, int Komma);
    static bool ShellOpen(const QString& URL);
    // Starts a program from an argument list (never a shell line). Wait > 0:
    // wait that many ms for it to end, killed with code 1 on time-out (false).
    static bool ShellExecuteAndWait(const QString& AppName, const QStringList& AppArgs, int Wait,
                                    unsigned& ExitCode);
    static QString GetWhere(const QString& Value);
    static QString GetFileMD5(const QString& FileName);
    static QString GetParameterValue(const QString& ParamName);
    static QString GetCleanGUID();
};
