#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

namespace {
struct Span {
    QString text;
    QTextCharFormat format;
};

QList<Span> spans(const QTextDocument& document)
{
    QList<Span> list;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            list.append({it.fragment().text(), it.fragment().charFormat()});
        list.append({QStringLiteral("<par>"), {}});
    }
    return list;
}

QTextCharFormat charFormat(const QString& family, double size)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    return f;
}

// A document with every format the writer supports.
void buildSample(QTextDocument& doc)
{
    doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
    QTextCursor c(&doc);
    QTextBlockFormat first;
    first.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(first);
    c.insertText(QStringLiteral("Titel "), charFormat("Tahoma", 8));
    QTextCharFormat bold = charFormat("Tahoma", 12);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("fett"), bold);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(12);
    indented.setTextIndent(-24);
    indented.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                              QTextOption::Tab(300, QTextOption::RightTab)});
    c.insertBlock(indented);
    QTextCharFormat colored = charFormat("Segoe UI", 9.5);
    colored.setForeground(QColor(200, 10, 20));
    colored.setBackground(QColor(255, 255, 0));
    colored.setFontItalic(true);
    colored.setFontUnderline(true);
    c.insertText(QString::fromUtf8("Käse\t€ 3,50 – Łódź 😀 {a\\b}"), colored);
    QTextCharFormat struck = charFormat("Segoe UI", 9.5);
    struck.setFontStrikeOut(true);
    struck.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QString::fromUtf8("alt\u2028neu\u00A0x"), struck);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    c.insertBlock(right);  // an empty paragraph in the middle
    QTextBlockFormat paged;
    paged.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(paged);
    c.insertText(QStringLiteral("Seite 2"), charFormat("Tahoma", 8));
}
}  // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsTextAndFormats();
    void writesSevenBitWithCodePageAndUnicode();
    void writtenTwiceIsStable();
    void emptyDocumentRoundTrips();
    void trailingEmptyParagraphsRoundTrip();
    void fontNamesWithTableCharactersRoundTrip();
};

void TestRtfWriter::roundTripKeepsTextAndFormats()
{
    QTextDocument original;
    buildSample(original);
    QTextDocument copy;
    RtfReader::read(RtfWriter::write(&original), &copy);

    QCOMPARE(copy.blockCount(), original.blockCount());
    const QList<Span> expected = spans(original);
    const QList<Span> actual = spans(copy);
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QTextCharFormat& e = expected[i].format;
        const QTextCharFormat& a = actual[i].format;
        QCOMPARE(actual[i].text, expected[i].text);
        if (expected[i].text == "<par>")
            continue;
        QCOMPARE(a.fontFamilies().toStringList(), e.fontFamilies().toStringList());
        QCOMPARE(a.fontPointSize(), e.fontPointSize());
        QCOMPARE(a.fontWeight() >= QFont::DemiBold, e.fontWeight() >= QFont::DemiBold);
        QCOMPARE(a.fontItalic(), e.fontItalic());
        QCOMPARE(a.fontUnderline(), e.fontUnderline());
        QCOMPARE(a.fontStrikeOut(), e.fontStrikeOut());
        QCOMPARE(a.verticalAlignment(), e.verticalAlignment());
        QCOMPARE(a.foreground().style() == Qt::NoBrush, e.foreground().style() == Qt::NoBrush);
        QCOMPARE(a.foreground().color(), e.foreground().color());
        QCOMPARE(a.background().color(), e.background().color());
    }
    for (int i = 0; i < original.blockCount(); ++i) {
        const QTextBlockFormat e = original.findBlockByNumber(i).blockFormat();
        const QTextBlockFormat a = copy.findBlockByNumber(i).blockFormat();
        QCOMPARE(a.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute,
                 e.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
        QCOMPARE(a.leftMargin(), e.leftMargin());
        QCOMPARE(a.rightMargin(), e.rightMargin());
        QCOMPARE(a.textIndent(), e.textIndent());
        QCOMPARE(a.tabPositions().size(), e.tabPositions().size());
        for (int t = 0; t < e.tabPositions().size(); ++t) {
            QCOMPARE(a.tabPositions()[t].position, e.tabPositions()[t].position);
            QCOMPARE(a.tabPositions()[t].type, e.tabPositions()[t].type);
        }
        QCOMPARE(bool(a.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore),
                 bool(e.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
    }
}

void TestRtfWriter::writesSevenBitWithCodePageAndUnicode()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf8("ä€Ł{}\\"));
    const QByteArray rtf = RtfWriter::write(&doc);
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80, rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.contains("\\'e4\\'80\\u321?\\{\\}\\\\"));
    QVERIFY(rtf.endsWith("}"));
    QCOMPARE(RtfWriter::escapeText(QString::fromUtf8("😀")), QByteArray("\\u-10179?\\u-8704?"));
}

void TestRtfWriter::writtenTwiceIsStable()
{
    QTextDocument original;
    buildSample(original);
    const QByteArray first = RtfWriter::write(&original);
    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    RtfReader::read(first, &copy);
    const QByteArray second = RtfWriter::write(&copy);
    QCOMPARE(second, first);
}

void TestRtfWriter::emptyDocumentRoundTrips()
{
    QTextDocument doc;
    QTextDocument copy;
    RtfReader::read(RtfWriter::write(&doc), &copy);
    QVERIFY(copy.isEmpty());
    QCOMPARE(copy.blockCount(), 1);
}

void TestRtfWriter::trailingEmptyParagraphsRoundTrip()
{
    for (const QString& text : {QStringLiteral("a\n"), QStringLiteral("a\n\n"), QStringLiteral("\n"), QStringLiteral("a")}) {
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument copy;
        RtfReader::read(RtfWriter::write(&doc), &copy);
        QCOMPARE(copy.blockCount(), doc.blockCount());
        QCOMPARE(copy.toPlainText(), text);
    }
}

// A ";" or brace in a font name must not end or break the font table.
void TestRtfWriter::fontNamesWithTableCharactersRoundTrip()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("eins "), charFormat(QStringLiteral("Semi;Colon"), 10));
    c.insertText(QStringLiteral("zwei "), charFormat(QStringLiteral("Brace{d}"), 10));
    c.insertText(QStringLiteral("drei"), charFormat(QStringLiteral("Arial"), 10));
    const QByteArray rtf = RtfWriter::write(&doc);
    QVERIFY2(rtf.contains("Semi\\'3bColon;"), rtf.constData());
    QTextDocument copy;
    RtfReader::read(rtf, &copy);
    QStringList families;
    for (const Span& span : spans(copy))
        if (span.text != QLatin1String("<par>"))
            families << span.format.fontFamilies().toStringList().value(0);
    QCOMPARE(families, (QStringList{"Semi;Colon", "Brace{d}", "Arial"}));
    QCOMPARE(copy.toPlainText(), QStringLiteral("eins zwei drei"));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
