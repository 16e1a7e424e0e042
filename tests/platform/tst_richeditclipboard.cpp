// Cut, copy, paste and drop in the rich-text editor keep what it cannot show
// (fields, footnotes, comments, bookmarks, metafiles) and the pictures' own
// bytes, within one text and between two; RTF from other programs is taken
// before their HTML; fields of an inserted text keep their fonts' code page,
// its borders and shadings their colours.
#include "platform/RtfFormatWords.h"
#include "platform/RtfKeptPart.h"
#include "platform/RtfPicture.h"
#include "platform/RtfReader.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextTable>
#include <QtTest>

namespace {
QByteArray pngBytes()
{
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(QColor(20, 160, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

const QByteArray kMetafile =
    "{\\pict{\\*\\picprop}\\wmetafile8\\picw3175\\pich2117\\picwgoal1800\\pichgoal1200 \r\n"
    "0100090000036e0000000000450000000000040000000301080005000000\r\n"
    "0b0200000000050000000c02350048000300}";

// A description as the ERP's editor writes it: a page field in a Central
// European font, a metafile, a PNG picture, a footnote, a bookmark and a
// comment between "Anfang" and "Ende".
QByteArray erpText()
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
           "{\\f1\\fnil\\fcharset238 Arial;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
           "\\pard\\f0\\fs20 Anfang a {\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{\\f1\\cf1 \\'e8}}} b "
        + kMetafile + " c {\\pict\\pngblip\\picw12\\pich6\\picwgoal180\\pichgoal90 " + pngBytes().toHex()
        + "} d{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Fu\\'dfnote} e "
          "{\\*\\bkmkstart Ziel}Marke{\\*\\bkmkend Ziel} f {\\*\\atnid JD}{\\*\\atnauthor Jan}\\chatn"
          "{\\*\\annotation{\\*\\atnref 1}\\pard\\plain Kommentar} g Ende\\par\r\n}";
}

// Every kept part and picture of a text as RTF, in the order of the text.
QList<QByteArray> partsOf(const QTextDocument* document)
{
    QList<QByteArray> parts;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (RtfKeptPart::isKept(format))
                parts.append(RtfKeptPart::of(format).source);
            else if (format.isImageFormat())
                parts.append(RtfPicture::rtfOf(format.toImageFormat(), document));
        }
    }
    return parts;
}

// What a saved text holds when it is read again.
struct Saved {
    QString twin;
    QList<QByteArray> parts;
};

Saved reread(const TJEXRichEdit& editor)
{
    TJEXRichEdit again;
    again.loadRtf(editor.rtf());
    return Saved{again.plainTextTwin(), partsOf(again.document())};
}

void select(TJEXRichEdit& editor, int from, int to)
{
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

void caretToEnd(TJEXRichEdit& editor)
{
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
}

// Drops the data at the end of the editor's text, as a drag from another
// editor ends.
bool dropAtEnd(TJEXRichEdit& editor, const QMimeData* data)
{
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    const QPoint at = editor.cursorRect(end).center() + QPoint(2, 0);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    return drop.isAccepted();
}
}  // namespace

class TestRichEditClipboard : public QObject {
    Q_OBJECT

private slots:
    void movedAndCopiedTextKeepsEveryPart_data();
    void movedAndCopiedTextKeepsEveryPart();
    void pasteFromAnotherProgramTakesItsRtf();
    void insertedFieldsKeepTheirFonts_data();
    void insertedFieldsKeepTheirFonts();
    void insertedFormatsKeepTheirColours_data();
    void insertedFormatsKeepTheirColours();
};

enum class Move { CutPasteKeys, CopyPasteKeys, CutPasteActions, PasteIntoOtherEditor, DropIntoOtherEditor };
Q_DECLARE_METATYPE(Move)

void TestRichEditClipboard::movedAndCopiedTextKeepsEveryPart_data()
{
    QTest::addColumn<Move>("move");
    QTest::newRow("Ctrl+X, Ctrl+V at the end") << Move::CutPasteKeys;
    QTest::newRow("Ctrl+C, Ctrl+V at the end") << Move::CopyPasteKeys;
    QTest::newRow("cut and paste actions") << Move::CutPasteActions;
    QTest::newRow("Ctrl+C, Ctrl+V into another editor") << Move::PasteIntoOtherEditor;
    QTest::newRow("dragged into another editor") << Move::DropIntoOtherEditor;
}

// The part between "Anfang" and "Ende" with every kept part and both
// pictures is moved or copied; the saved text, read again, holds each of
// them with the very bytes it was read with.
void TestRichEditClipboard::movedAndCopiedTextKeepsEveryPart()
{
    QFETCH(Move, move);
    QWidget window;
    auto* editor = new TJEXRichEdit(&window);
    auto* other = new TJEXRichEdit(&window);
    editor->setGeometry(0, 0, 600, 200);
    other->setGeometry(0, 200, 600, 200);
    TJEXRichEditActions actions;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    editor->loadRtf(erpText());
    other->loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\\pard\\f0\\fs20 Ziel\\par}");
    const QList<QByteArray> parts = partsOf(editor->document());
    // The field, the metafile, the PNG picture, the footnote's mark and text,
    // the bookmark's start and end, the comment.
    QCOMPARE(parts.size(), 8);
    const QString twin = editor->plainTextTwin();
    const QString middle = twin.mid(7, twin.indexOf(QStringLiteral(" Ende")) - 7);
    QVERIFY(middle.startsWith(QStringLiteral("a č b")));
    QVERIFY(middle.endsWith(QStringLiteral(" g")));

    const QString text = editor->toPlainText();
    editor->setFocus();
    QTRY_COMPARE(actions.editor(), editor);
    select(*editor, 7, int(text.indexOf(QStringLiteral(" Ende"))));
    switch (move) {
    case Move::CutPasteKeys:
        QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
        caretToEnd(*editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        break;
    case Move::CopyPasteKeys:
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        // Other programs find the text as it shows, and RTF.
        QCOMPARE(QApplication::clipboard()->text(), middle);
        QVERIFY(RtfReader::isRtf(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf"))));
        caretToEnd(*editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        break;
    case Move::CutPasteActions:
        actions.RVCut->trigger();
        caretToEnd(*editor);
        QVERIFY(actions.RVPaste->isEnabled());
        actions.RVPaste->trigger();
        break;
    case Move::PasteIntoOtherEditor:
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        other->setFocus();
        caretToEnd(*other);
        QTest::keyClick(other, Qt::Key_V, Qt::ControlModifier);
        break;
    case Move::DropIntoOtherEditor:
        // A drag carries what the editor makes of its selection for copying.
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(dropAtEnd(*other, QApplication::clipboard()->mimeData()));
        break;
    }

    const bool intoOther = move == Move::PasteIntoOtherEditor || move == Move::DropIntoOtherEditor;
    const Saved saved = reread(intoOther ? *other : *editor);
    if (intoOther) {
        QCOMPARE(saved.twin, QStringLiteral("Ziel") + middle);
        QCOMPARE(saved.parts, parts);
        QCOMPARE(reread(*editor).parts, parts);
    } else if (move == Move::CopyPasteKeys) {
        QCOMPARE(saved.twin, twin + QString(middle).replace(QStringLiteral("d1"), QStringLiteral("d2")));
        QCOMPARE(saved.parts, parts + parts);
    } else {
        QCOMPARE(saved.twin, QStringLiteral("Anfang  Ende") + middle);
        QCOMPARE(saved.parts, parts);
    }
    QVERIFY((intoOther ? other : editor)->rtf().contains(kMetafile));
}

// Another program offers RTF, HTML and plain text: the RTF is read, with its
// field in a Central European font (in this text the font of that number is
// Cyrillic) and its metafile; the HTML is not used.
void TestRichEditClipboard::pasteFromAnotherProgramTakesItsRtf()
{
    TJEXRichEdit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset204 Arial;}}"
                   "\\pard\\f0\\fs20 Text {\\f1 \\'e8}\\par}");
    QCOMPARE(editor.plainTextTwin(), QStringLiteral("Text и"));
    const QByteArray pasted =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fswiss\\fcharset0 Calibri;}"
        "{\\f1\\fswiss\\fcharset238 Calibri;}}\r\n{\\colortbl ;\\red192\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Seite {\\field{\\*\\fldinst{\\f1 PAGE }}"
        "{\\fldrslt{\\f1\\cf1 \\'e8}}} und " + kMetafile + "\\par\r\n}";
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), pasted);
    data->setHtml(QStringLiteral("<p>falsch</p>"));
    data->setText(QStringLiteral("falsch"));
    QApplication::clipboard()->setMimeData(data);
    editor.setFocus();
    caretToEnd(editor);
    QTest::keyClick(&editor, Qt::Key_Return);
    const QByteArray beforePaste = editor.rtf();
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);

    const Saved saved = reread(editor);
    QCOMPARE(saved.twin, QStringLiteral("Text и\r\nSeite č und "));
    QCOMPARE(saved.parts.size(), 2);
    QCOMPARE(saved.parts.value(1), kMetafile);

    // One key takes the whole paste back.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.rtf(), beforePaste);
}

void TestRichEditClipboard::insertedFieldsKeepTheirFonts_data()
{
    QTest::addColumn<bool>("textBlock");
    QTest::newRow("text block") << true;
    QTest::newRow("inserted RTF") << false;
}

// A text block with a field in a Central European font (its font 1), inserted
// into a text whose font 1 is Cyrillic: the field still shows "č" once saved,
// in a Central European font, and the text's own "и" stays.
void TestRichEditClipboard::insertedFieldsKeepTheirFonts()
{
    QFETCH(bool, textBlock);
    TJEXRichEdit editor;
    editor.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset204 Arial;}}"
                   "{\\colortbl ;\\red0\\green128\\blue0;}\\pard\\f0\\fs20 Text {\\f1\\cf1 \\'e8}\\par}");
    editor.moveCursor(QTextCursor::End);
    const QByteArray block =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset238 Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\f0\\fs20 Seite "
        "{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{\\f1\\cf1 \\'e8}}}\\par}";
    QVERIFY(textBlock ? editor.insertTextBlock(block) : editor.insertRtf(block));
    QCOMPARE(editor.plainTextTwin(), textBlock ? QStringLiteral("Text и\r\nSeite č") : QStringLiteral("Text иSeite č"));

    TJEXRichEdit again;
    again.loadRtf(editor.rtf());
    QCOMPARE(again.plainTextTwin(), editor.plainTextTwin());
    const QList<QByteArray> parts = partsOf(again.document());
    QCOMPARE(parts.size(), 1);
    // The field names a font that is Central European and a colour that is blue in the saved text.
    const QRegularExpression numbers(QStringLiteral(R"(\\f(\d+)\\cf(\d+))"));
    const QRegularExpressionMatch match = numbers.match(QString::fromLatin1(parts[0]));
    QVERIFY(match.hasMatch());
    bool fontFound = false;
    for (const RtfKeptPart::Font& font : RtfKeptPart::fontTableOf(again.document())) {
        if (font.number == match.captured(1).toInt()) {
            QCOMPARE(font.codePage, 1250);
            fontFound = true;
        }
    }
    QVERIFY(fontFound);
    QCOMPARE(RtfKeptPart::colorTableOf(again.document()).value(match.captured(2).toInt()), QColor(0, 0, 255));
}

enum class Insertion { TextBlock, InsertedRtf, PastedRtf };
Q_DECLARE_METATYPE(Insertion)

void TestRichEditClipboard::insertedFormatsKeepTheirColours_data()
{
    QTest::addColumn<Insertion>("insertion");
    QTest::newRow("text block") << Insertion::TextBlock;
    QTest::newRow("inserted RTF") << Insertion::InsertedRtf;
    QTest::newRow("pasted RTF") << Insertion::PastedRtf;
}

// A text with a blue bordered, yellow shaded paragraph, an underline in blue
// and a table row shaded blue with a cell shaded yellow, inserted into a
// text whose colours 1 and 2 are red and green: once saved and read again,
// the border, the underline and the shadings have the colours they had.
void TestRichEditClipboard::insertedFormatsKeepTheirColours()
{
    QFETCH(Insertion, insertion);
    TJEXRichEdit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}"
                   "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                   "\\pard\\f0\\fs20 Text {\\cf1 rot} {\\cf2 gr\\'fcn}\\par}");
    editor.setFocus();
    caretToEnd(editor);
    const QByteArray inserted =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
        "\\pard\\f0\\fs20 Anfang\\par"
        "\\pard\\brdrb\\brdrs\\brdrw10\\brdrcf1 \\cbpat2\\f0\\fs20 Rahmen {\\ul\\ulc1 blau}\\par"
        "\\trowd\\trgaph70\\trcbpat1\\clcbpat2\\cellx2000\\cellx4000\\pard\\intbl Gelb\\cell Wei\\'df\\cell\\row"
        "\\pard Ende\\par}";
    switch (insertion) {
    case Insertion::TextBlock:
        QVERIFY(editor.insertTextBlock(inserted));
        break;
    case Insertion::InsertedRtf:
        QVERIFY(editor.insertRtf(inserted));
        break;
    case Insertion::PastedRtf: {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), inserted);
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    }

    TJEXRichEdit again;
    again.loadRtf(editor.rtf());
    const QList<QColor> colors = RtfKeptPart::colorTableOf(again.document());
    auto colorNamed = [&colors](const QByteArray& words, const QString& word) {
        const QRegularExpression number("\\\\" + word + R"((\d+)(?![0-9]))");
        const QRegularExpressionMatch match = number.match(QString::fromLatin1(words));
        return match.hasMatch() ? colors.value(match.captured(1).toInt()) : QColor();
    };
    const QColor blue(0, 0, 255);
    const QColor yellow(255, 255, 0);
    bool framed = false;
    bool underlined = false;
    for (QTextBlock block = again.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(QStringLiteral("Rahmen"))) {
            const QByteArray frame = block.blockFormat().property(RtfFormatWords::kParaFrame).toByteArray();
            QCOMPARE(colorNamed(frame, QStringLiteral("brdrcf")), blue);
            QCOMPARE(block.blockFormat().background().color(), yellow);
            framed = true;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == QStringLiteral("blau")) {
                const QByteArray words = it.fragment().charFormat().property(RtfFormatWords::kCharWords).toByteArray();
                QCOMPARE(colorNamed(words, QStringLiteral("ulc")), blue);
                underlined = true;
            }
        }
    }
    QVERIFY(framed);
    QVERIFY(underlined);
    // Inserted RTF goes on in the caret's paragraph; the others begin one.
    const int tableBlock = insertion == Insertion::InsertedRtf ? 3 : 4;
    QTextCursor inTable(again.document());
    QVERIFY(inTable.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, tableBlock));
    const QTextTable* table = inTable.currentTable();
    QVERIFY(table);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), yellow);
    const QVariantList rowWords = table->format().property(RtfFormatWords::kRowWords).toList();
    QCOMPARE(colorNamed(rowWords.value(0).toByteArray(), QStringLiteral("trcbpat")), blue);
    QCOMPARE(table->cellAt(0, 1).format().background().style(), Qt::NoBrush);
    // The text's own colours stay as they were.
    QVERIFY(again.document()->toPlainText().startsWith(QStringLiteral("Text rot grün")));
    QCOMPARE(colors.value(1), QColor(255, 0, 0));
    QCOMPARE(colors.value(2), QColor(0, 128, 0));
}

QTEST_MAIN(TestRichEditClipboard)
#include "tst_richeditclipboard.moc"
