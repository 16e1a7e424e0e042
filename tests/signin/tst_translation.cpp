/*
 * Tests the translation of form widgets and of text identifiers from a per-language SQLite
 * database. Before each test the program folder and a message collector are set on TTranslation,
 * and after each test the instance is reset and the language files are removed. Each test writes
 * jex15.cfg and a language database, builds a form, and calls GetInstance on it. It then checks
 * Translate, TranslateText or WriteFormTranslations against captions, headers and collected
 * messages. The developer-database tests read back what was written through a separate connection.
 */
#include "signin/forms/TTranslation.h"
#include "signin/TranslateText.h"
#include "platform/EDatabaseError.h"
#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXGlowButton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXLabel.h"

#include <QDir>
#include <QGroupBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {
// A failed QVERIFY here records the failure and returns from this helper only, so the calling test
// keeps running.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void runSql(const QString& dbFile, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lang_setup");
        db.setDatabaseName(dbFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + " in " + sql));
        db.close();
    }
    QSqlDatabase::removeDatabase("lang_setup");
}
}  // namespace

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void languageIdentifierIsLettersOnly_data();
    void languageIdentifierIsLettersOnly();
    void stringsComeFromLanguageDatabase_data();
    void stringsComeFromLanguageDatabase();
    void translateAppliesRowsByKind();
    void brokenDatabaseReportsOnce();
    void missingLanguageFileIsSilent();
    void developerDatabaseSwitchesBack();
    void inHouseControlsAndEditLabels();
    void developerDatabaseTakesKindsOfTheWriter();

private:
    void makeLanguage(const QString& ident);
    // The temporary folder holds the program folder "prog" and a sibling "languages" folder, which
    // is where DatabasePath is expected to look.
    QTemporaryDir m_dir;
    QString m_program;
    // Collects every text given to the message handler, so tests can assert that no error, or
    // exactly one, was reported.
    QStringList m_messages;
};

void TestTranslation::init()
{
    m_messages.clear();
    m_program = m_dir.filePath("prog");
    QDir().mkpath(m_program);
    QDir().mkpath(m_dir.filePath("languages"));
    TTranslation::SetProgramFolder(m_program);
    // The lambda captures this; it stays valid because cleanup resets the instance after each
    // test.
    TTranslation::SetMessageHandler([this](const QString& text) { m_messages << text; });
}

void TestTranslation::cleanup()
{
    // ResetInstance drops the shared instance and its lookup, so the next GetInstance reads the
    // configuration and database anew.
    TTranslation::ResetInstance();
    QVERIFY(!HasTranslationLookup());
    // Removing the languages folder and the config makes each test start from a program with no
    // language set.
    QDir(m_dir.filePath("languages")).removeRecursively();
    QFile::remove(QDir(m_program).filePath("jex15.cfg"));
}

void TestTranslation::makeLanguage(const QString& ident)
{
    // CRLF line ends are written here, while the identifier tests use LF, so both forms are read.
    writeFile(QDir(m_program).filePath("jex15.cfg"), "[LANGUAGE]\r\nIDENT=" + ident.toUtf8() + "\r\n");
    // The strings table serves TranslateText. The table named after the form holds one row per
    // component name, and its caption and header columns are applied by Translate.
    runSql(m_dir.filePath("languages/" + ident + ".db3"),
           {"CREATE TABLE strings (identifier TEXT, value TEXT)",
            "INSERT INTO strings VALUES ('USER_LOGIN', 'Sign in')",
            "INSERT INTO strings VALUES ('EMPTY', '')",
            "INSERT INTO strings VALUES ('LINES', 'a<br>b<BR>c<Br>d')",
            "CREATE TABLE frmTest (component VARCHAR(50) PRIMARY KEY, caption VARCHAR(100), header VARCHAR(150),"
            " hint VARCHAR(100), comment VARCHAR(255))",
            "INSERT INTO frmTest VALUES ('lblUser', 'User name:', NULL, 'x', NULL)",
            "INSERT INTO frmTest VALUES ('grpBox', 'Options', NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('grdList', '', 'Name,Date', NULL, NULL)",
            "INSERT INTO frmTest VALUES ('wOther', 'ignored', NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('lblEmpty', NULL, NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('edUser', 'Login:', NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('lblGux', 'Customer', NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('grpGux', 'Address', NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('btnGlow', 'Close', NULL, NULL, NULL)",
            "INSERT INTO frmTest VALUES ('grdJex', NULL, '\"Start date\",End', NULL, NULL)"});
}

void TestTranslation::languageIdentifierIsLettersOnly_data()
{
    QTest::addColumn<QByteArray>("cfg");
    QTest::addColumn<QString>("language");
    QTest::newRow("EN") << QByteArray("[LANGUAGE]\nIDENT=EN\n") << "EN";
    QTest::newRow("no file") << QByteArray() << "DE";
    QTest::newRow("no key") << QByteArray("[MANDANTEN]\nCOUNT=0\n") << "DE";
    // A value holding path characters is rejected and falls back to DE, so it cannot point outside
    // the languages folder.
    QTest::newRow("path") << QByteArray("[LANGUAGE]\nIDENT=../../etc/x\n") << "DE";
    // Nine letters are too many, so the default language is used.
    QTest::newRow("nine letters") << QByteArray("[LANGUAGE]\nIDENT=ABCDEFGHI\n") << "DE";
    QTest::newRow("digit") << QByteArray("[LANGUAGE]\nIDENT=E1\n") << "DE";
}

void TestTranslation::languageIdentifierIsLettersOnly()
{
    QFETCH(QByteArray, cfg);
    QFETCH(QString, language);
    // The "no file" row writes nothing; cleanup has already removed any earlier config.
    if (!cfg.isEmpty())
        writeFile(QDir(m_program).filePath("jex15.cfg"), cfg);
    QCOMPARE(TTranslation::ReadLanguage(m_program), language);
    // Even the fallback DE is expected to resolve to languages/DE.db3 beside the program folder.
    QCOMPARE(TTranslation::DatabasePath(m_program, language), QDir::cleanPath(m_dir.filePath("languages/" + language + ".db3")));
}

void TestTranslation::stringsComeFromLanguageDatabase_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("expected");
    QTest::newRow("found") << "USER_LOGIN" << "Sign in";
    // A stored empty value is returned as it is instead of the default.
    QTest::newRow("empty value wins") << "EMPTY" << "";
    // The default text is converted like a stored value. "<br>" becomes "\n\r" (not "\r\n"), and
    // the mixed-case "<bR>" is left untouched.
    QTest::newRow("missing gives default, turned") << "NOPE" << "Default\n\rzwei<bR>";
    // Only all-lower "<br>" and all-upper "<BR>" are converted. So "a<br>b<BR>c<Br>d" becomes
    // "a\n\rb\n\rc<Br>d".
    QTest::newRow("tags turned, mixed case kept") << "LINES" << "a\n\rb\n\rc<Br>d";
}

void TestTranslation::stringsComeFromLanguageDatabase()
{
    QFETCH(QString, identifier);
    QFETCH(QString, expected);
    makeLanguage("EN");
    QWidget form;
    form.setObjectName("frmTest");
    TTranslation* translation = TTranslation::GetInstance(&form);
    QVERIFY(!translation->ErrorFlag());
    QCOMPARE(translation->Language(), QStringLiteral("EN"));
    QCOMPARE(TranslateText(identifier, "Default<br>zwei<bR>"), expected);
    QVERIFY(m_messages.isEmpty());
}

void TestTranslation::translateAppliesRowsByKind()
{
    makeLanguage("EN");
    QWidget form;
    form.setObjectName("frmTest");
    auto* label = new QLabel("Benutzername:", &form);
    label->setObjectName("lblUser");
    auto* empty = new QLabel("bleibt nicht", &form);
    // The lblEmpty row has a NULL caption, and the label is expected to end up with no text.
    empty->setObjectName("lblEmpty");
    auto* group = new QGroupBox("Optionen", &form);
    group->setObjectName("grpBox");
    auto* grid = new QTableView(&form);
    grid->setObjectName("grdList");
    // The model has three columns but the header row names only two, so the third column keeps
    // "C".
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"A", "B", "C"});
    grid->setModel(&model);
    auto* other = new QWidget(&form);
    // This plain widget has a row in the table but no text property; the only check is that no
    // message is reported.
    other->setObjectName("wOther");

    TTranslation::GetInstance(&form)->Translate();
    QCOMPARE(label->text(), QStringLiteral("User name:"));
    QCOMPARE(empty->text(), QString());  // an empty caption is applied as it is
    QCOMPARE(group->title(), QStringLiteral("Options"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    QVERIFY(m_messages.isEmpty());
}

void TestTranslation::brokenDatabaseReportsOnce()
{
    makeLanguage("EN");
    QWidget form;
    // No table in the language database carries this form's name, so reading its rows fails.
    form.setObjectName("frmNoTable");
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel("Text", &form);
        label->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    TTranslation* translation = TTranslation::GetInstance(&form);
    translation->Translate();
    // Three labels fail, yet exactly one message is expected, and it names the form.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains("frmNoTable"));
    for (QLabel* label : form.findChildren<QLabel*>())
        QCOMPARE(label->text(), QStringLiteral("Text"));
    QCOMPARE(TranslateText("USER_LOGIN", "x"), QStringLiteral("Sign in"));  // the connection still works
}

void TestTranslation::missingLanguageFileIsSilent()
{
    // FR is configured but no FR.db3 exists.
    writeFile(QDir(m_program).filePath("jex15.cfg"), "[LANGUAGE]\nIDENT=FR\n");
    QWidget form;
    form.setObjectName("frmTest");
    auto* label = new QLabel("Benutzername:", &form);
    label->setObjectName("lblUser");
    TTranslation* translation = TTranslation::GetInstance(&form);
    // A missing database sets the error flag without reporting a message; Translate then leaves
    // every widget as it is.
    QVERIFY(translation->ErrorFlag());
    translation->Translate();
    QCOMPARE(label->text(), QStringLiteral("Benutzername:"));
    QCOMPARE(TranslateText("USER_LOGIN", "Benutzer<br>anmelden"), QStringLiteral("Benutzer\n\ranmelden"));
    QVERIFY(m_messages.isEmpty());
    // Opening an SQLite file that does not exist would create it, so this checks that a missing
    // language file is never opened.
    QVERIFY(!QFile::exists(m_dir.filePath("languages/FR.db3")));
}

void TestTranslation::developerDatabaseSwitchesBack()
{
    makeLanguage("EN");
    QWidget form;
    form.setObjectName("frmDev");
    auto* label = new QLabel("Kennwort:", &form);
    label->setObjectName("lblPass");
    auto* group = new QGroupBox("Gruppe", &form);
    group->setObjectName("grpOne");
    TTranslation* translation = TTranslation::GetInstance(&form);
    // Writes the form's current captions into the developer database in a table named after the
    // form. TranslateText afterwards shows the language database is in use again.
    translation->WriteFormTranslations(&form);
    QCOMPARE(TranslateText("USER_LOGIN", "x"), QStringLiteral("Sign in"));

    // The table exists now: CREATE TABLE fails, the language database is back all the same.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, translation->WriteFormTranslations(&form));
    QCOMPARE(TranslateText("USER_LOGIN", "x"), QStringLiteral("Sign in"));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dev_check");
        db.setDatabaseName(translation->DeveloperDatabase());
        QVERIFY(db.open());
        // The captions read back are the German originals, sorted by component name.
        QSqlQuery query("SELECT component, caption FROM frmDev ORDER BY component", db);
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + "=" + query.value(1).toString();
        QCOMPARE(rows, (QStringList{"grpOne=Gruppe", "lblPass=Kennwort:"}));
        db.close();
    }
    QSqlDatabase::removeDatabase("dev_check");
    // DeleteDeveloperDB removes the developer database file itself.
    translation->DeleteDeveloperDB();
    QVERIFY(!QFile::exists(translation->DeveloperDatabase()));
}

void TestTranslation::inHouseControlsAndEditLabels()
{
    makeLanguage("EN");
    QWidget form;
    form.setObjectName("frmTest");
    // The label has no object name of its own; the edit's row sets the label's text through its
    // buddy link.
    auto* editLabel = new QLabel("Benutzername:", &form);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("edUser");
    editLabel->setBuddy(edit);
    auto* label = new TGUXLabel("Kunde", &form);
    label->setObjectName("lblGux");
    auto* group = new TGUXGroupBox("Anschrift", &form);
    group->setObjectName("grpGux");
    auto* glow = new TGUXGlowButton(&form);
    glow->setObjectName("btnGlow");
    glow->setText("Schließen");
    auto* grid = new TDBJEXGrid(&form);
    grid->setObjectName("grdJex");
    // TDBJEXGrid columns are counted from 1, so Column(1) is the first one added here.
    grid->AddColumn("BEGINN", "Beginn");
    grid->AddColumn("ENDE", "Ende");
    grid->AddColumn("DAUER", "Dauer");

    TTranslation::GetInstance(&form)->Translate();
    QCOMPARE(editLabel->text(), QStringLiteral("Login:"));  // the edit's row sets its label
    QCOMPARE(label->Caption(), QStringLiteral("Customer"));
    QCOMPARE(group->Caption(), QStringLiteral("Address"));
    QCOMPARE(glow->text(), QStringLiteral("Schließen"));  // glow buttons are not translated
    QCOMPARE(grid->Column(1).Header, QStringLiteral("Start date"));
    QCOMPARE(grid->Column(2).Header, QStringLiteral("End"));
    // The header row names only two columns, so the third keeps its own header.
    QCOMPARE(grid->Column(3).Header, QStringLiteral("Dauer"));
    QVERIFY(m_messages.isEmpty());
}

void TestTranslation::developerDatabaseTakesKindsOfTheWriter()
{
    makeLanguage("EN");
    QWidget form;
    form.setObjectName("frmWriter");
    auto* editLabel = new QLabel("Kennwort:", &form);
    // The label's own name does not appear in the expected rows; its text is stored under its
    // buddy edit's name.
    editLabel->setObjectName("lblPassWord");
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("edPassWord");
    editLabel->setBuddy(edit);
    auto* glow = new TGUXGlowButton(&form);
    glow->setObjectName("btnLogin");
    glow->setText("Anmelden");
    // The check box has no row among the expected results, so this kind is not written.
    auto* check = new QCheckBox("Anmeldedaten speichern", &form);
    check->setObjectName("cbSave");
    auto* group = new TGUXGroupBox("Anschrift", &form);
    group->setObjectName("grpAddress");
    auto* tabs = new QTabWidget(&form);
    // The page is created without a parent; addTab reparents it into the tab widget, and its tab
    // text is stored under the page's name.
    auto* page = new QWidget;
    page->setObjectName("tsTimes");
    tabs->addTab(page, "Zeiten");

    TTranslation* translation = TTranslation::GetInstance(&form);
    translation->WriteFormTranslations(&form);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dev_writer");
        db.setDatabaseName(translation->DeveloperDatabase());
        QVERIFY(db.open());
        QSqlQuery query("SELECT component, caption FROM frmWriter ORDER BY component", db);
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + "=" + query.value(1).toString();
        // The glow button is written here although Translate skips it on reading.
        QCOMPARE(rows, (QStringList{"btnLogin=Anmelden", "edPassWord=Kennwort:", "grpAddress=Anschrift",
                                    "tsTimes=Zeiten"}));
        db.close();
    }
    QSqlDatabase::removeDatabase("dev_writer");
    translation->DeleteDeveloperDB();
    QVERIFY(m_messages.isEmpty());
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
