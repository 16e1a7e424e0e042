/*
 * Table-driven test of RtfPlainText::fromStoredText. Each row pairs a stored value, RTF or plain,
 * with the plain-text twin it must yield. Paragraphs and \line become CR LF, tabs and table cells
 * become tabs, and formatting, font tables, pictures and field instructions drop out. A value that
 * is not RTF passes through unchanged except that LF becomes CR LF.
 */
#include "platform/RtfPlainText.h"

#include <QtTest>

class TestRtfPlainText : public QObject {
    Q_OBJECT

private slots:
    void twinOfStoredText_data();
    void twinOfStoredText();
};

void TestRtfPlainText::twinOfStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("twin");

    QTest::newRow("one paragraph") << R"({\rtf1 Hallo\par})" << "Hallo";
    QTest::newRow("paragraphs by CR LF") << R"({\rtf1 a\par b\par})" << "a\r\nb";
    QTest::newRow("last paragraph without par") << R"({\rtf1 a\par b})" << "a\r\nb";
    // Each \par ends a paragraph, so the empty one in the middle gives a blank line, while the
    // final \par adds no trailing CR LF.
    QTest::newRow("empty paragraph kept") << R"({\rtf1 a\par\par b\par})" << "a\r\n\r\nb";
    // The second \par ends an empty last paragraph, so the twin ends with exactly one CR LF after
    // "a".
    QTest::newRow("trailing empty paragraph") << R"({\rtf1 a\par\par})" << "a\r\n";
    QTest::newRow("tabs kept") << R"({\rtf1 a\tab b\par})" << "a\tb";
    QTest::newRow("line break is CR LF") << R"({\rtf1 a\line b})" << "a\r\nb";
    QTest::newRow("soft hyphen dropped") << R"({\rtf1 Zeit\-stempel})" << "Zeitstempel";
    QTest::newRow("formats dropped") << R"({\rtf1{\fonttbl{\f0 Tahoma;}}\f0\b fett\b0  \'e4})"
                                     << QString::fromUtf8("fett ä");
    QTest::newRow("picture dropped") << R"({\rtf1 a{\pict\pngblip 89504e47}b})" << "ab";
    // Cells are joined by a tab with no tab after the last cell, and the final \row adds no line
    // break.
    QTest::newRow("table cells by tab") << R"({\rtf1\trowd\cellx100\cellx200 x\cell y\cell\row})" << "x\ty";
    // A \par inside a cell becomes a blank ("b c"), and each \row ends a line of the twin.
    QTest::newRow("table rows by CR LF")
        << R"({\rtf1 vor\par\trowd\cellx100\cellx200\pard\intbl a\cell b\par c\cell\row\pard\intbl d\cell e\cell\row)"
           R"(\pard nach\par})"
        << "vor\r\na\tb c\r\nd\te\r\nnach";
    QTest::newRow("table at the start") << R"({\rtf1\trowd\cellx100\intbl x\cell\row\pard y\par})" << "x\r\ny";
    QTest::newRow("link text") << R"({\rtf1 Siehe {\field{\*\fldinst HYPERLINK "https://a.de"}{\fldrslt Handbuch}}\par})"
                               << "Siehe Handbuch";
    QTest::newRow("kept metafile dropped") << R"({\rtf1 a{\pict\wmetafile8 0100}b})" << "ab";
    QTest::newRow("empty rtf") << R"({\rtf1})" << "";
    QTest::newRow("empty value") << "" << "";
    QTest::newRow("plain text kept") << "Teamviewer Verbindung zu (1)\r\n\r\nNotiz"
                                     << "Teamviewer Verbindung zu (1)\r\n\r\nNotiz";
    QTest::newRow("plain LF becomes CR LF") << "a\nb\tc" << "a\r\nb\tc";
    // Without an RTF header, braces and backslashes are ordinary text.
    QTest::newRow("plain braces stay") << "{x}\\y" << "{x}\\y";
}

void TestRtfPlainText::twinOfStoredText()
{
    QFETCH(QString, stored);
    QFETCH(QString, twin);
    QCOMPARE(RtfPlainText::fromStoredText(stored), twin);
}

QTEST_MAIN(TestRtfPlainText)
#include "tst_rtfplaintext.moc"
