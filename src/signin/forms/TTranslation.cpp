/*
 * Reads translated user-interface texts from a per-language SQLite database and writes a form's
 * German texts into a developer database. One owned instance lives in a function-local static.
 * GetInstance(form) creates it, points it at the current form and registers GetString as the
 * TranslateText lookup; ResetInstance removes that lookup before destroying the instance. Form
 * texts come from a table named after the form's object name, one row per named child component,
 * and are applied per widget kind. A single named connection is shared: WriteFormTranslations
 * switches it to the developer database and back, and lookups close the query after use.
 */
#include "signin/forms/TTranslation.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGlowButton.h"
#include "GUX/TGUXGroupBox.h"
#include "platform/EDatabaseError.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SqlQuery.h"
#include "signin/TranslateText.h"
#include "ui/TGUXDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTabWidget>
#include <QWidget>

namespace {
// Owner of the shared translation. It is empty until the first GetInstance(form) and again after
// ResetInstance; being function-local, it is built on first call whatever the static
// initialisation order.
std::unique_ptr<TTranslation>& sharedInstance()
{
    static std::unique_ptr<TTranslation> instance;
    return instance;
}

// Folder set by SetProgramFolder; while it is empty the constructor falls back to
// Paths::programFolder(). It is read only when an instance is constructed, so it must be set
// before the first GetInstance(form).
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// Replacement for the message box used by ReportError; an empty function means the plain box is
// shown.
TTranslation::MessageHandler& messageHandler()
{
    static TTranslation::MessageHandler handler;
    return handler;
}

// The plain message box of this unit: no icon, no heading, one OK button.
void showPlainMessage(const QString& text)
{
    // One dialog object is reused for every message of this unit, with its type and instruction
    // text set on each call before Show.
    static TGUXDialog plain;
    plain.setErrorType(TGUXErrorType::etEmpty);
    plain.setInstructionText(QString());
    plain.Show(text);
}

// Table names come from the program's own form names; anything else is refused
// instead of being pasted into SQL.
bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The whole name must match: e.g. frmLogin passes, while a name with a blank, quote, hyphen or
    // leading digit fails.
    return identifier.match(name).hasMatch();
}

// Returns the tab widget when the component is one of its pages. A page's parent is the tab
// widget's internal stack, so the tab widget is the grandparent, and indexOf confirms the page is
// really listed; any other widget, or a non-widget, gives nullptr.
QTabWidget* tabWidgetOfPage(QObject* component)
{
    auto* page = qobject_cast<QWidget*>(component);
    if (!page || !page->parentWidget())
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// The in-house label and group box keep their text in the property Caption.
const char* const captionProperty = "Caption";

bool hasCaptionProperty(QObject* component)
{
    return component->metaObject()->indexOfProperty(captionProperty) >= 0;
}

QString labelCaption(QLabel* label)
{
    // Looked up through the meta-object at run time, so a QLabel subclass that declares Caption is
    // read through it and a plain QLabel through text().
    return hasCaptionProperty(label) ? label->property(captionProperty).toString() : label->text();
}

void setLabelCaption(QLabel* label, const QString& text)
{
    if (hasCaptionProperty(label))
        label->setProperty(captionProperty, text);
    else
        label->setText(text);
}

bool isGroupBox(QObject* component)
{
    return qobject_cast<QGroupBox*>(component) || qobject_cast<TGUXGroupBox*>(component);
}

QString groupBoxCaption(QObject* component)
{
    // A QGroupBox keeps its text in title; the other kind accepted by isGroupBox, TGUXGroupBox, is
    // read through Caption.
    if (auto* group = qobject_cast<QGroupBox*>(component))
        return group->title();
    return component->property(captionProperty).toString();
}

void setGroupBoxCaption(QObject* component, const QString& text)
{
    if (auto* group = qobject_cast<QGroupBox*>(component))
        group->setTitle(text);
    else
        component->setProperty(captionProperty, text);
}

// An edit with label: a line edit and the label whose buddy it is.
QLabel* editLabel(QObject* component, const QWidget* form)
{
    // Only line edits qualify: a label whose buddy is a combo box or check box is not found here
    // and is translated through its own row instead.
    auto* edit = qobject_cast<QLineEdit*>(component);
    if (!edit || !form)
        return nullptr;
    // Searches every label of the form, nested ones included, and takes the first whose buddy is
    // this edit; no match gives nullptr.
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->buddy() == edit)
            return label;
    }
    return nullptr;
}

// Column headers are stored as comma text: items separated by commas or
// blanks, double quotes around an item that holds either ("" inside for a quote).
QStringList fromCommaText(const QString& text)
{
    // Worked example: a, "b c","x""y" gives the three items a, b c and x"y; an empty or all-blank
    // text gives an empty list.
    QStringList items;
    qsizetype i = 0;
    // Every control character from 1 to 32, space included, counts as a blank; character 0 does
    // not.
    const auto isSeparatorSpace = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
    while (i < text.size() && isSeparatorSpace(text.at(i)))
        ++i;
    while (i < text.size()) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < text.size()) {
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote inside a quoted item stands for one quote and a single quote
                    // closes the item; text that ends without a closing quote keeps what was read.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // An unquoted item ends at a comma or a blank, so Net Sum without quotes becomes two
            // items, Net and Sum.
            while (i < text.size() && text.at(i) != QLatin1Char(',') && !isSeparatorSpace(text.at(i)))
                item += text.at(i++);
        }
        items << item;
        while (i < text.size() && isSeparatorSpace(text.at(i)))
            ++i;
        // Blanks around a comma are skipped; without a comma the next item simply starts after the
        // blanks.
        if (i < text.size() && text.at(i) == QLatin1Char(',')) {
            ++i;
            while (i < text.size() && isSeparatorSpace(text.at(i)))
                ++i;
            if (i == text.size())
                items << QString();  // a trailing comma ends with an empty item
        }
    }
    return items;
}

void setColumnHeaders(QObject* component, const QString& headerText)
{
    // An empty header text gives no headers and changes nothing.
    const QStringList headers = fromCommaText(headerText);
    // The early return keeps a TDBJEXGrid out of the generic item-view branch; e.g. headers
    // Nr,Name go to grid columns 1 and 2.
    if (auto* grid = qobject_cast<TDBJEXGrid*>(component)) {
        // Column 0 is the grid's fixed indicator column: the headers name the data columns.
        for (int i = 0; i < headers.size(); ++i)
            grid->setColumnHeader(i + 1, headers.at(i));
        return;
    }
    // Other item views need a model. Headers beyond the model's column count are dropped, and
    // columns without a header keep what they had.
    if (auto* view = qobject_cast<QAbstractItemView*>(component); view && view->model()) {
        for (int column = 0; column < headers.size() && column < view->model()->columnCount(); ++column)
            view->model()->setHeaderData(column, Qt::Horizontal, headers.at(column));
    }
}
}  // namespace

// The language and both database paths are resolved first, so Database(), DeveloperDatabase() and
// Language() are set even when no language file exists. The timer starts here, and ElapsedTime()
// measures from this point.
TTranslation::TTranslation(QWidget* Form)
    : FConnectionName(QStringLiteral("tempalo_translation"))
    , FFormHandle(Form)
{
    FTimer.start();
    const QString programFolder =
        programFolderOverride().isEmpty() ? Paths::programFolder() : programFolderOverride();
    FLanguage = ReadLanguage(programFolder);
    FDatabase = DatabasePath(programFolder, FLanguage);
    FDeveloperDatabase = DatabasePath(programFolder, QStringLiteral("developer"));
    // A missing language file sets FErrorFlag without any message; lookups then return defaults
    // and Translate does nothing.
    if (!QFile::exists(FDatabase)) {
        FErrorFlag = true;
        return;
    }
    // A file that exists but cannot be opened is reported, yet FErrorFlag stays false. FQuery
    // remains null, so later lookups raise the not-connected error, which ReportError drops after
    // the first box.
    try {
        OpenConnection(FDatabase, false);
    } catch (const EDatabaseError& error) {
        ReportError(error.userText());
    }
}

// The query is dropped before the connection is removed, so nothing still uses the connection when
// removeDatabase runs.
TTranslation::~TTranslation()
{
    FQuery.reset();
    CloseConnection();
}

// A later call with another form only retargets the existing instance; the language and databases
// chosen at first construction stay.
TTranslation* TTranslation::GetInstance(QWidget* Form)
{
    auto& instance = sharedInstance();
    if (instance) {
        instance->SetForm(Form);
    } else {
        instance.reset(new TTranslation(Form));
        TTranslation* translation = instance.get();
        // The lambda holds a raw pointer, valid only while sharedInstance owns the object;
        // ResetInstance clears this lookup before destroying it.
        SetTranslationLookup([translation](const QString& identifier, const QString& defaultText) {
            return translation->GetString(identifier, defaultText);
        });
    }
    return instance.get();
}

TTranslation* TTranslation::GetInstance()
{
    // Never creates: returns nullptr before the first GetInstance(form) or after ResetInstance.
    return sharedInstance().get();
}

void TTranslation::ResetInstance()
{
    if (sharedInstance()) {
        // The lookup is cleared before the instance is destroyed, so TranslateText falls back to
        // the defaults instead of calling into the destroyed object.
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
    // Reads IDENT from section LANGUAGE of jex15.cfg, with DE when it is absent. E.g. IDENT=EN
    // gives EN, while ../x or a value of nine letters gives DE.
    const IniFile ini(QDir(programFolder).filePath(QStringLiteral("jex15.cfg")), {QStringLiteral("LANGUAGE")});
    const QString ident = ini.readString(QStringLiteral("LANGUAGE"), QStringLiteral("IDENT"), QStringLiteral("DE"));
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{1,8}$"));
    return letters.match(ident).hasMatch() ? ident : QStringLiteral("DE");
}

QString TTranslation::DatabasePath(const QString& programFolder, const QString& language)
{
    // E.g. program folder /opt/app/bin and EN give /opt/app/languages/EN.db3, with cleanPath
    // resolving the .. segment.
    return QDir::cleanPath(programFolder + QStringLiteral("/../languages/") + language + QStringLiteral(".db3"));
}

void TTranslation::OpenConnection(const QString& file, bool forceCreate)
{
    // Closing first removes any connection under the same name, so addDatabase does not replace
    // one that is still in use.
    CloseConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
    db.setDatabaseName(file);
    // Without ForceCreateDatabase the file must exist: open it read-only.
    if (!forceCreate)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // A failed open throws and leaves FQuery null; the constructor and SwitchBack catch it, while
    // WriteFormTranslations lets it reach its caller.
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError());
    // Each open makes a fresh query bound to the new connection.
    FQuery = std::make_unique<SqlQuery>(db);
}

void TTranslation::CloseConnection()
{
    // The query goes first because it refers to the connection being removed; with no connection
    // registered the method only resets the query and returns.
    FQuery.reset();
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    {
        // The handle lives in its own block so it is released before removeDatabase, which needs
        // no copies of the connection left.
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

// A broken language database would otherwise show one box per text.
void TTranslation::ReportError(const QString& text)
{
    // FErrorShown is never cleared, so an instance shows at most one database error in its
    // lifetime; later ones are dropped silently.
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
    // The form's object name is the table name, e.g. frmLogin. With no form the name is empty and
    // fails the identifier check in GetComponentTexts.
    return FFormHandle ? FFormHandle->objectName() : QString();
}

void TTranslation::SetForm(QWidget* Form)
{
    // Any open query is closed so the first lookup for the new form starts from a closed query.
    FFormHandle = Form;
    if (!FErrorFlag && FQuery)
        FQuery->close();
}

// Fills result with the component's caption, header and hint, and returns true only when a row
// exists; any database error is reported and gives false.
bool TTranslation::GetComponentTexts(const QString& componentName, TTranslationResult& result)
{
    if (FErrorFlag)
        return false;
    const QString table = FormTableName();
    bool found = false;
    try {
        if (!FQuery)
            throw EDatabaseError(QStringLiteral("Die Sprachdatenbank ist nicht verbunden: ") + FDatabase);
        if (!isPlainIdentifier(table))
            throw EDatabaseError(QStringLiteral("Ungültiger Formularname: ") + table);
        // The table name is inserted only after the identifier check and is quoted; the component
        // name travels as a bound value.
        FQuery->setSql(QStringLiteral("SELECT caption, header, hint FROM \"%1\" WHERE component = :component").arg(table));
        FQuery->bind(QStringLiteral("component"), componentName);
        FQuery->open();
        if (!FQuery->eof()) {
            result.Caption = FQuery->asString(QStringLiteral("caption"));
            result.Header = FQuery->asString(QStringLiteral("header"));
            result.Hint = FQuery->asString(QStringLiteral("hint"));
            found = true;
        }
    } catch (const EDatabaseError& error) {
        ReportError(error.userText());
    }
    // Closed on success and failure alike, so the next setSql starts without an open result.
    if (FQuery)
        FQuery->close();
    return found;
}

QString TTranslation::GetString(const QString& Identifier, const QString& Default)
{
    // Default is the answer when FErrorFlag is set, when no row matches and when the lookup fails.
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
            ReportError(error.userText());
        }
        if (FQuery)
            FQuery->close();
    }
    // LF then CR, case-sensitive: a mixed-case tag stays.
    const QString lineBreak = QStringLiteral("\n\r");
    // Applied to database texts and defaults alike: e.g. Zeile 1<br>Zeile 2 becomes Zeile 1, LF,
    // CR, Zeile 2.
    result.replace(QStringLiteral("<br>"), lineBreak);
    result.replace(QStringLiteral("<BR>"), lineBreak);
    return result;
}

void TTranslation::Translate()
{
    // With no form or no language file nothing changes and no message is shown.
    if (FErrorFlag || !FFormHandle)
        return;
    // findChildren searches recursively, so nested widgets and actions owned by the form are
    // reached. Unnamed components cannot have a row and are skipped, and components without a row
    // keep their German text.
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

// Each kind is tested on its own, so a component derived from several gets
// every matching text. Panels are not translated: the tool bar panels hide
// their caption and the info panel draws its own headline.
void TTranslation::ApplyTexts(QObject* component, const TTranslationResult& row)
{
    // An action gets the caption as its text. A line edit hands its caption to its buddy label, so
    // the edit's row names that label.
    if (auto* action = qobject_cast<QAction*>(component))
        action->setText(row.Caption);
    if (QLabel* label = editLabel(component, FFormHandle))
        setLabelCaption(label, row.Caption);
    // A tab page's caption becomes its tab text, group boxes take the caption as title or Caption,
    // and item views take the header column as comma text.
    if (QTabWidget* tabs = tabWidgetOfPage(component))
        tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(component)), row.Caption);
    if (isGroupBox(component))
        setGroupBoxCaption(component, row.Caption);
    if (qobject_cast<QAbstractItemView*>(component))
        setColumnHeaders(component, row.Header);
    if (auto* label = qobject_cast<QLabel*>(component))
        setLabelCaption(label, row.Caption);
}

// The German text the developer database receives for a component; empty
// for components of other kinds. A label that belongs to an edit is written
// with its edit, not on its own.
QString TTranslation::GermanText(QObject* component, const QWidget* form) const
{
    // Unlike ApplyTexts, the first matching kind wins, in the order action, glow button, group
    // box, edit label, tab page, label.
    if (auto* action = qobject_cast<QAction*>(component)) {
        const QString text = action->text();
        // Separators and actions whose text is a single hyphen give empty text, so they get no
        // row.
        return action->isSeparator() || text == QLatin1String("-") ? QString() : text;
    }
    if (auto* button = qobject_cast<TGUXGlowButton*>(component))
        return button->text();
    if (isGroupBox(component))
        return groupBoxCaption(component);
    // A line edit is written with its label's caption, matching ApplyTexts, which puts the edit's
    // caption on that label.
    if (QLabel* label = editLabel(component, form))
        return labelCaption(label);
    if (QTabWidget* tabs = tabWidgetOfPage(component))
        return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(component)));
    if (auto* label = qobject_cast<QLabel*>(component)) {
        // That text is already written under the edit's name, so the label itself gets no row; a
        // label whose buddy is another kind of control is written on its own.
        if (qobject_cast<QLineEdit*>(label->buddy()))
            return {};
        return labelCaption(label);
    }
    return {};
}

// Switches the shared connection to the developer database, creates the form's table and inserts
// one row per named component that has German text, with header and hint empty. The guard below
// switches back when the method leaves, normally or by exception.
void TTranslation::WriteFormTranslations(QWidget* Form)
{
    if (!Form)
        return;
    const QString table = Form->objectName();
    // An invalid name throws before the connection is touched, so the language database stays
    // open.
    if (!isPlainIdentifier(table))
        throw EDatabaseError(QStringLiteral("Ungültiger Formularname: ") + table);

    // Back to the language database in every case, also when CREATE TABLE fails.
    struct SwitchBack {
        TTranslation* self;
        ~SwitchBack()
        {
            try {
                // With no language file there is nothing to return to, so the connection is just
                // closed; a failed reopen is reported instead of thrown, since this runs in a
                // destructor.
                if (self->FErrorFlag)
                    self->CloseConnection();
                else
                    self->OpenConnection(self->FDatabase, false);
            } catch (const EDatabaseError& error) {
                self->ReportError(error.userText());
            }
        }
    } switchBack{this};

    // forceCreate opens read-write, so SQLite creates the file when it does not yet exist; a
    // failure here reaches the caller after the guard has run.
    OpenConnection(FDeveloperDatabase, true);
    FQuery->exec(QStringLiteral("CREATE TABLE [%1] ([component] VARCHAR(50)  NULL PRIMARY KEY,[caption] VARCHAR(100)  "
                                "NULL,[header] VARCHAR(150)  NULL,[hint] VARCHAR(100)  NULL,[comment] VARCHAR(255)  NULL)")
                     .arg(table));
    for (QObject* component : Form->findChildren<QObject*>()) {
        const QString text = GermanText(component, Form);
        if (text.isEmpty() || component->objectName().isEmpty())
            continue;
        // Each insert is caught on its own, so one failing row does not stop the rest; only the
        // instance's first error is shown.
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
            ReportError(error.userText());
        }
    }
}

void TTranslation::DeleteDeveloperDB()
{
    // Removes the file when present; the result of the removal is not checked.
    if (QFile::exists(FDeveloperDatabase))
        QFile::remove(FDeveloperDatabase);
}
