/*
 * Translates form texts from a per-language SQLite database beside the program folder, and can
 * write a form's current texts into a developer database. One shared instance, made by
 * GetInstance, opens the language database read-only and registers GetString as the global text
 * lookup; ResetInstance removes both. Lookups share one SqlQuery on a named connection:
 * GetComponentTexts reads a component's row from the form's table, and GetString reads the strings
 * table. Translate walks a form's children and applies the found texts by widget kind. Errors are
 * shown once per instance, through the handler when one is set.
 */
#include "signin/TTranslation.h"

#include "platform/EDatabaseError.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SqlQuery.h"
#include "signin/TranslateText.h"
#include "ui/TGUXDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTabWidget>
#include <QWidget>

namespace {
std::unique_ptr<TTranslation>& sharedInstance()
{
    // Function-local statics are created on first call, so no order of static initialisation
    // between units matters.
    static std::unique_ptr<TTranslation> instance;
    return instance;
}

// Empty means Paths::programFolder() is used. SetProgramFolder only takes effect if called before
// the instance exists, because the constructor reads the folder once.
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

TTranslation::MessageHandler& messageHandler()
{
    static TTranslation::MessageHandler handler;
    return handler;
}

// The plain message box of this unit: no icon, no heading, one OK button.
void showPlainMessage(const QString& text)
{
    // One dialog is reused for every message, and its look is set again before each Show.
    static TGUXDialog plain;
    plain.setErrorType(TGUXErrorType::etEmpty);
    plain.setInstructionText(QString());
    plain.Show(text);
}

// Table names come from the program's own form names; anything else is refused
// instead of being pasted into SQL.
bool isPlainIdentifier(const QString& name)
{
    // For example, "TfrmMain" passes, while "Form 1" or "Form-1" is refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

QTabWidget* tabWidgetOfPage(QObject* component)
{
    auto* page = qobject_cast<QWidget*>(component);
    if (!page || !page->parentWidget())
        return nullptr;
    // A tab page's parent is the tab widget's inner stack, whose parent is the QTabWidget; indexOf
    // confirms the widget is really one of its pages.
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// In-house controls publish their caption texts as properties.
const char* const labelCaptionProperty = "LabelCaption";
const char* const captionTextProperty = "CaptionText";

bool hasProperty(QObject* component, const char* name)
{
    // The lookup uses the meta-object, so only declared properties count, not dynamic ones.
    return component->metaObject()->indexOfProperty(name) >= 0;
}
}  // namespace

TTranslation::TTranslation(QWidget* Form)
    : FConnectionName(QStringLiteral("tempalo_translation"))
    , FFormHandle(Form)
{
    FTimer.start();
    const QString programFolder =
        programFolderOverride().isEmpty() ? Paths::programFolder() : programFolderOverride();
    FLanguage = ReadLanguage(programFolder);
    // For example, program folder "/opt/app/bin" with language "EN" gives
    // "/opt/app/languages/EN.db3".
    FDatabase = DatabasePath(programFolder, FLanguage);
    FDeveloperDatabase = DatabasePath(programFolder, QStringLiteral("developer"));
    // A missing file sets FErrorFlag, after which every lookup returns its default and no message
    // appears.
    if (!QFile::exists(FDatabase)) {
        FErrorFlag = true;
        return;
    }
    try {
        // When opening fails, FErrorFlag stays false. Later lookups find no query and return their
        // defaults, and no second message appears because FErrorShown is already set.
        OpenConnection(FDatabase, false);
    } catch (const EDatabaseError& error) {
        ReportError(error.message());
    }
}

TTranslation::~TTranslation()
{
    // The query is dropped before the connection, so nothing still uses the connection when it is
    // removed.
    FQuery.reset();
    CloseConnection();
}

TTranslation* TTranslation::GetInstance(QWidget* Form)
{
    auto& instance = sharedInstance();
    if (instance) {
        // An existing instance only switches form; the language and database stay as first read.
        instance->SetForm(Form);
    } else {
        instance.reset(new TTranslation(Form));
        TTranslation* translation = instance.get();
        // The lambda keeps a raw pointer, which is why ResetInstance clears the lookup before
        // destroying the instance.
        SetTranslationLookup([translation](const QString& identifier, const QString& defaultText) {
            return translation->GetString(identifier, defaultText);
        });
    }
    return instance.get();
}

TTranslation* TTranslation::GetInstance()
{
    return sharedInstance().get();
}

void TTranslation::ResetInstance()
{
    if (sharedInstance()) {
        SetTranslationLookup({});
        sharedInstance().reset();
    }
}

void TTranslation::SetProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

void TTranslation::SetMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

QString TTranslation::ReadLanguage(const QString& programFolder)
{
    const IniFile ini(QDir(programFolder).filePath(QStringLiteral("jex15.cfg")));
    // "DE" is used when the file or the key is absent.
    const QString ident = ini.readString(QStringLiteral("LANGUAGE"), QStringLiteral("IDENT"), QStringLiteral("DE"));
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,8}$"));
    // Only 1 to 8 letters are accepted, because the ident becomes part of a file path; anything
    // else falls back to "DE".
    return letters.match(ident).hasMatch() ? ident : QStringLiteral("DE");
}

QString TTranslation::DatabasePath(const QString& programFolder, const QString& language)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/../languages/") + language + QStringLiteral(".db3"));
}

void TTranslation::OpenConnection(const QString& file, bool forceCreate)
{
    // The old connection is closed and removed first, because addDatabase with the same name would
    // replace a connection that is still registered.
    CloseConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
    db.setDatabaseName(file);
    // Without ForceCreateDatabase the file must exist: open it read-only.
    if (!forceCreate)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError());
    // Each open makes a new query bound to the new connection.
    FQuery = std::make_unique<SqlQuery>(db);
}

void TTranslation::CloseConnection()
{
    FQuery.reset();
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    {
        // The local handle lives in its own block so it is destroyed before removeDatabase; Qt
        // expects no handle to the connection to remain at that point.
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

// A broken language database would otherwise show one box per text.
void TTranslation::ReportError(const QString& text)
{
    if (FErrorShown)
        return;
    FErrorShown = true;
    if (messageHandler())
        messageHandler()(text);
    else
        showPlainMessage(text);
}

QString TTranslation::FormTableName() const
{
    // The form's objectName is the table name in the language database.
    return FFormHandle ? FFormHandle->objectName() : QString();
}

void TTranslation::SetForm(QWidget* Form)
{
    FFormHandle = Form;
    // This closes any result still open from the previous form before lookups for the new one.
    if (!FErrorFlag && FQuery)
        FQuery->close();
}

bool TTranslation::GetComponentTexts(const QString& componentName, TTranslationResult& result)
{
    if (FErrorFlag)
        return false;
    const QString table = FormTableName();
    bool found = false;
    try {
        if (!FQuery)
            throw EDatabaseError(QStringLiteral("Die Sprachdatenbank ist nicht verbunden: ") + FDatabase);
        // The name is checked before the statement is built, because it is pasted into the SQL
        // inside double quotes.
        if (!isPlainIdentifier(table))
            throw EDatabaseError(QStringLiteral("Ungültiger Formularname: ") + table);
        FQuery->setSql(QStringLiteral("SELECT caption, header, hint FROM \"%1\" WHERE component = :component").arg(table));
        FQuery->bind(QStringLiteral("component"), componentName);
        FQuery->open();
        // Only the first row is used; in tables that WriteFormTranslations creates, component is
        // the primary key.
        if (!FQuery->eof()) {
            result.Caption = FQuery->asString(QStringLiteral("caption"));
            result.Header = FQuery->asString(QStringLiteral("header"));
            result.Hint = FQuery->asString(QStringLiteral("hint"));
            found = true;
        }
    } catch (const EDatabaseError& error) {
        ReportError(error.message());
    }
    // The query is closed on every path, also after an error, so the shared query is idle for the
    // next lookup.
    if (FQuery)
        FQuery->close();
    return found;
}

QString TTranslation::GetString(const QString& Identifier, const QString& Default)
{
    // Default is returned when the flag is set, when no row is found and when the lookup fails.
    QString result = Default;
    if (!FErrorFlag) {
        try {
            if (!FQuery)
                throw EDatabaseError(QStringLiteral("Die Sprachdatenbank ist nicht verbunden: ") + FDatabase);
            FQuery->setSql(QStringLiteral("SELECT value FROM strings WHERE identifier = :identifier"));
            FQuery->bind(QStringLiteral("identifier"), Identifier);
            FQuery->open();
            if (!FQuery->eof())
                result = FQuery->asString(QStringLiteral("value"));
        } catch (const EDatabaseError& error) {
            ReportError(error.message());
        }
        if (FQuery)
            FQuery->close();
    }
    // LF then CR, case-sensitive: a mixed-case tag stays.
    const QString lineBreak = QStringLiteral("\n\r");
    // For example, "A<br>B" becomes "A", LF, CR, "B".
    result.replace(QStringLiteral("<br>"), lineBreak);
    result.replace(QStringLiteral("<BR>"), lineBreak);
    return result;
}

void TTranslation::Translate()
{
    if (FErrorFlag || !FFormHandle)
        return;
    // findChildren searches recursively, so nested widgets and actions are all translated.
    const QList<QObject*> components = FFormHandle->findChildren<QObject*>();
    for (QObject* component : components) {
        if (component->objectName().isEmpty())
            continue;
        TTranslationResult row;
        row.Reset();
        if (!GetComponentTexts(component->objectName(), row))
            continue;
        ApplyTexts(component, row);
    }
}

void TTranslation::ApplyTexts(QObject* component, const TTranslationResult& row)
{
    // The checks do not exclude each other: a component matching several of them, such as a QLabel
    // that also has a LabelCaption property, gets the caption through each one.
    if (auto* action = qobject_cast<QAction*>(component))
        action->setText(row.Caption);
    if (hasProperty(component, labelCaptionProperty))
        component->setProperty(labelCaptionProperty, row.Caption);
    if (hasProperty(component, captionTextProperty))
        component->setProperty(captionTextProperty, row.Caption);
    if (QTabWidget* tabs = tabWidgetOfPage(component))
        tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(component)), row.Caption);
    if (auto* group = qobject_cast<QGroupBox*>(component))
        group->setTitle(row.Caption);
    if (auto* grid = qobject_cast<QAbstractItemView*>(component); grid && grid->model()) {
        // Header holds comma-separated column titles. Titles beyond the model's columns are
        // dropped, and columns without a title keep theirs. For example, "Name, Date" on three
        // columns sets columns 0 and 1 to "Name" and "Date".
        const QStringList headers = row.Header.split(QLatin1Char(','));
        for (int column = 0; column < headers.size() && column < grid->model()->columnCount(); ++column)
            grid->model()->setHeaderData(column, Qt::Horizontal, headers.at(column).trimmed());
    }
    if (auto* label = qobject_cast<QLabel*>(component))
        label->setText(row.Caption);
}

// The order decides which text wins when several apply: action, button, CaptionText property,
// group box title, LabelCaption property, then label.
QString TTranslation::GermanText(QObject* component) const
{
    if (auto* action = qobject_cast<QAction*>(component)) {
        const QString text = action->text();
        // Separators and "-" entries give no text, so they are not written.
        return action->isSeparator() || text == QLatin1String("-") ? QString() : text;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(component))
        return button->text();
    if (hasProperty(component, captionTextProperty))
        return component->property(captionTextProperty).toString();
    if (auto* group = qobject_cast<QGroupBox*>(component))
        return group->title();
    if (hasProperty(component, labelCaptionProperty))
        return component->property(labelCaptionProperty).toString();
    if (auto* label = qobject_cast<QLabel*>(component))
        return label->text();
    return {};
}

void TTranslation::WriteFormTranslations(QWidget* Form)
{
    if (!Form)
        return;
    const QString table = Form->objectName();
    if (!isPlainIdentifier(table))
        throw EDatabaseError(QStringLiteral("Ungültiger Formularname: ") + table);

    // Back to the language database in every case, also when CREATE TABLE fails.
    struct SwitchBack {
        TTranslation* self;
        // This runs both on normal exit and when CREATE TABLE or the developer open throws. It
        // catches its own errors, because a throw from a destructor during unwinding would end the
        // program.
        ~SwitchBack()
        {
            try {
                if (self->FErrorFlag)
                    self->CloseConnection();
                else
                    self->OpenConnection(self->FDatabase, false);
            } catch (const EDatabaseError& error) {
                self->ReportError(error.message());
            }
        }
    } switchBack{this};

    // The developer database is created if missing and opened writable. If CREATE TABLE fails, for
    // example because the table exists, the exception leaves this method and switchBack still
    // reopens the language database.
    OpenConnection(FDeveloperDatabase, true);
    FQuery->exec(QStringLiteral("CREATE TABLE [%1] ([component] VARCHAR(50)  NULL PRIMARY KEY,[caption] VARCHAR(100)  "
                                "NULL,[header] VARCHAR(150)  NULL,[hint] VARCHAR(100)  NULL,[comment] VARCHAR(255)  NULL)")
                     .arg(table));
    for (QObject* component : Form->findChildren<QObject*>()) {
        const QString text = GermanText(component);
        if (text.isEmpty() || component->objectName().isEmpty())
            continue;
        // Each insert is caught separately, so one failing row, such as a component name already
        // in the table, does not stop the rest; only the first error is shown.
        try {
            FQuery->setSql(QStringLiteral("INSERT INTO %1 (component, caption, header, hint) VALUES (:component, "
                                          ":caption, :header, :hint)")
                               .arg(table));
            FQuery->bind(QStringLiteral("component"), component->objectName());
            FQuery->bind(QStringLiteral("caption"), text);
            FQuery->bind(QStringLiteral("header"), QString());
            FQuery->bind(QStringLiteral("hint"), QString());
            FQuery->exec();
        } catch (const EDatabaseError& error) {
            ReportError(error.message());
        }
    }
}

void TTranslation::DeleteDeveloperDB()
{
    // The existence test keeps a missing file from counting as a failure; whether remove succeeded
    // is not reported.
    if (QFile::exists(FDeveloperDatabase))
        QFile::remove(FDeveloperDatabase);
}
