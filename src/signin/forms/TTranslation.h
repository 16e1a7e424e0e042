#pragma once

#include "signin/forms/TTranslationResult.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class SqlQuery;

// Texts of the user interface in another language, read from the language
// database "<program folder>/../languages/<IDENT>.db3" (IDENT from section
// LANGUAGE of jex15.cfg in the program folder, default "DE").
//
// One shared instance per process, created by GetInstance(form) and kept
// until the process ends. While it exists, TranslateText() answers through
// GetString(). A missing language file is silent: defaults everywhere.
class TTranslation {
public:
    ~TTranslation();

    static TTranslation* GetInstance(QWidget* Form);
    static TTranslation* GetInstance();

    // The text of an identifier from table "strings", else Default; "<br>"
    // and "<BR>" become LF CR.
    QString GetString(const QString& Identifier, const QString& Default);

    QWidget* Form() const { return FFormHandle; }
    void SetForm(QWidget* Form);
    // Applies the current form's rows to its labels, edit labels, group boxes,
    // panels, pages, menu items and grid headers.
    void Translate();
    // Writes the German texts of a form into the developer database.
    void WriteFormTranslations(QWidget* Form);
    void DeleteDeveloperDB();

    quint32 ElapsedTime() const { return quint32(FTimer.elapsed()); }
    bool ErrorFlag() const { return FErrorFlag; }
    QString Database() const { return FDatabase; }
    QString DeveloperDatabase() const { return FDeveloperDatabase; }
    QString Language() const { return FLanguage; }

    // The language identifier from jex15.cfg in the given folder; anything but
    // 1 to 8 letters gives "DE" (the identifier becomes part of a file path).
    static QString ReadLanguage(const QString& programFolder);
    // Full path of a language database for a program folder and identifier.
    static QString DatabasePath(const QString& programFolder, const QString& language);

    // Database failures are shown in a plain message box, once per instance.
    // Tests replace the box.
    using MessageHandler = std::function<void(const QString& text)>;
    static void SetMessageHandler(MessageHandler handler);

    // The folder the language database is found from; empty: the program's
    // folder (tests point it at a scratch folder).
    static void SetProgramFolder(const QString& folder);

    // Drops the shared instance (for tests; the program keeps it to the end).
    static void ResetInstance();

private:
    explicit TTranslation(QWidget* Form);
    bool GetComponentTexts(const QString& componentName, TTranslationResult& result);
    void ApplyTexts(QObject* component, const TTranslationResult& row);
    QString GermanText(QObject* component, const QWidget* form) const;
    void OpenConnection(const QString& file, bool forceCreate);
    void CloseConnection();
    void ReportError(const QString& text);
    QString FormTableName() const;

    QString FConnectionName;
    QString FDatabase;
    QString FDeveloperDatabase;
    std::unique_ptr<SqlQuery> FQuery;
    QWidget* FFormHandle = nullptr;
    QString FLanguage;
    QElapsedTimer FTimer;
    bool FErrorFlag = false;
    bool FErrorShown = false;
};
