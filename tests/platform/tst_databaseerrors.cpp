/*
 * Checks, without a server, how EDatabaseError turns a server error number and text into the
 * German text userText shows, and when isConnectionLost is set. Each error is built directly from
 * a text and an optional code. A data-driven test has one row per refusal, a second test checks
 * that code and server text are logged as a warning, and a third checks that the program's own
 * texts and unmapped server errors pass through unchanged. Each userText call on an error with a
 * code is preceded by QTest::ignoreMessage, because the test expects a warning from it.
 */
#include "platform/EDatabaseError.h"

#include <QtTest>

// What the user reads for the server refusals of daily work: German, naming
// the field where the server names a column, never the server's English. The
// server texts below are the server's own, as MariaDB words them.
class TstDatabaseErrors : public QObject {
    Q_OBJECT
private slots:
    void refusalsAreToldInGerman_data();
    void refusalsAreToldInGerman();
    // Pins the log line: the error number first, then the full server text.
    void serverTextAndCodeGoToTheLog();
    void otherErrorsKeepTheirText();
};

void TstDatabaseErrors::refusalsAreToldInGerman_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("serverText");
    QTest::addColumn<QStringList>("shown");     // parts the user reads
    // Whether the error must count as a lost session.
    QTest::addColumn<bool>("connectionLost");

    // Fragments that several rows expect word for word.
    const QString notSaved = QStringLiteral("nicht gespeichert");
    const QString signInAgain = QStringLiteral("Bitte über Datei → Mandant- / Benutzerwechsel neu anmelden.");
    QTest::newRow("too long") << 1406 << "Data too long for column 'NAME' at row 1"
                              << QStringList{"„NAME“", "zu lang", notSaved} << false;
    // The server names the column with schema and table in backquotes; the shown text must quote
    // only the bare column, NAME.
    QTest::newRow("characters the column cannot hold")
        << 1366 << "Incorrect string value: '\\xF0\\x9F\\x9A\\x80 S...' for column `t_erp`.`ZEITEN_PROJEKT`.`NAME` at row 1"
        << QStringList{"„NAME“", "Zeichen", "Emojis", notSaved} << false;
    QTest::newRow("no number") << 1366 << "Incorrect integer value: 'abc' for column `x`.`t2`.`FORTSCHRITT` at row 1"
                               << QStringList{"„FORTSCHRITT“", "ungültig", notSaved} << false;
    // This row has no notSaved part, so the test leaves open whether the text says nicht
    // gespeichert.
    QTest::newRow("no date") << 1292 << "Incorrect datetime value: '2024-13-45' for column `x`.`t2`.`START` at row 1"
                             << QStringList{"„START“", "ungültig"} << false;
    QTest::newRow("out of range") << 1264 << "Out of range value for column 'PRIORITAET' at row 1"
                                  << QStringList{"„PRIORITAET“", "außerhalb"} << false;
    QTest::newRow("truncated") << 1265 << "Data truncated for column 'TYP' at row 1"
                               << QStringList{"„TYP“", "passt nicht"} << false;
    QTest::newRow("missing value") << 1048 << "Column 'BETREFF' cannot be null"
                                   << QStringList{"„BETREFF“", "muss einen Wert haben", notSaved} << false;
    QTest::newRow("no default") << 1364 << "Field 'LOGIN_NAME' doesn't have a default value"
                                << QStringList{"„LOGIN_NAME“", "muss einen Wert haben"} << false;
    // For a duplicate the server names the value and the key, not a column; the expected text
    // quotes the value 1.
    QTest::newRow("duplicate") << 1062 << "Duplicate entry '1' for key 'PRIMARY'"
                               << QStringList{"„1“", "bereits vorhanden"} << false;
    // Both lock conflicts blame another user and ask for a retry; the deadlock row expects the
    // genitive anderen Benutzers.
    QTest::newRow("lock wait time-out") << 1205 << "Lock wait timeout exceeded; try restarting transaction"
                                        << QStringList{"anderen Benutzer", "noch einmal", notSaved} << false;
    QTest::newRow("deadlock") << 1213 << "Deadlock found when trying to get lock; try restarting transaction"
                              << QStringList{"anderen Benutzers", "noch einmal", notSaved} << false;
    // The constraint name has the form table.column, and the expected text names only the column,
    // as a field. The next row's constraint name has no dot and is shown as the rule's own name.
    QTest::newRow("check constraint of a column")
        << 4025 << "CONSTRAINT `ZEITEN_PROJEKT.FORTSCHRITT` failed for `t_erp`.`ZEITEN_PROJEKT`"
        << QStringList{"Feld „FORTSCHRITT“", "Prüfregel", notSaved} << false;
    QTest::newRow("check constraint of the table")
        << 4025 << "CONSTRAINT `PLAN_DATES` failed for `t_erp`.`ZEITEN_PROJEKT`"
        << QStringList{"Prüfregel „PLAN_DATES“", notSaved} << false;
    // The expected text keeps the setting name max_statement_time and asks for a retry.
    QTest::newRow("statement time limit") << 1969 << "Query execution was interrupted (max_statement_time exceeded)"
                                          << QStringList{"abgebrochen", "max_statement_time", "noch einmal"} << false;
    // Three lost-session codes share one text and the sign-in hint, and all three set
    // isConnectionLost.
    QTest::newRow("gone away") << 2006 << "Server has gone away"
                               << QStringList{"Die Verbindung zur Datenbank ist unterbrochen.", signInAgain} << true;
    QTest::newRow("lost during query") << 2013 << "Lost connection to server during query"
                                       << QStringList{"Die Verbindung zur Datenbank ist unterbrochen.", signInAgain}
                                       << true;
    QTest::newRow("killed") << 1927 << "Connection was killed"
                            << QStringList{"Die Verbindung zur Datenbank ist unterbrochen.", signInAgain} << true;
    // The packet limit refused by the server counts as a lost connection; the next row, refused by
    // the program before sending, does not.
    QTest::newRow("packet the server refused") << 1153 << "Got a packet bigger than 'max_allowed_packet' bytes"
                                               << QStringList{"unterbrochen", "max_allowed_packet", signInAgain} << true;
    // Sizes are shown in MB with one decimal and a German comma: 67108864 / 1048576 = 64,0 and
    // 68157441 / 1048576 ≈ 65,0. The session survives, so notSaved replaces the sign-in hint.
    QTest::newRow("packet the program refused")
        << 2020 << "Got packet bigger than 'max_allowed_packet' bytes (68157441 > 67108864)"
        << QStringList{"65,0 MB", "64,0 MB", "max_allowed_packet", notSaved} << false;
}

void TstDatabaseErrors::refusalsAreToldInGerman()
{
    QFETCH(int, code);
    QFETCH(QString, serverText);
    QFETCH(QStringList, shown);
    QFETCH(bool, connectionLost);
    // Built from text and code alone; no server is contacted.
    const EDatabaseError error(serverText, code);
    // Any text matches, since the logged text differs from row to row. Each ignoreMessage call
    // absorbs one warning and fails the test if none comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    const QString text = error.userText();
    // Only the expected parts are searched for, so the wording around them may change.
    for (const QString& part : shown)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in: ") + text));
    // Not a word of the server's English.
    QVERIFY2(!text.contains(serverText.left(12)), qPrintable(text));
    // Lost-session rows must set the flag, and all other rows must leave it clear.
    QCOMPARE(error.isConnectionLost(), connectionLost);
}

void TstDatabaseErrors::serverTextAndCodeGoToTheLog()
{
    const EDatabaseError error(QStringLiteral("Data too long for column 'NAME' at row 1"), 1406);
    // The pattern requires the code before the server text within one warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("1406.*Data too long for column 'NAME' at row 1")));
    (void)error.userText();
}

// The program's own texts and server errors without a German text of their own
// reach the user unchanged.
void TstDatabaseErrors::otherErrorsKeepTheirText()
{
    // With no error number, the text is returned as given, and no ignoreMessage precedes the call.
    const EDatabaseError own(QStringLiteral("Keine Verbindung zur Datenbank"));
    QCOMPARE(own.userText(), QStringLiteral("Keine Verbindung zur Datenbank"));
    // 1146 has no German text, so the server's English passes through, yet a warning with the code
    // is still expected.
    const EDatabaseError other(QStringLiteral("Table 't.X' doesn't exist"), 1146);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("1146")));
    QCOMPARE(other.userText(), QStringLiteral("Table 't.X' doesn't exist"));
    // A refusal whose text names no column still gets its German text.
    const EDatabaseError noColumn(QStringLiteral("Truncated incorrect DOUBLE value: 'x'"), 1292);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("1292")));
    // startsWith, because what follows the generic sentence is not pinned here.
    QVERIFY(noColumn.userText().startsWith(QStringLiteral("Ein eingegebener Wert ist ungültig.")));
}

QTEST_MAIN(TstDatabaseErrors)
#include "tst_databaseerrors.moc"
