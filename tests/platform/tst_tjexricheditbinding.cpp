/*
 * Tests TJEXRichEditBinding, which ties a TJEXRichEdit to an RTF column and a plain-text twin
 * column of a TJEXDataSet, next to a TJEXFieldBinder that serves other widgets. The test database
 * holds ZEITEN_PROJEKT rows with one RTF description and one plain description. The tests follow
 * the editor as the dataset scrolls. They check that user edits put the row into edit and fill the
 * twin, while program changes and read-only rows do not. They also check that saving another field
 * writes the stored RTF back unchanged.
 */
#include "TestDatabase.h"
#include "platform/RtfReader.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "platform/TJEXFieldBinder.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditBinding.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

class TestTJEXRichEditBinding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsRowOnScrollAndStoresRtfWithTwin();
    void readOnlyDataSetKeepsStoredText();
    void twinOfUneditedValue();
    void programChangesLeaveTheRowAlone();
    void savingTheNameKeepsTheTextByteForByte();

private:
    QSqlDatabase m_db;
    TestDatabase m_test;
};

void TestTJEXRichEditBinding::initTestCase()
{
    m_test = TestDatabase::create(QStringLiteral("richeditbinding"), TestDatabase::SchemaOnly);
    m_db = m_test.connect(QStringLiteral("richeditbinding"));
    // The descriptions go in as named parameter values. Row 2 holds plain text with a blank line,
    // to check that non-RTF text loads as it is.
    SqlQuery::execute(m_db, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME, BESCHREIBUNG) VALUES "
                                           "(1, 'eins', :A), (2, 'zwei', :B)"),
                      {{"A", QStringLiteral(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Erste {\b Beschreibung}\par})")},
                       {"B", QStringLiteral("Teamviewer Verbindung zu (7)\r\n\r\nNotiz")}});
}

void TestTJEXRichEditBinding::showsRowOnScrollAndStoresRtfWithTwin()
{
    TJEXDataSet ds(m_db);
    ds.setSql(QStringLiteral("SELECT ZP_ID, NAME, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT ORDER BY ZP_ID"));
    ds.setUpdatingTable(QStringLiteral("ZEITEN_PROJEKT"));
    ds.open();
    TJEXFieldBinder binder(&ds);
    TJEXRichEdit editor;
    // Building the binding loads the current row at once, so the first check needs no scroll.
    TJEXRichEditBinding binding(&ds, &binder, &editor, "BESCHREIBUNG", "BESCHREIBUNG_PLAINTEXT");

    QCOMPARE(editor.plainTextTwin(), QString("Erste Beschreibung"));
    ds.next();
    QCOMPARE(editor.plainTextTwin(), QString("Teamviewer Verbindung zu (7)\r\n\r\nNotiz"));
    ds.first();
    QCOMPARE(editor.plainTextTwin(), QString("Erste Beschreibung"));
    // Scrolling alone reloads the editor but never puts the row into edit.
    QVERIFY(!ds.isEditing());

    // Typing puts the row into edit state and keeps the keystroke.
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
    editor.insertPlainText(QStringLiteral(" neu"));
    QVERIFY(ds.isEditing());
    QCOMPARE(editor.plainTextTwin(), QString("Erste Beschreibung neu"));
    // The first keystroke's twin, too (entering edit once reloaded the editor).
    QCOMPARE(ds.value(QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString(), QString("Erste Beschreibung neu"));
    // "ä" must be stored as the RTF escape \'e4 while the twin keeps the real character.
    // plainTextOf() on the stored RTF gives the same twin.
    editor.insertPlainText(QString::fromUtf8(" ä"));
    QVERIFY(ds.post());

    const QString stored = SqlQuery::scalar(m_db, "SELECT BESCHREIBUNG FROM ZEITEN_PROJEKT WHERE ZP_ID=1").toString();
    const QString twin = SqlQuery::scalar(m_db, "SELECT BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT WHERE ZP_ID=1").toString();
    QVERIFY(RtfReader::isRtf(stored));
    QVERIFY(stored.contains("\\'e4"));
    QCOMPARE(twin, QString::fromUtf8("Erste Beschreibung neu ä"));
    QCOMPARE(TJEXRichEditBinding::plainTextOf(stored), twin);
}

void TestTJEXRichEditBinding::readOnlyDataSetKeepsStoredText()
{
    TJEXDataSet ds(m_db);
    ds.setSql(QStringLiteral("SELECT ZP_ID, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT WHERE ZP_ID=2"));
    ds.setUpdatingTable(QStringLiteral("ZEITEN_PROJEKT"));
    ds.open();
    // The dataset is made read-only only after it is open.
    ds.setReadOnly(true);
    TJEXFieldBinder binder(&ds);
    TJEXRichEdit editor;
    TJEXRichEditBinding binding(&ds, &binder, &editor, "BESCHREIBUNG", "BESCHREIBUNG_PLAINTEXT");
    editor.setReadOnly(false);  // even a writable widget cannot change a read-only row
    editor.insertPlainText(QStringLiteral("x"));
    // The typed "x" does not survive: the twin still matches the stored text, and the row never
    // enters edit.
    QVERIFY(!ds.isEditing());
    QCOMPARE(editor.plainTextTwin(), QString("Teamviewer Verbindung zu (7)\r\n\r\nNotiz"));
}

void TestTJEXRichEditBinding::twinOfUneditedValue()
{
    // A null value gives an empty twin. RTF paragraphs are joined with \r\n and get no trailing
    // break.
    QCOMPARE(TJEXRichEditBinding::plainTextOf(QVariant()), QString());
    QCOMPARE(TJEXRichEditBinding::plainTextOf(QStringLiteral(R"({\rtf1 a\par b\par})")), QString("a\r\nb"));
}

// Window activation sets the user's font on the editor; with an empty
// description that used to put the row into edit and save it on the next move.
void TestTJEXRichEditBinding::programChangesLeaveTheRowAlone()
{
    // Row 3 is inserted without a description. The descending order makes it the current row after
    // open().
    SqlQuery::execute(m_db, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME) VALUES (3, 'leer')"));
    TJEXDataSet ds(m_db);
    ds.setSql(QStringLiteral("SELECT ZP_ID, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT WHERE ZP_ID >= 2 "
                             "ORDER BY ZP_ID DESC"));
    ds.setUpdatingTable(QStringLiteral("ZEITEN_PROJEKT"));
    ds.open();
    TJEXFieldBinder binder(&ds);
    TJEXRichEdit editor;
    TJEXRichEditBinding binding(&ds, &binder, &editor, "BESCHREIBUNG", "BESCHREIBUNG_PLAINTEXT");
    // userTextChanged is counted to prove that none of the program changes below emits it.
    QSignalSpy userEdits(&editor, &TJEXRichEdit::userTextChanged);
    QVERIFY(editor.isEmptyText());

    // 255 as a stored colour is red. Changing the style, clear() and the loads from scrolling must
    // all leave the row unmodified.
    editor.setDefaultRichText(TJEXRichEditStyle::fromUserValues(QStringLiteral("Courier New"), 14, 255));
    editor.clear();
    ds.next();   // loads the stored text of row 2
    ds.first();  // and the empty one again
    QVERIFY(!ds.isEditing());
    QVERIFY(!ds.isModified());
    QCOMPARE(userEdits.count(), 0);

    // A text block the user inserts is an edit.
    QVERIFY(editor.insertRtf(QStringLiteral(R"({\rtf1 Baustein\par})")));
    QVERIFY(ds.isEditing());
    QCOMPARE(ds.value(QStringLiteral("BESCHREIBUNG_PLAINTEXT")).toString(), QStringLiteral("Baustein"));
    // cancel() drops the change, so row 3 keeps no description in the database.
    ds.cancel();
}

// A description from the ERP holds what this program writes differently
// (a metafile, a table, its own header): saving another field of the row
// leaves it exactly as it was.
void TestTJEXRichEditBinding::savingTheNameKeepsTheTextByteForByte()
{
    // The stored text holds a picture group, table control words and \r\n line ends. The twin
    // expected below shows that the picture data is skipped and the table cell is read as a line.
    const QString stored = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil Tahoma;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs16 Bild {\\pict{\\*\\picprop}\\wmetafile8\\picw3175\\pich2117 0100090000}\\par\r\n"
        "\\trowd\\cellx2000\\pard\\intbl Zelle\\cell\\row\r\n}\r\n");
    SqlQuery::execute(m_db, QStringLiteral("INSERT INTO ZEITEN_PROJEKT (ZP_ID, NAME, BESCHREIBUNG) VALUES (4, 'alt', :B)"),
                      {{"B", stored}});
    TJEXDataSet ds(m_db);
    ds.setSql(QStringLiteral("SELECT ZP_ID, NAME, BESCHREIBUNG, BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT WHERE ZP_ID=4"));
    ds.setUpdatingTable(QStringLiteral("ZEITEN_PROJEKT"));
    ds.open();
    TJEXFieldBinder binder(&ds);
    QLineEdit name;
    // NAME goes through the same binder, so typing there puts the row into edit while the editor
    // stays untouched.
    binder.bind(&name, QStringLiteral("NAME"));
    TJEXRichEdit editor;
    TJEXRichEditBinding binding(&ds, &binder, &editor, "BESCHREIBUNG", "BESCHREIBUNG_PLAINTEXT");
    QCOMPARE(editor.plainTextTwin(), QString("Bild \r\nZelle"));

    // The typed letters land after the existing "alt", which gives "altneu".
    QTest::keyClicks(&name, QStringLiteral("neu"));
    QVERIFY(ds.isEditing());
    QVERIFY(ds.post());
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=4").toString(), QString("altneu"));
    // The editor was never changed, so the stored description must come back unchanged, byte for
    // byte.
    QCOMPARE(SqlQuery::scalar(m_db, "SELECT BESCHREIBUNG FROM ZEITEN_PROJEKT WHERE ZP_ID=4").toString(), stored);
}

QTEST_MAIN(TestTJEXRichEditBinding)
#include "tst_tjexricheditbinding.moc"
