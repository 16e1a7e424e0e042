/*
 * Checks how server version texts are classified. One data table pairs a short and a full version
 * text with the expected supported and deprecated results of CheckServerVersion. A second table
 * checks that ShortServerVersion keeps only the leading dotted numbers of a full text. A last test
 * checks the size, uniqueness and first and last names of the RequiredTables list.
 */
#include "signin/JexDbData.h"

#include <QSet>
#include <QtTest>

// Classification of database servers by their version texts.
class TestServerVersion : public QObject {
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("fullVersion");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("deprecated");

        // Two empty texts are expected to count as supported and not deprecated, so a server that
        // reports no version is let through.
        QTest::newRow("both empty") << "" << "" << true << false;
        QTest::newRow("PostgreSQL 10.4") << "10.4" << "PostgreSQL 10.4 on x86_64" << true << false;
        // A third number part turns this PostgreSQL version from supported to unsupported without
        // making it deprecated.
        QTest::newRow("PostgreSQL 10.4.1") << "10.4.1" << "postgresql 10.4.1" << false << false;
        QTest::newRow("MySQL 8") << "8.0.36" << "8.0.36" << false << true;
        QTest::newRow("MySQL named") << "5.7.44" << "5.7.44-MySQL Community Server" << false << true;
        // A MariaDB name with no number is expected to be neither supported nor deprecated.
        QTest::newRow("MariaDB zero") << "" << "MariaDB" << false << false;
        QTest::newRow("MariaDB 5.5") << "5.5.68" << "5.5.68-MariaDB" << false << true;
        QTest::newRow("MariaDB 10.2.44") << "10.2.44" << "10.2.44-MariaDB" << false << true;
        QTest::newRow("MariaDB 10.0.0") << "10.0.0" << "10.0.0-MariaDB" << false << true;
        QTest::newRow("MariaDB 10.3.0") << "10.3.0" << "10.3.0-MariaDB" << true << false;
        QTest::newRow("MariaDB 10.11.6") << "10.11.6" << "10.11.6-MariaDB-0+deb12u1" << true << false;
        QTest::newRow("MariaDB 11.8.6") << "11.8.6" << "11.8.6-MariaDB" << true << false;
        QTest::newRow("MariaDB 11.8.7") << "11.8.7" << "11.8.7-MariaDB" << false << false;
        // The full text matches the row above, and only the short text differs. So the short text
        // decides the result here: with the suffix attached it is expected to be supported, while
        // plain 11.8.7 is not.
        QTest::newRow("MariaDB 11.8.7 suffix counts 0") << "11.8.7-MariaDB" << "11.8.7-MariaDB" << true << false;
        QTest::newRow("MariaDB 11.9.0") << "11.9.0" << "11.9.0-MariaDB" << false << false;
        QTest::newRow("MariaDB 12.0.0") << "12.0.0" << "12.0.0-MariaDB" << false << false;
        // Blanks instead of dots and a lower-case name in the full text are still expected to give
        // the deprecated result for 10.2.9.
        QTest::newRow("MariaDB blank separated") << "10 2 9" << "mariadb" << false << true;
        QTest::newRow("MariaDB major only") << "11" << "MariaDB 11" << true << false;
    }

    void classify()
    {
        QFETCH(QString, shortVersion);
        QFETCH(QString, fullVersion);
        QFETCH(bool, supported);
        QFETCH(bool, deprecated);
        // Starting from the opposite of the expected flag means the second comparison only passes
        // if CheckServerVersion actually writes the out-parameter.
        bool gotDeprecated = !deprecated;
        QCOMPARE(CheckServerVersion(shortVersion, fullVersion, gotDeprecated), supported);
        QCOMPARE(gotDeprecated, deprecated);
    }

    void shortVersionTakesLeadingDottedNumbers_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortText");
        QTest::newRow("debian") << "10.11.6-MariaDB-0+deb12u1" << "10.11.6";
        QTest::newRow("mysql") << "8.0.36" << "8.0.36";
        QTest::newRow("log suffix") << "11.4.2-MariaDB-log" << "11.4.2";
        // A full text that starts without a digit gives an empty short text.
        QTest::newRow("no number") << "MariaDB" << "";
    }

    void shortVersionTakesLeadingDottedNumbers()
    {
        QFETCH(QString, full);
        QFETCH(QString, shortText);
        QCOMPARE(ShortServerVersion(full), shortText);
    }

    void requiredTables()
    {
        const QStringList& tables = RequiredTables();
        QCOMPARE(tables.size(), 164);
        // A set drops repeated names, so an equal size proves the 164 entries are all distinct.
        QCOMPARE(QSet<QString>(tables.begin(), tables.end()).size(), 164);
        QCOMPARE(tables.first(), QStringLiteral("ADRESSEN"));
        QCOMPARE(tables.last(), QStringLiteral("ZUSATZDATEN"));
        QVERIFY(tables.contains(QStringLiteral("REGISTRY")));
        QVERIFY(tables.contains(QStringLiteral("ZEITEN_STEMPEL")));
    }
};

QTEST_MAIN(TestServerVersion)
#include "tst_serverversion.moc"
