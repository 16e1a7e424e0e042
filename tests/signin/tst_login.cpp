/*
 * Exercises TJEXClients::Login and the rights lookups of TJEXRights against a database built by
 * TestDatabase. initTestCase seeds staff rows in MITARBEITER and group rows in BENUTZERRECHTE
 * once. init then replaces the client manager before every test, so no sign-in or rights state
 * carries over between tests, while rows added by earlier tests stay in the database. The
 * data-driven accounts test checks each refusal message and the group id left behind, and later
 * tests add rows under fresh MA_IDs to see which rights rows win. rightsWord checks the same word
 * rules on a bare TJEXRights with no database; no test here inserts the demo and TEST accounts, so
 * they must come from the database TestDatabase::create builds.
 */
#include "TestDatabase.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXRights.h"

#include <QStandardPaths>
#include <QtTest>

// Sign-in against Orbeka's staff accounts and the rights words.
class TestLogin : public QObject {
    Q_OBJECT

private:
    // Owns the test database; every connection in this class is opened through it.
    TestDatabase m_db;
    // The connection named tst_login; the helpers insert rows through it, and m_clients reaches
    // the same connection by name through SetConnection.
    QSqlDatabase m_conn;
    // Rebuilt in init for each test, so a new manager starts with no signed-in user and no rights.
    std::unique_ptr<TJEXClients> m_clients;

    // Values are formatted into the SQL text by the helpers, not bound, so callers pass SQL
    // expressions such as MD5('secret'), NULL or '' as the stored password.
    void exec(const QString& sql) { SqlQuery::execute(m_conn, sql); }

    // A staff row; password NULL when storedPassword is "NULL", else stored as given (SQL expression).
    void addAccount(int id, const QString& login, const QString& storedPassword, const QString& validUntil = "NULL")
    {
        // The display name is "Name " followed by the login, and MAX_POSRABATT is always 12.5.
        // storedPassword and validUntil go in unquoted, so an expression like CURDATE() + INTERVAL
        // 1 DAY is evaluated by the server.
        exec(QStringLiteral("INSERT INTO MITARBEITER (MA_ID, LOGIN_NAME, ANZEIGE_NAME, USER_PASSWORD, MAX_POSRABATT, "
                            "GUELTIG_BIS) VALUES (%1, '%2', 'Name %2', %3, 12.5, %4)")
                 .arg(id)
                 .arg(login, storedPassword, validUntil));
    }
    // A row with module and sub-module 0 assigns the user's group; Login reads it to set
    // ActiveUserGroupId. The storedRightsRows data shows that rows with module 0 grant no rights.
    void addGroupRow(int userId, int groupId)
    {
        exec(QStringLiteral("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) "
                            "VALUES (%1, %2, 0, 0, 0)")
                 .arg(groupId)
                 .arg(userId));
    }
    // With groupId -1 and a real userId this is an own row of that user; with a real groupId and
    // userId -1 it applies to the whole group. storedRightsRows shows that a row with both ids set
    // counts as neither.
    void addRights(int groupId, int userId, int module, int subModule, qint64 rights)
    {
        exec(QStringLiteral("INSERT INTO BENUTZERRECHTE (GRUPPEN_ID, USER_ID, MODUL_ID, SUBMODUL_ID, RECHTE) "
                            "VALUES (%1, %2, %3, %4, %5)")
                 .arg(groupId)
                 .arg(userId)
                 .arg(module)
                 .arg(subModule)
                 .arg(rights));
    }

private slots:
    // Runs once, before all tests; test mode points QStandardPaths at test folders instead of the
    // user's own.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("login"));
        m_conn = m_db.connect(QStringLiteral("tst_login"));
        // Accounts 13 to 18 share the digest of 'secret'. Accounts 10 to 12 store NULL, an empty
        // string and a three-character value, and the accounts data expects all three to be
        // refused as having no password.
        const QString md5 = QStringLiteral("MD5('secret')");
        addAccount(10, "nopw", "NULL");
        addAccount(11, "emptypw", "''");
        addAccount(12, "shortpw", "'abc'");
        // Valid until 18:00 today. The accounts data expects a refusal whatever the time of the
        // run, while tomorrow's date passes.
        addAccount(13, "today", md5, "CONCAT(CURDATE(), ' 18:00:00')");
        addAccount(14, "tomorrow", md5, "CURDATE() + INTERVAL 1 DAY");
        addAccount(15, "nogroup", md5);
        addAccount(16, "twogroups", md5);
        addAccount(17, "umlaut", "MD5('Pässwörd€')");
        addAccount(18, "groupzero", md5);
        // 15 gets no group row, 16 gets two and 18 gets group 0; the accounts data expects each of
        // them to be refused with the no-group message.
        addGroupRow(13, 2);
        addGroupRow(14, 2);
        addGroupRow(16, 2);
        addGroupRow(16, 3);
        addGroupRow(17, 2);
        addGroupRow(18, 0);
    }

    // Runs before every test. The old manager is destroyed first, because its destructor closes
    // the shared connection and would otherwise undo the reconnect. SetActiveClient then names the
    // client Testmandant, which a successful Login copies into Settings.RegClient.
    void init()
    {
        m_clients.reset();  // its destructor closes the connection
        m_conn = m_db.connect(QStringLiteral("tst_login"));
        m_clients = std::make_unique<TJEXClients>();
        m_clients->SetConnection(QStringLiteral("tst_login"));
        TJEXClientStructure client;
        client.sName = QStringLiteral("Testmandant");
        m_clients->SetActiveClient(client);
    }

    // Columns: typed user, typed password, expected Login result, expected LastError on refusal,
    // and the ActiveUserGroupId left afterwards. That group is -1 when the group step finds no row
    // or two rows, the stored 0 for groupzero, and the manager's initial 0 when an earlier step
    // refuses.
    void accounts_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("group");

        const QString noGroup = QStringLiteral(
            "Der Benutzer ist keiner Gruppe zugeordnet.\n\rOrdnen Sie im JEX-Admin den Benutzer einer Gruppe zu und "
            "starten Sie Orbeka anschließend erneut.");
        // No row for this login, so the name lookup refuses before any password check.
        QTest::newRow("unknown user") << "niemand" << "demo" << false << "Es existiert kein Benutzerkonto mit diesem Namen" << 0;
        QTest::newRow("stored password NULL") << "nopw" << "" << false << "Kennwort ist Leer!" << 0;
        QTest::newRow("stored password empty") << "emptypw" << "x" << false << "Kennwort ist Leer!" << 0;
        // A three-character stored value counts as empty, like NULL and '', even when the typed
        // text equals it.
        QTest::newRow("stored password short") << "shortpw" << "abc" << false << "Kennwort ist Leer!" << 0;
        QTest::newRow("wrong password") << "demo" << "falsch" << false << "Kennwort falsch!" << 0;
        // An empty typed password against a real digest gives the wrong-password message, not the
        // empty one, because the empty check looks at the stored value.
        QTest::newRow("empty typed password") << "demo" << "" << false << "Kennwort falsch!" << 0;
        QTest::newRow("valid until today") << "today" << "secret" << false << "Der Zugang wurde verweigert!" << 0;
        QTest::newRow("valid until tomorrow") << "tomorrow" << "secret" << true << "" << 2;
        QTest::newRow("no group row") << "nogroup" << "secret" << false << noGroup << -1;
        QTest::newRow("two group rows") << "twogroups" << "secret" << false << noGroup << -1;
        QTest::newRow("group id 0") << "groupzero" << "secret" << false << noGroup << 0;
        QTest::newRow("success demo") << "demo" << "demo" << true << "" << 2;
        // The typed TEST matches the stored login through the database collation, and
        // Settings.ActiveUser receives the stored name; the accounts test checks this as
        // user.toLower().
        QTest::newRow("login name case by collation") << "TEST" << "test" << true << "" << 2;
        // Matches only if Login hashes the UTF-8 bytes of the typed text, as the server did for
        // the literal in initTestCase.
        QTest::newRow("non-ASCII password, digest of UTF-8") << "umlaut" << "Pässwörd€" << true << "" << 2;
    }

    // A database exception fails only this data row, with the server's message. LastError is
    // compared only on refusal, and on success the CanOpenModul(12010) check shows that rights
    // were loaded.
    void accounts()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(int, group);

        bool result = false;
        try {
            result = m_clients->Login(user, password, false);
        } catch (const EDatabaseError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(result, ok);
        if (!ok)
            QCOMPARE(m_clients->LastError(), error);
        QCOMPARE(m_clients->ClientActive(), ok);
        // Checked after success and refusal alike, so every refusal must leave exactly the group
        // id given in the data row.
        QCOMPARE(m_clients->Settings.ActiveUserGroupId, group);
        if (ok) {
            QCOMPARE(m_clients->Settings.RegClient, QStringLiteral("Testmandant"));
            QCOMPARE(m_clients->Settings.ActiveUser, user.toLower());  // the stored login name, not the typed one
            QVERIFY(!m_clients->Settings.ActiveUserName.isEmpty());
            QVERIFY(m_clients->CanOpenModul(12010));
        }
    }

    // Two staff rows with one login name: the first (lowest MA_ID) is the
    // account, with its own password, group and rights; the other's count for nothing.
    void sharedLoginNameSignsInTheFirstAccount()
    {
        addAccount(20, "doppelt", "MD5('erster')");
        addAccount(21, "doppelt", "MD5('zweiter')");
        addGroupRow(20, 2);
        addGroupRow(21, 3);
        // A full own-rights row for the second account only. CanEdit(15000) is still false after
        // signing in as 20, which shows rights rows are looked up by the signed-in MA_ID.
        addRights(-1, 21, 15000, 0, 0xFFFF);
        // The second account's password is refused, because only the first row's password is
        // checked.
        QVERIFY(!m_clients->Login("doppelt", "zweiter", false));
        QCOMPARE(m_clients->LastError(), QStringLiteral("Kennwort falsch!"));
        QVERIFY2(m_clients->Login("doppelt", "erster", false), qPrintable(m_clients->LastError()));
        QCOMPARE(m_clients->Settings.ActiveUserId, 20);
        QCOMPARE(m_clients->Settings.ActiveUserGroupId, 2);
        QVERIFY(!m_clients->CanEdit(15000));
    }

    // Signs in with the seeded demo account and true as the third Login argument, which sets
    // RegAutoLogin. RegUser receives the login name.
    void successFillsUserAndRights()
    {
        QVERIFY(!m_clients->CanOpenModul(12010));  // nothing before the first sign-in
        QVERIFY(m_clients->Login("demo", "demo", true));
        QCOMPARE(m_clients->Settings.ActiveUser, QStringLiteral("demo"));
        QCOMPARE(m_clients->Settings.ActiveUserName, QStringLiteral("Dora Demo"));
        QCOMPARE(m_clients->Settings.ActiveUserId, 1);
        QCOMPARE(m_clients->Settings.UserMaxDiscount, 100.0);
        QCOMPARE(m_clients->Settings.RegUser, QStringLiteral("demo"));
        QVERIFY(m_clients->Settings.RegAutoLogin);
        // The demo account's group yields four entries in GroupPermissions. CanDelete on 12030
        // follows from them, while module 4711 has no entry and refuses.
        QCOMPARE(m_clients->Rights().GroupPermissions().size(), size_t(4));
        QVERIFY(m_clients->CanDelete(12030, 0));
        QVERIFY(!m_clients->CanEdit(4711, 0));
    }

    // A refusal at the group step drops the rights of the previous successful sign-in:
    // ClientActive goes false, module 12010 no longer opens and GroupPermissions is empty.
    void refusedGroupStepDropsEarlierRights()
    {
        QVERIFY(m_clients->Login("demo", "demo", false));
        QVERIFY(m_clients->CanOpenModul(12010));
        QVERIFY(!m_clients->Login("twogroups", "secret", false));
        QVERIFY(!m_clients->ClientActive());
        QVERIFY(!m_clients->CanOpenModul(12010));
        QVERIFY(m_clients->Rights().GroupPermissions().empty());

        // A refusal before the group step leaves the earlier rights in force.
        QVERIFY(m_clients->Login("demo", "demo", false));
        // The password refusal comes before the group step, so the rights loaded by the line above
        // stay in force.
        QVERIFY(!m_clients->Login("demo", "falsch", false));
        QVERIFY(m_clients->CanOpenModul(12010));
    }

    // Group 1 grants every right by default (see rightsWord), but an own row replaces that default
    // for its module and sub-module.
    void ownRowsOverrideGroupRows()
    {
        addAccount(30, "chef", "MD5('secret')");
        addGroupRow(30, 1);
        addRights(-1, 30, 12010, 0, 0);          // group 1 but closed out of projects
        addRights(-1, 30, 12020, 0, 0x10000 | 0x2);  // above 16 bits: only the low word counts
        QVERIFY(m_clients->Login("chef", "secret", false));
        QVERIFY(!m_clients->CanOpenModul(12010));
        // 0x10002 keeps only the low word 0x0002: bit 1 (edit) is set and bit 0 (open) is clear,
        // so CanOpenModul fails while CanEdit passes.
        QVERIFY(!m_clients->CanOpenModul(12020));
        QVERIFY(m_clients->CanEdit(12020, 0));
        QVERIFY(m_clients->CanAssign(10300, 5));  // group 1: every right without own row
    }

    // The group and rights rows as stored, read at sign-in: which rows count
    // for the user. In the rows, -2 stands for the user and -3 for the group.
    void storedRightsRows_data()
    {
        // Each data row uses its own group id from 60 to 68, because accounts and rights rows
        // written by earlier data rows stay in the database and would otherwise mix in. word is
        // the PermissionWord expected for module and subModule.
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QList<QList<qint64>>>("rows");  // group, user, module, sub-module, rights
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("subModule");
        QTest::addColumn<int>("word");

        using Rows = QList<QList<qint64>>;
        const qint64 me = -2, mine = -3;
        QTest::newRow("group row") << 60 << Rows{{mine, -1, 12010, 0, 0x2001}} << 12010 << 0 << 0x2001;
        // A group row for a different group gives this user nothing.
        QTest::newRow("rows of another group") << 61 << Rows{{5, -1, 12010, 0, 0xF}} << 12010 << 0 << 0;
        QTest::newRow("own row") << 62 << Rows{{-1, me, 12020, 0, 2}} << 12020 << 0 << 2;
        QTest::newRow("own row replaces group row")
            << 63 << Rows{{mine, -1, 12020, 0, 0xFFFF}, {-1, me, 12020, 0, 1}} << 12020 << 0 << 1;
        // The row carrying both the group id and the user id counts neither as an own row nor as a
        // group row, so the plain group row's 4 is the answer.
        QTest::newRow("own row under a group id is no own row")
            << 64 << Rows{{mine, -1, 12020, 0, 4}, {mine, me, 12020, 0, 1}} << 12020 << 0 << 4;
        QTest::newRow("group row of one user is no group row") << 65 << Rows{{mine, 7, 12020, 0, 4}} << 12020 << 0 << 0;
        QTest::newRow("another user's own row") << 66 << Rows{{-1, 7, 12020, 0, 4}} << 12020 << 0 << 0;
        QTest::newRow("module 0 rows are no rights") << 67 << Rows{{mine, -1, 0, 5, 0xFF}} << 0 << 5 << 0;
        QTest::newRow("sub-module of a group row") << 68 << Rows{{mine, -1, 12020, 3, 8}} << 12020 << 3 << 8;
        // Group 1 with no rows yields 0xFFFF for any module and sub-module.
        QTest::newRow("group 1: all") << 1 << Rows{} << 12030 << 4 << 0xFFFF;
        QTest::newRow("group 1: own row replaces")
            << 1 << Rows{{-1, me, 12030, 4, 0x10}} << 12030 << 4 << 0x10;
    }

    void storedRightsRows()
    {
        QFETCH(int, groupId);
        QFETCH(QList<QList<qint64>>, rows);
        QFETCH(int, module);
        QFETCH(int, subModule);
        QFETCH(int, word);
        // Fresh MA_IDs and logins from 200 upward, one per data row, because nothing is deleted
        // between rows.
        static int nextUser = 200;
        const int userId = nextUser++;
        const QString login = QStringLiteral("rights%1").arg(userId);
        addAccount(userId, login, "MD5('secret')");
        addGroupRow(userId, groupId);
        // Maps -2 to this row's user and -3 to its group, passing -1 and real ids through. For
        // example, {-3, -1, 12010, 0, 0x2001} in group 60 becomes a group row for group 60.
        auto resolve = [&](qint64 id) { return id == -2 ? userId : id == -3 ? groupId : int(id); };
        for (const auto& row : rows)
            addRights(resolve(row[0]), resolve(row[1]), int(row[2]), int(row[3]), row[4]);
        QVERIFY(m_clients->Login(login, "secret", false));
        // The sign-in must land in the intended group before the word is read, or the comparison
        // below would test a different group.
        QCOMPARE(m_clients->Settings.ActiveUserGroupId, groupId);
        QCOMPARE(int(m_clients->PermissionWord(module, subModule)), word);
    }

    // The rights word rules, without a database.
    void rightsWord_data()
    {
        // groupRows and userRows hold module, sub-module and rights triples, fed to AddGroupRow
        // and AddUserRow in that order; Word(groupId, module, subModule) must then equal word.
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QList<QList<qint64>>>("groupRows");  // module, sub-module, rights
        QTest::addColumn<QList<QList<qint64>>>("userRows");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("subModule");
        QTest::addColumn<int>("word");

        using Rows = QList<QList<qint64>>;
        // Group 0 means no one is signed in, and the word is 0.
        QTest::newRow("no sign-in") << 0 << Rows{} << Rows{} << 12010 << 0 << 0;
        QTest::newRow("group 1 all") << 1 << Rows{} << Rows{} << 12010 << 0 << 0xFFFF;
        QTest::newRow("group 1 own row replaces") << 1 << Rows{} << Rows{{12010, 0, 0}} << 12010 << 0 << 0;
        QTest::newRow("group row") << 5 << Rows{{12010, 0, 0x2001}} << Rows{} << 12010 << 0 << 0x2001;
        // Two group rows for the same module and sub-module: the first one added wins, giving 1
        // rather than 3 or 1|3.
        QTest::newRow("first group row counts") << 5 << Rows{{12010, 0, 1}, {12010, 0, 3}} << Rows{} << 12010 << 0 << 1;
        QTest::newRow("sub-module must match") << 5 << Rows{{12010, 0, 0xF}} << Rows{} << 12010 << 7 << 0;
        QTest::newRow("own row without group row") << 5 << Rows{} << Rows{{12020, 0, 2}} << 12020 << 0 << 2;
        QTest::newRow("own row replaces group row") << 5 << Rows{{12020, 0, 0xFFFF}} << Rows{{12020, 0, 1}} << 12020 << 0 << 1;
        // 0x3000F keeps only its low word 0x000F.
        QTest::newRow("low 16 bits") << 5 << Rows{{12030, 0, 0x3000F}} << Rows{} << 12030 << 0 << 0xF;
        // -1 as a 64-bit value has every bit set, so its low 16 bits give 0xFFFF.
        QTest::newRow("negative rights") << 5 << Rows{{12030, 0, -1}} << Rows{} << 12030 << 0 << 0xFFFF;
    }

    // Rows are added in data order, which the first-row-wins case depends on.
    void rightsWord()
    {
        QFETCH(int, groupId);
        QFETCH(QList<QList<qint64>>, groupRows);
        QFETCH(QList<QList<qint64>>, userRows);
        QFETCH(int, module);
        QFETCH(int, subModule);
        QFETCH(int, word);
        TJEXRights rights;
        for (const auto& row : groupRows)
            rights.AddGroupRow(int(row[0]), int(row[1]), row[2]);
        for (const auto& row : userRows)
            rights.AddUserRow(int(row[0]), int(row[1]), row[2]);
        QCOMPARE(int(rights.Word(groupId, module, subModule)), word);
    }

    // The bit of the rights word that each query reads. Bits 4 to 7 are not read by any query
    // here.
    void bitsOfTheWord_data()
    {
        QTest::addColumn<int>("bit");
        QTest::newRow("open") << 0;
        QTest::newRow("edit") << 1;
        QTest::newRow("insert") << 2;
        QTest::newRow("delete") << 3;
        QTest::newRow("ek view") << 8;
        QTest::newRow("ek edit") << 9;
        QTest::newRow("import") << 10;
        QTest::newRow("export") << 11;
        QTest::newRow("finish") << 12;
        QTest::newRow("print") << 13;
        QTest::newRow("edit print form") << 14;
        QTest::newRow("assign") << 15;
    }

    // Each query answers exactly its own bit (sub-module 3; open always asks 0).
    void bitsOfTheWord()
    {
        QFETCH(int, bit);
        // Each bit gets its own account, 40+bit, in group 9. No rights rows are written for group
        // 9, so only the own row decides.
        addAccount(40 + bit, QStringLiteral("bit%1").arg(bit), "MD5('secret')");
        addGroupRow(40 + bit, 9);
        // For bit 9 this writes rights 0x200 on 12020/3; for bit 0 it writes 1 on 12020/0, the
        // sub-module that the open query reads.
        addRights(-1, 40 + bit, 12020, bit == 0 ? 0 : 3, qint64(1) << bit);
        QVERIFY(m_clients->Login(QStringLiteral("bit%1").arg(bit), "secret", false));
        TJEXClients& c = *m_clients;
        const QList<bool> answers = {c.CanOpenModul(12020, 3), c.CanEdit(12020, 3), c.CanInsert(12020, 3),
                                     c.CanDelete(12020, 3), c.CanEKView(12020, 3), c.CanEKEdit(12020, 3),
                                     c.CanImport(12020, 3), c.CanExport(12020, 3), c.CanFinish(12020, 3),
                                     c.CanPrint(12020, 3), c.CanEditPrintForm(12020, 3), c.CanAssign(12020, 3)};
        // Same order as answers, so answers[i] is the query for bits[i]; exactly one answer may be
        // true.
        const QList<int> bits = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
        for (int i = 0; i < bits.size(); ++i)
            QCOMPARE(answers[i], bits[i] == bit);
    }
};

// Creates the application object and runs the private slots in declaration order, calling init
// before each test.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
