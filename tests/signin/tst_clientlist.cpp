/*
 * Tests how the client list file is read into TJEXClients. Entries M001, M002 and onward are taken
 * in order until the first missing number, and bad entries are skipped with a recorded reason.
 * Most tests write content into one temporary folder through writeList and call ReadClients on it;
 * others use a checked-in fixture or the search in the local application data folder. Further
 * tests cover choosing a client by name, the problem list kept for an empty-list message, and
 * filling a combo box.
 */
#include "TestDatabase.h"
#include "platform/JexFunctions.h"
#include "signin/TJEXClients.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Reading the client list "jex15.cfg".
class TestClientList : public QObject {
    Q_OBJECT

private:
    // Shared by all tests; writeList overwrites the same file in it, so each test sees only the
    // content it wrote.
    QTemporaryDir m_dir;

    QString writeList(const QByteArray& content, const QString& name = QStringLiteral("jex15.cfg"))
    {
        QFile f(m_dir.filePath(name));
        // Truncate stops a shorter list from ending with the tail of a longer one written by an
        // earlier test.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return m_dir.path();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void readsListWrittenByWindowsTools()
    {
        TJEXClients clients;
        QVERIFY(clients.ReadClients(QStringLiteral("jex15.cfg"), TestDatabase::fixturePath(QStringLiteral("clientlists"))));
        // M001..M004 count, M005 is the gap (M006 is never read), M003 has a broken port.
        QCOMPARE(clients.ClientNames(), (QStringList{QStringLiteral("Müller GmbH"), QStringLiteral("Testmandant"),
                                                     QStringLiteral("Müller GmbH")}));
        const TJEXClientStructure& first = clients.Clients().at(0);
        QCOMPARE(first.sServer, QStringLiteral("db.mueller.local"));
        QCOMPARE(first.sUser, QStringLiteral("orbeka"));
        QCOMPARE(first.sPassword, QStringLiteral("geheim"));
        QCOMPARE(first.sDatabase, QStringLiteral("orbeka_mueller"));
        QCOMPARE(first.iPort, 3307);
        QCOMPARE(first.UseSSL, true);
        QCOMPARE(first.Test, false);
        QCOMPARE(first.sDBProvider, QStringLiteral("MySQL"));
        const TJEXClientStructure& second = clients.Clients().at(1);
        QCOMPARE(second.sPassword, QStringLiteral("tempalo"));
        QCOMPARE(second.iPort, 3306);
        QCOMPARE(second.UseSSL, false);
        QCOMPARE(second.Test, true);
        QCOMPARE(second.sDBProvider, QStringLiteral("MySQL"));
        // Section UPDATE present: missing port takes 3128.
        QCOMPARE(clients.Settings.ProxyPort, 3128);
        QCOMPARE(clients.Settings.ProxyIp, QStringLiteral("proxy.local"));
        QCOMPARE(clients.Settings.ProxyUser, QStringLiteral("admin"));
        QCOMPARE(clients.Settings.ProxyPass, QString());
    }

    void entries_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("providers");

        // M003 is missing, so reading stops after M002 and M004 is never looked at.
        QTest::newRow("gap stops the count")
            << QByteArray("[MANDANTEN]\r\nM001=A\r\nM002=B\r\nM004=D\r\n") << QStringList{"A", "B"}
            << QStringList{"MySQL", "MySQL"};
        QTest::newRow("no M001") << QByteArray("[MANDANTEN]\r\nM002=B\r\n") << QStringList{} << QStringList{};
        // An entry with an empty name still fills its slot and keeps the count going.
        QTest::newRow("empty name counts") << QByteArray("[MANDANTEN]\r\nM001=\r\nM002=B\r\n") << QStringList{"", "B"}
                                           << QStringList{"MySQL", "MySQL"};
        // Only the first "MariaDB/" in exact case is dropped, and lower case and other providers
        // pass unchanged. Entries without a provider get MySQL, as in the other rows.
        QTest::newRow("provider rewrite, first occurrence, case-sensitive")
            << QByteArray("[MANDANTEN]\r\nM001=A\r\nM001_PROVIDER=MariaDB/MySQL+MariaDB/MySQL\r\n"
                          "M002=B\r\nM002_PROVIDER=mariadb/mysql\r\nM003=C\r\nM003_PROVIDER=PostgreSQL\r\n")
            << QStringList{"A", "B", "C"} << QStringList{"MySQL+MariaDB/MySQL", "mariadb/mysql", "PostgreSQL"};
        // A non-numeric port skips only its own entry; blanks around a number are accepted, so B
        // stays.
        QTest::newRow("bad port skipped")
            << QByteArray("[MANDANTEN]\r\nM001=A\r\nM001_PORT=abc\r\nM002=B\r\nM002_PORT= 3310 \r\n")
            << QStringList{"B"} << QStringList{"MySQL"};
        // Only 65535 is in range. 4294967297 is 2 to the 32nd plus 1, which would become 1 if cut
        // to 32 bits, so it must be rejected rather than wrapped.
        QTest::newRow("ports outside 1..65535 skipped")
            << QByteArray("[MANDANTEN]\r\nM001=A\r\nM001_PORT=99999\r\nM002=B\r\nM002_PORT=-1\r\nM003=C\r\n"
                          "M003_PORT=68842\r\nM004=D\r\nM004_PORT=0\r\nM005=E\r\nM005_PORT=65535\r\n"
                          "M006=F\r\nM006_PORT=97346\r\nM007=G\r\nM007_PORT=4294967297\r\n")
            << QStringList{"E"} << QStringList{"MySQL"};
        // ZZ12 and B8+1 contain non-hex characters and skip their entries. B8C has an odd length,
        // so its last digit is dropped and B is kept.
        QTest::newRow("password not hex pairs skipped, trailing single digit ignored")
            << QByteArray("[MANDANTEN]\r\nM001=A\r\nM001_PASS_C=ZZ12\r\nM002=B\r\nM002_PASS_C=B8C\r\nM003=C\r\n"
                          "M003_PASS_C=b8c498\r\nM004=D\r\nM004_PASS_C=B8+1\r\n")
            << QStringList{"B", "C"} << QStringList{"MySQL", "MySQL"};
        // Section and key names match in any case, and of two M001 lines the first is used.
        QTest::newRow("keys case-insensitive, first occurrence wins")
            << QByteArray("[mandanten]\r\nm001=Erster\r\nM001=Zweiter\r\n") << QStringList{"Erster"}
            << QStringList{"MySQL"};
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[MANDANTEN]\nM001=K\xC3\xB6ln\n")
                                        << QStringList{QStringLiteral("Köln")} << QStringList{"MySQL"};
        // Bytes that are not valid UTF-8 are read as Windows-1252, where 0xF6 is ö and 0x80 is the
        // euro sign; the blank before it is kept.
        QTest::newRow("Windows-1252") << QByteArray("[MANDANTEN]\r\nM001=K\xF6ln \x80\r\n")
                                      << QStringList{QStringLiteral("Köln €")} << QStringList{"MySQL"};
    }

    void entries()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(QStringList, providers);
        TJEXClients clients;
        QVERIFY(clients.ReadClients(QStringLiteral("jex15.cfg"), writeList(content)));
        QCOMPARE(clients.ClientNames(), names);
        // ClientCount must agree with the names, so skipped entries are not counted.
        QCOMPARE(clients.ClientCount(), names.size());
        QStringList gotProviders;
        for (const auto& c : clients.Clients())
            gotProviders << c.sDBProvider;
        QCOMPARE(gotProviders, providers);
        QCOMPARE(clients.Settings.ProxyPort, 0);  // no section UPDATE: untouched
    }

    // Hex digits in lower case decode just as upper-case ones do.
    void lowerCaseHexPasswordDecodes()
    {
        TJEXClients clients;
        QVERIFY(clients.ReadClients({}, writeList("[MANDANTEN]\r\nM001=A\r\nM001_PASS_C=bec79dd0bae7\r\n")));
        QCOMPARE(clients.Clients().at(0).sPassword, QStringLiteral("geheim"));
    }

    void missingFileLeavesListAsItWas()
    {
        TJEXClients clients;
        QVERIFY(clients.ReadClients({}, writeList("[MANDANTEN]\r\nM001=A\r\n")));
        QTemporaryDir empty;
        // A folder without the file makes ReadClients fail and leaves the earlier list in place.
        QVERIFY(!clients.ReadClients(QStringLiteral("jex15.cfg"), empty.path()));
        QCOMPARE(clients.ClientNames(), QStringList{"A"});
        // A file without clients is read but leaves the list as well.
        QVERIFY(clients.ReadClients({}, writeList("[MANDANTEN]\r\nM002=B\r\n")));
        QCOMPARE(clients.ClientNames(), QStringList{"A"});
    }

    void searchFindsListInLocalApplicationData()
    {
        // The file goes where the search looks: the local application data folder, then a fixed
        // subfolder, then the program's folder name.
        const QString folder = GetSpecialFolder(CSIDL_LOCAL_APPDATA) + QStringLiteral("Orbeka/")
                               + GetProgramFolderName();
        QVERIFY(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/jex15.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[MANDANTEN]\r\nM001=Lokal\r\n");
        f.close();

        TJEXClients clients;
        // Version 15 here matches the jex15.cfg name written above.
        clients.SetJEXVersion(15);
        QVERIFY(clients.ReadClientsFromConfig());
        QCOMPARE(clients.ClientNames(), QStringList{"Lokal"});
        // With the file gone, a second search must fail and leave the list empty.
        QFile::remove(f.fileName());

        TJEXClients none;
        none.SetJEXVersion(15);
        QVERIFY(!none.ReadClientsFromConfig());
        QCOMPARE(none.ClientCount(), 0);
    }

    void setConnectSelectsFirstOfEqualNames()
    {
        TJEXClients clients;
        QVERIFY(clients.ReadClients(QStringLiteral("jex15.cfg"), TestDatabase::fixturePath(QStringLiteral("clientlists"))));
        // The fixture lists this name twice; the first entry's server shows that the first one was
        // chosen.
        QVERIFY(clients.SetConnect(QStringLiteral("Müller GmbH")));
        QCOMPARE(clients.ActiveClient().sServer, QStringLiteral("db.mueller.local"));
        QVERIFY(clients.SetConnect(QStringLiteral("Testmandant")));
        QVERIFY(!clients.SetConnect(QStringLiteral("testmandant")));  // case-sensitive
        QCOMPARE(clients.ActiveClient().sName, QStringLiteral("Testmandant"));  // unchanged
        // Selecting by name alone leaves ClientActive false.
        QVERIFY(!clients.ClientActive());
    }

    // Why entries were left out is kept for the message that the list is empty.
    void problemsNameFileEntryAndReason_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("clean list") << QByteArray("[MANDANTEN]\r\nM001=A\r\n") << QStringList{"A"} << QStringList{};
        // Each skipped entry produces one line with the entry number, its name and the reason.
        QTest::newRow("every entry skipped")
            << QByteArray("[MANDANTEN]\r\nM001=A\r\nM001_PORT=99999\r\nM002=B\r\nM002_PASS_C=ZZ\r\n")
            << QStringList{}
            << QStringList{"jex15.cfg, Mandant M001 (A) übersprungen: Port liegt nicht zwischen 1 und 65535",
                           "jex15.cfg, Mandant M002 (B) übersprungen: Passwort ist nicht lesbar"};
        // The stray head opens an empty section that hides the real one, as on Windows.
        QTest::newRow("stray section head")
            << QByteArray("[MANDANTEN\r\n[MANDANTEN]\r\nM001=A\r\n") << QStringList{}
            << QStringList{"jex15.cfg, Zeile 1: Abschnittskopf ohne \"]\": [MANDANTEN",
                           "jex15.cfg, Zeile 2: Abschnitt [MANDANTEN] steht doppelt, nur der erste wird gelesen",
                           "jex15.cfg: kein Eintrag M001 im Abschnitt [MANDANTEN]"};
    }

    // Problem lines start with the file's full path, so each expected line is joined to the folder
    // before comparing.
    void problemsNameFileEntryAndReason()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QFETCH(QStringList, problems);
        TJEXClients clients;
        const QString folder = writeList(content);
        QVERIFY(clients.ReadClients(QStringLiteral("jex15.cfg"), folder));
        QCOMPARE(clients.ClientNames(), names);
        QStringList expected;
        for (const QString& line : problems)
            expected << QDir(folder).filePath(line);
        QCOMPARE(clients.ClientListProblems(), expected);
    }

    void clientNamesFillComboBox()
    {
        TJEXClients clients;
        QComboBox combo;
        combo.addItem(QStringLiteral("alt"));
        // With no clients, GetClientNames returns false and leaves the box alone.
        QVERIFY(!clients.GetClientNames(&combo));
        QCOMPARE(combo.count(), 1);  // untouched when the list is empty

        QVERIFY(clients.ReadClients({}, writeList("[MANDANTEN]\r\nM001=\r\nM002=B\r\n")));
        QVERIFY(clients.GetClientNames(&combo));
        // The earlier item is gone, so the box is cleared before filling. The empty name keeps its
        // row, and the first row is selected.
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), QString());
        QCOMPARE(combo.currentIndex(), 0);
    }
};

QTEST_MAIN(TestClientList)
#include "tst_clientlist.moc"
