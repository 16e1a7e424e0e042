/*
 * Tests the machine-local SQLite store and what TJEXLocalConfig keeps there. Read and Write map
 * TJEXSettings to REGISTRY rows, each keyed by REGKEY and by the program name in NAME. Per-person
 * values use a REGKEY suffix made of the OS user, computer and program folder joined by
 * underscores, while the current client's key depends only on the folder. TJEXLocalRegistry gives
 * typed access to single rows of the same file. init gives each test a fresh temporary directory,
 * and the file path lies in a subfolder that doesn't exist yet, so the first access has to create
 * it.
 */
#include "platform/DbConnection.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalConfig.h"
#include "signin/TJEXLocalRegistry.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The machine-local store "registry.jex" and the remembered sign-in.
class TestLocalStore : public QObject {
    Q_OBJECT

private:
    // Replaced in init for each test; the previous directory and its store file are removed when
    // the old object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;

    // The stored keys end in user, computer and folder, as the suffixes checked in
    // rememberedSignInComesBack show. Changing the user or the folder argument simulates another
    // person or another installation on the same machine.
    static TJEXLocalConfig::Identity who(const QString& user = QStringLiteral("anna"),
                                         const QString& folder = QStringLiteral("Tempalo"))
    {
        return {QStringLiteral("JEX-Tempalo"), folder, QStringLiteral("/opt/") + folder + QStringLiteral("/tempalo"),
                user, QStringLiteral("PC01")};
    }

    // Rows of the file, read with a connection of our own: (REGKEY, NAME) -> STR_VALUE.
    QList<QStringList> rows()
    {
        // The braces end the QSqlDatabase copy before DbConnection::remove runs, because Qt warns
        // when a connection is removed while a handle to it still exists. Rows come in insertion
        // order, by rowid.
        QList<QStringList> result;
        {
            const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("inspect"), m_file);
            SqlQuery q(db);
            q.exec(QStringLiteral("SELECT REGKEY, NAME, STR_VALUE FROM REGISTRY ORDER BY rowid"));
            // A NULL text is turned into "<NULL>" so it can be told apart from an empty string in
            // the comparisons.
            for (bool row = !q.eof(); row; row = q.next())
                result << QStringList{q.asString(QStringLiteral("REGKEY")), q.asString(QStringLiteral("NAME")),
                                      q.isNull(QStringLiteral("STR_VALUE")) ? QStringLiteral("<NULL>")
                                                                            : q.asString(QStringLiteral("STR_VALUE"))};
        }
        DbConnection::remove(QStringLiteral("inspect"));
        return result;
    }

    // Matches on REGKEY alone and returns the first hit. "<missing>" marks the case where no row
    // exists at all, as opposed to an empty value.
    QString storedValue(const QString& key)
    {
        for (const QStringList& r : rows())
            if (r[0] == key)
                return r[2];
        return QStringLiteral("<missing>");
    }

    // The file keeps anna's user but no password, and signs in only by hand.
    void expectUserWithoutPassword()
    {
        // The password row must be absent, not merely emptied.
        QCOMPARE(storedValue(QStringLiteral("LOGIN_PASS_anna_PC01_Tempalo")), QStringLiteral("<missing>"));
        TJEXSettings s;
        TJEXLocalConfig::Read(s, who(), m_file);
        // The user comes from the stored row, since a fresh TJEXSettings starts empty.
        QCOMPARE(s.RegUser, QStringLiteral("demo"));
        QVERIFY(s.RegPassword.isEmpty());
        QVERIFY(!s.RegAutoLogin);
    }

    static TJEXSettings remembered(bool autoLogin, const QString& password = QStringLiteral("geheim"))
    {
        TJEXSettings s;
        s.RegClient = QStringLiteral("Musterfirma");
        s.RegUser = QStringLiteral("demo");
        s.RegPassword = password;
        s.RegAutoLogin = autoLogin;
        s.Theme = QStringLiteral("JEX Dark");
        return s;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("Orbeka/registry.jex"));
    }

    // The file has no group or other permission bits from its creation on.
    void firstStartCreatesFileTableAndRows()
    {
        TJEXSettings s;
        TJEXLocalConfig::Read(s, who(), m_file);
        QVERIFY(QFile::exists(m_file));
        QCOMPARE(QFile::permissions(m_file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                              | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        {
            const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("inspect"), m_file);
            QCOMPARE(SqlQuery::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='REGISTRY'")).toString(),
                     QStringLiteral("CREATE TABLE REGISTRY ( [REGKEY] VARCHAR(250)  NULL, [NAME] VARCHAR(250)  NULL, "
                                    "[STR_VALUE] VARCHAR(250)  NULL, [INT_VALUE] INTEGER  NULL, [FLOAT_VALUE] FLOAT  NULL, "
                                    "[BOOL_VALUE] BOOLEAN  NULL)"));
        }
        DbConnection::remove(QStringLiteral("inspect"));
        // The first start writes the program's path under APPLICATION and the folder's client row.
        // The expected QString() is an empty text, not NULL, which would read as "<NULL>".
        const QList<QStringList> expected{
            {QStringLiteral("APPLICATION"), QStringLiteral("JEX-Tempalo"), QStringLiteral("/opt/Tempalo/tempalo")},
            {QStringLiteral("AKTMANDANT_Tempalo"), QStringLiteral("JEX-Tempalo"), QString()}};
        QCOMPARE(rows(), expected);
        QVERIFY(s.RegClient.isEmpty());
        QVERIFY(s.RegUser.isEmpty());
        QVERIFY(s.RegPassword.isEmpty());
        QVERIFY(s.Theme.isEmpty());

        // The second start finds the empty client again and adds nothing.
        TJEXLocalConfig::Read(s, who(), m_file);
        QCOMPARE(rows().size(), 2);
    }

    void rememberedSignInComesBack()
    {
        TJEXLocalConfig::Write(remembered(true), who(), m_file);
        const QString suffix = QStringLiteral("anna_PC01_Tempalo");
        QCOMPARE(storedValue(QStringLiteral("LOGIN_USER_") + suffix), QStringLiteral("demo"));
        // The password is stored in the scrambled EncodeString form, and Read turns it back into
        // the plain text.
        QCOMPARE(storedValue(QStringLiteral("LOGIN_PASS_") + suffix), TJEXClients::EncodeString(QStringLiteral("geheim")));
        QCOMPARE(storedValue(QStringLiteral("AKTMANDANT_Tempalo")), QStringLiteral("Musterfirma"));
        QCOMPARE(storedValue(QStringLiteral("THEME_") + suffix), QStringLiteral("JEX Dark"));

        TJEXSettings s;
        TJEXLocalConfig::Read(s, who(), m_file);
        QCOMPARE(s.RegClient, QStringLiteral("Musterfirma"));
        QCOMPARE(s.RegUser, QStringLiteral("demo"));
        QCOMPARE(s.RegPassword, QStringLiteral("geheim"));
        QVERIFY(s.RegAutoLogin);
        QCOMPARE(s.Theme, QStringLiteral("JEX Dark"));
    }

    // A store that others may read becomes owner-only once it holds a password.
    void rememberedPasswordMakesAnOpenFileOwnerOnly()
    {
        // The first write carries no password, because auto-login is off; the test then opens the
        // file to group and others.
        TJEXLocalConfig::Write(remembered(false), who(), m_file);
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(m_file, open));
        // Writing again without a password keeps the group and other read bits the test set: the
        // mask open & ~owner bits leaves just ReadGroup and ReadOther.
        TJEXLocalConfig::Write(remembered(false), who(), m_file);
        QCOMPARE(QFile::permissions(m_file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), open & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Only a write that stores a password strips every group and other bit.
        TJEXLocalConfig::Write(remembered(true), who(), m_file);
        QCOMPARE(QFile::permissions(m_file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                              | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(storedValue(QStringLiteral("LOGIN_PASS_anna_PC01_Tempalo")),
                 TJEXClients::EncodeString(QStringLiteral("geheim")));
    }

    void rememberOffKeepsUserButDropsPassword()
    {
        TJEXLocalConfig::Write(remembered(true), who(), m_file);
        // Turning auto-login off deletes the password row but keeps the user.
        TJEXLocalConfig::Write(remembered(false), who(), m_file);
        expectUserWithoutPassword();
        // One row per value, however often it was written.
        QCOMPARE(rows().size(), 3);
    }

    // The scrambler cannot carry such characters back: better no remembered password than a wrong one.
    void passwordTheScramblerCannotCarryIsNotRemembered_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("umlaut") << QStringLiteral("Grüße");
        QTest::newRow("euro") << QStringLiteral("1000€");
    }

    void passwordTheScramblerCannotCarryIsNotRemembered()
    {
        QFETCH(QString, password);
        // Auto-login is asked for, yet the password row is left out and the user is still kept.
        TJEXLocalConfig::Write(remembered(true, password), who(), m_file);
        expectUserWithoutPassword();
    }

    void anotherWindowsUserSeesClientOnly()
    {
        TJEXLocalConfig::Write(remembered(true), who(), m_file);
        TJEXSettings s;
        // The client key depends only on the folder, so it is shared. The user-specific keys of
        // another OS user don't exist, so those fields come back empty and the theme falls back to
        // "Windows".
        TJEXLocalConfig::Read(s, who(QStringLiteral("bernd")), m_file);
        QCOMPARE(s.RegClient, QStringLiteral("Musterfirma"));
        QVERIFY(s.RegUser.isEmpty());
        QVERIFY(s.RegPassword.isEmpty());
        QVERIFY(!s.RegAutoLogin);
        QCOMPARE(s.Theme, QStringLiteral("Windows"));
    }

    void anotherProgramFolderStartsWithoutClient()
    {
        TJEXLocalConfig::Write(remembered(true), who(), m_file);
        TJEXSettings s;
        // Read overwrites every field; the stale user doesn't survive a lookup that finds no row.
        s.RegUser = QStringLiteral("stale");
        TJEXLocalConfig::Read(s, who(QStringLiteral("anna"), QStringLiteral("Tempalo-Test")), m_file);
        QVERIFY(s.RegClient.isEmpty());
        QVERIFY(s.RegUser.isEmpty());
        // Reading for a new folder creates that folder's client row with empty text and leaves the
        // other folder's client alone.
        QCOMPARE(storedValue(QStringLiteral("AKTMANDANT_Tempalo-Test")), QString());
        QCOMPARE(storedValue(QStringLiteral("AKTMANDANT_Tempalo")), QStringLiteral("Musterfirma"));
    }

    void duplicateRowsReadTheDefault()
    {
        TJEXLocalConfig::Write(remembered(true), who(), m_file);
        {
            const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("inspect"), m_file);
            // Adds a second row with the same REGKEY and NAME as the written theme.
            SqlQuery::execute(db, QStringLiteral("INSERT INTO REGISTRY (REGKEY, NAME, STR_VALUE) "
                                                 "VALUES ('THEME_anna_PC01_Tempalo', 'JEX-Tempalo', 'Windows')"));
        }
        DbConnection::remove(QStringLiteral("inspect"));
        TJEXSettings s;
        TJEXLocalConfig::Read(s, who(), m_file);
        // With two rows for one key, Read falls back to the default instead of picking either row.
        QCOMPARE(s.Theme, QStringLiteral("Windows"));  // the default, not either stored row
        TJEXLocalRegistry store(m_file);
        // TJEXLocalRegistry::Read behaves the same way, returning the caller's default "x".
        QCOMPARE(store.Read(QStringLiteral("THEME_anna_PC01_Tempalo"), QStringLiteral("JEX-Tempalo"), "x"), QStringLiteral("x"));
        // A write changes only the first row; the pair still reads the default.
        QVERIFY(store.Write(QStringLiteral("THEME_anna_PC01_Tempalo"), QStringLiteral("JEX-Tempalo"), "JEX Dark"));
        QCOMPARE(store.Read(QStringLiteral("THEME_anna_PC01_Tempalo"), QStringLiteral("JEX-Tempalo"), "x"), QStringLiteral("x"));
    }

    // A refused write says so and leaves the value that was there.
    void failedWriteKeepsTheOldValue()
    {
        // Writing a new key has to succeed here, because the trigger below blocks only UPDATE and
        // the refused write must meet an existing row.
        TJEXLocalRegistry store(m_file);
        QVERIFY(store.Write(QStringLiteral("K"), QStringLiteral("APP"), QStringLiteral("alt")));
        {
            const QSqlDatabase db = DbConnection::openSqlite(QStringLiteral("inspect"), m_file);
            SqlQuery::execute(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON REGISTRY "
                                                 "BEGIN SELECT RAISE(ABORT, 'schreibgeschützt'); END"));
        }
        DbConnection::remove(QStringLiteral("inspect"));
        // Expects the warning and keeps it out of the output; if the warning never appears, the
        // test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Lokale Einstellung nicht gespeichert.*")));
        QVERIFY(!store.Write(QStringLiteral("K"), QStringLiteral("APP"), QStringLiteral("neu")));
        // The aborted update leaves the stored value as "alt".
        QCOMPARE(store.Read(QStringLiteral("K"), QStringLiteral("APP"), QString()), QStringLiteral("alt"));
    }

    // One key holds one row whose typed columns are overwritten one after another. The default
    // comes back only when the row is missing: after the double is written, a text read returns an
    // empty string, not "def".
    void typedValuesAndDelete()
    {
        TJEXLocalRegistry store(m_file);
        const QString key = QStringLiteral("K");
        const QString app = QStringLiteral("APP");
        QCOMPARE(store.Read(key, app, 7), 7);
        QVERIFY(store.Write(key, app, 42));
        QCOMPARE(store.Read(key, app, 7), 42);
        QVERIFY(store.Write(key, app, true));
        QCOMPARE(store.Read(key, app, false), true);
        QVERIFY(store.Write(key, app, 2.5));
        QCOMPARE(store.Read(key, app, 0.0), 2.5);
        QCOMPARE(store.Read(key, app, QStringLiteral("def")), QString());  // row exists, text NULL reads empty
        QCOMPARE(store.Read(key, QStringLiteral("OTHERAPP"), 7), 7);       // rows belong to one program
        store.Delete(key, app);
        QCOMPARE(store.Read(key, app, 7), 7);
    }

    // A client name from the client list may hold U+0000; it is stored whole.
    void textWithNullCharacterRoundTrips()
    {
        // A U+0000 in the middle and single quotes both have to survive the write and the read.
        const QString client = QStringLiteral("Muster") + QChar(0) + QStringLiteral("firma 'X'");
        {
            TJEXLocalRegistry store(m_file);
            QVERIFY(store.Write(QStringLiteral("AKTMANDANT_Tempalo"), QStringLiteral("JEX-Tempalo"), client));
        }
        // A second store object reads back what the first wrote, so the value is proven to come
        // from the file.
        TJEXLocalRegistry store(m_file);
        QCOMPARE(store.Read(QStringLiteral("AKTMANDANT_Tempalo"), QStringLiteral("JEX-Tempalo"), QString()), client);
    }

    // The client manager's operations on the common documents folder of the settings.
    void clientManagerRoundTrip()
    {
        // DefaultFile is derived from this setting, so the managers below use the temporary
        // directory.
        ProgramSettings::setValue(QStringLiteral("Paths/CommonDocuments"), m_dir->path());
        QCOMPARE(TJEXLocalRegistry::DefaultFile(), m_dir->path() + QStringLiteral("/Orbeka/registry.jex"));
        {
            TJEXClients writer;
            writer.Settings = remembered(true);
            // The scope ends the writer before the reader starts, so the values are read back from
            // the file.
            writer.WriteUserConfigRegistry();
        }
        TJEXClients reader;
        reader.ReadUserConfigRegistry();
        QCOMPARE(reader.Settings.RegClient, QStringLiteral("Musterfirma"));
        QCOMPARE(reader.Settings.RegUser, QStringLiteral("demo"));
        QCOMPARE(reader.Settings.RegPassword, QStringLiteral("geheim"));
        QCOMPARE(reader.Settings.Theme, QStringLiteral("JEX Dark"));
        // TJEXClients builds the key from the real OS user, computer and program folder, unlike
        // the fixed identity that who() provides.
        const QString suffix = GetWindowsUserName() + QLatin1Char('_') + GetWindowsComputerName() + QLatin1Char('_')
            + GetProgramFolderName();
        QCOMPARE(storedValue(QStringLiteral("LOGIN_USER_") + suffix), QStringLiteral("demo"));
        // Removes the folder setting again so later runs go back to the usual location.
        QSettings(QStringLiteral("Orbeka"), QStringLiteral("Tempalo")).remove(QStringLiteral("Paths/CommonDocuments"));
    }
};

// Creates the application object and runs the private slots in order, with init before each test
// and data row.
QTEST_MAIN(TestLocalStore)
#include "tst_localstore.moc"
