#include "platform/IniFile.h"

#include <QtTest>

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void readsLikeWindowsProfiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Several rows share this file: CRLF line ends, a value holding a comma, a padded key with
        // a quoted value, and a line starting with ";" that must count as a comment.
        const QByteArray basic = "[MANDANTEN]\r\nM001=Firma, GmbH\r\n  server = \"db.local\" \r\n;M002=comment\r\n";
        QTest::newRow("commas stay") << basic << "MANDANTEN" << "M001" << "Firma, GmbH";
        QTest::newRow("case-insensitive names") << basic << "mandanten" << "SERVER" << "db.local";
        QTest::newRow("comment is no key") << basic << "MANDANTEN" << "M002" << "<none>";
        // The value ends in a backslash, and the row expects it kept as an ordinary character.
        QTest::newRow("backslashes kept") << QByteArray("[A]\nPATH=C:\\Orbeka\\TMP\\\n") << "A" << "PATH" << "C:\\Orbeka\\TMP\\";
        // The expected "1" shows that neither the later K in the same section nor the second [A]
        // header replaces the first value.
        QTest::newRow("first occurrence wins") << QByteArray("[A]\nK=1\nK=2\n[A]\nK=3\n") << "A" << "K" << "1";
        QTest::newRow("first section wins in any case") << QByteArray("[abc]\nK=1\n[ABC]\nK=2\n[Abc]\nK=3\n") << "aBc"
                                                        << "K" << "1";
        QTest::newRow("first key wins in any case") << QByteArray("[A]\nkey=1\nKEY=2\nKey=3\n") << "A" << "kEY" << "1";
        // Case folding goes beyond ASCII here: the file holds the key in upper case UTF-8, and the
        // lookup uses lower case.
        QTest::newRow("umlaut key case-insensitive") << QByteArray("[A]\nM\xC3\x9cLLER=1\n") << "A" << QString::fromUtf8("müller")
                                                      << "1";
        QTest::newRow("umlaut section case-insensitive") << QByteArray("[M\xC3\x9cLLER]\nK=1\n") << QString::fromUtf8("müller")
                                                          << "K" << "1";
        // Only the outermost pair of quotes is stripped, so the inner pair stays in the value.
        QTest::newRow("only one pair of quotes") << QByteArray("[A]\nK=\"\"x\"\"\n") << "A" << "K" << "\"x\"";
        QTest::newRow("empty value") << QByteArray("[A]\nK=\n") << "A" << "K" << "";
        QTest::newRow("missing section") << basic << "UPDATE" << "M001" << "<none>";
        // A key line before the first header belongs to no section, so it is not found under [A].
        QTest::newRow("key before any section ignored") << QByteArray("K=1\n[A]\n") << "A" << "K" << "<none>";
        // This byte is not valid UTF-8, so the expected text needs a Windows-1252 reading.
        QTest::newRow("windows-1252") << QByteArray("[A]\nNAME=M\xfcller\n") << "A" << "NAME" << QString::fromUtf8("Müller");
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[A]\nNAME=M\xC3\xBCller\n") << "A" << "NAME" << QString::fromUtf8("Müller");
        QTest::newRow("utf-8 without bom") << QByteArray("[A]\nNAME=M\xC3\xBCller\n") << "A" << "NAME" << QString::fromUtf8("Müller");
        // Builds a UTF-16 file by hand: the two-byte mark, then each code unit as its low byte
        // followed by its high byte.
        QByteArray utf16("\xFF\xFE", 2);
        for (const QChar c : QString::fromUtf8("[A]\r\nNAME=Grüße\r\n")) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
        QTest::newRow("utf-16 bom") << utf16 << "A" << "NAME" << QString::fromUtf8("Grüße");
    }
    void readsLikeWindowsProfiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini;
        ini.parse(content);
        QCOMPARE(ini.readString(section, key, "<none>"), expected);
    }

    void integersAndBooleans()
    {
        IniFile ini;
        // BAD has trailing letters, so the default is expected rather than a partial number.
        ini.parse("[A]\nPORT=3307\nBAD=33x\nSSL=1\nOFF=0\n");
        QCOMPARE(ini.readInteger("A", "PORT", 3306), 3307);
        QCOMPARE(ini.readInteger("A", "BAD", 3306), 3306);
        QCOMPARE(ini.readInteger("A", "MISSING", 3306), 3306);
        QVERIFY(ini.readBool("A", "SSL", false));
        QVERIFY(!ini.readBool("A", "OFF", true));
    }

    // The keys of a section as the file lists them, repeated names included.
    void keysInFileOrder()
    {
        IniFile ini;
        ini.parse("[A]\nZ=1\nB=2\nz=3\n[B]\nX=1\n");
        // "a" finds [A]. The keys come back as written and in file order, so "Z" and "z" are both
        // listed.
        QCOMPARE(ini.keys("a"), (QStringList{"Z", "B", "z"}));
        QVERIFY(ini.hasKey("A", "b"));
        QVERIFY(!ini.hasKey("A", "X"));
    }

    // A reader that names its sections gets those, read as always, and no
    // word about the others; a file of broken lines gives a bounded list of warnings.
    void onlyTheNamedSectionsAreRead()
    {
        QByteArray junk;
        // Each round adds a header with no "]", a stray key line and another [OTHER] header.
        for (int i = 0; i < 200; ++i)
            junk += "[kaputt " + QByteArray::number(i) + "\r\nM001=falsch\r\n[OTHER]\r\n";
        const QByteArray content = junk + "[Mandanten]\r\nM001=Demo\r\nM001=zweiter\r\n[UPDATE]\r\nPROXY_PORT=3129\r\n"
                                          "[MANDANTEN]\r\nM001=doppelt\r\n";
        IniFile named;
        // The names are given in a different case from the file's headers, so matching them
        // ignores case.
        named.parse(content, {QStringLiteral("MANDANTEN"), QStringLiteral("update")});
        QCOMPARE(named.readString(QStringLiteral("mandanten"), QStringLiteral("M001")), QStringLiteral("Demo"));
        QCOMPARE(named.readInteger(QStringLiteral("UPDATE"), QStringLiteral("PROXY_PORT"), 0), 3129);
        // sections() reports each name as it was first written and in file order.
        QCOMPARE(named.sections(), (QStringList{QStringLiteral("Mandanten"), QStringLiteral("UPDATE")}));
        // Of all the broken lines, only the repeated [MANDANTEN] lies within the named sections,
        // so there is a single warning.
        QCOMPARE(named.warnings().size(), 1);
        QVERIFY2(named.warnings().first().contains(QStringLiteral("[MANDANTEN] steht doppelt")),
                 qPrintable(named.warnings().first()));

        IniFile all;
        all.parse(content);
        QCOMPARE(all.readString(QStringLiteral("MANDANTEN"), QStringLiteral("M001")), QStringLiteral("Demo"));
        QVERIFY(all.hasSection(QStringLiteral("OTHER")));
        // 200 heads without "]", 199 repeated [OTHER], one repeated [MANDANTEN]: the first fifty and one more line.
        QCOMPARE(all.warnings().size(), 51);
        QVERIFY(all.warnings().first().startsWith(QStringLiteral("Zeile 1: ")));
    }

    void missingFileIsEmpty()
    {
        // The path does not exist, and every read must still answer with its default.
        IniFile ini("/nonexistent/jex15.cfg");
        QVERIFY(!ini.isLoaded());
        QCOMPARE(ini.readString("A", "B", "d"), QString("d"));
        QVERIFY(ini.sections().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
