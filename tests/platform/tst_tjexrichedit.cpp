/*
 * Tests TJEXRichEdit, a text editor that loads stored text as RTF or plain text and reports a
 * plain-text twin with \r\n line breaks, and TJEXRichEditActions, a set of fifteen named QActions.
 * The editor tests cover the round trip of stored text, returning to the top on every load, RTF
 * blocks inserted as one undo step in the surrounding font, and default styles that apply only to
 * empty text. The colour tests check the stored colour encoding. The action tests check how the
 * actions follow the focused editor, react to selection, read-only state and a deleted editor, and
 * use replaceable font and colour choosers. Several tests show real windows, so QTEST_MAIN creates
 * a full QApplication.
 */
#include "platform/RtfReader.h"
#include "platform/TJEXRichEdit.h"
#include "platform/TJEXRichEditActions.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

class TestTJEXRichEdit : public QObject {
    Q_OBJECT

private slots:
    void loadsAndSavesStoredText();
    void loadedTextOpensAtItsFirstLine_data();
    void loadedTextOpensAtItsFirstLine();
    void insertsTextBlockAsOneUndoableEdit();
    void textBlockIsItsOwnParagraphInTheTextsFont_data();
    void textBlockIsItsOwnParagraphInTheTextsFont();
    void defaultStyleAppliesToEmptyTextOnly();
    void storedColourValues();
    void actionsHaveCaptionsAndShortcuts_data();
    void actionsHaveCaptionsAndShortcuts();
    void actionsFollowTheFocusedEditor();
    void currentEditorDestroyedLeavesNoTarget();
    void fontAndColourActionsUseTheChoosers();
    void readOnlyEditorDisablesEditing();
};

void TestTJEXRichEdit::loadsAndSavesStoredText()
{
    TJEXRichEdit editor;
    // \fs counts half-points, so \fs20 is 10 pt. The twin joins the paragraphs with \r\n and has
    // no break after the last one.
    editor.loadStoredText(QStringLiteral(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Zeile {\b eins}\par zwei\par})"));
    QCOMPARE(editor.plainTextTwin(), QString("Zeile eins\r\nzwei"));
    QVERIFY(!editor.document()->isModified());

    TJEXRichEdit other;
    // Round trip: feeding rtfText() back in gives the same twin and keeps the formatting. Position
    // 8 falls inside "eins", whose character must still be bold Arial.
    other.loadStoredText(editor.rtfText());
    QCOMPARE(other.plainTextTwin(), editor.plainTextTwin());
    QTextCursor cursor(other.document());
    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QString("Arial"));

    // Text that is not RTF loads as plain lines, and rtf() still produces RTF afterwards.
    other.loadStoredText(QStringLiteral("nur Text\r\nzweite Zeile"));
    QCOMPARE(other.plainTextTwin(), QString("nur Text\r\nzweite Zeile"));
    QVERIFY(RtfReader::isRtf(other.rtf()));
}

void TestTJEXRichEdit::loadedTextOpensAtItsFirstLine_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::newRow("stored text") << false;
    QTest::newRow("rtf") << true;
}

// A description longer than its editor opens at its first line, also after the
// reader had scrolled the previous one down.
void TestTJEXRichEdit::loadedTextOpensAtItsFirstLine()
{
    QFETCH(bool, rtf);
    QString lines;
    // Forty paragraphs in an editor 80 pixels high are far taller than the view, so the scroll bar
    // has a range.
    for (int i = 1; i <= 40; ++i)
        lines += QStringLiteral("Zeile %1\\par ").arg(i);
    const QString text = QStringLiteral(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 )") + lines + QLatin1Char('}');
    TJEXRichEdit editor;
    editor.resize(300, 80);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The second round loads after the caret was moved to the end. This proves that each load
    // resets the scroll position and the caret, not just that a fresh editor starts at the top.
    for (int round = 0; round < 2; ++round) {
        if (rtf)
            editor.loadRtf(text.toLatin1());
        else
            editor.loadStoredText(text);
        QCoreApplication::processEvents();
        // QTRY_COMPARE polls, because layout may move the scroll bar only after events are
        // processed.
        QTRY_COMPARE(editor.verticalScrollBar()->value(), 0);
        QCOMPARE(editor.textCursor().position(), 0);
        editor.moveCursor(QTextCursor::End);  // the reader goes to the end of it
        QVERIFY(editor.verticalScrollBar()->value() > 0);
    }
}

void TestTJEXRichEdit::insertsTextBlockAsOneUndoableEdit()
{
    TJEXRichEdit editor;
    editor.loadStoredText(QStringLiteral("Anfang Ende"));
    QTextCursor cursor = editor.textCursor();
    // Position 7 is just before "Ende" in "Anfang Ende".
    cursor.setPosition(7);
    editor.setTextCursor(cursor);
    // The inserted block adds a bold word and a paragraph break. A single undo() must remove all
    // of it, including the paragraph split.
    QVERIFY(editor.insertRtf(QByteArray(R"({\rtf1 {\b Block} mit\par zwei Zeilen })")));
    QCOMPARE(editor.plainTextTwin(), QString("Anfang Block mit\r\nzwei Zeilen Ende"));
    editor.undo();
    QCOMPARE(editor.plainTextTwin(), QString("Anfang Ende"));

    // An RTF with no text inserts nothing and returns false. A read-only editor also refuses, so
    // the text is unchanged.
    QVERIFY(!editor.insertRtf(QByteArray(R"({\rtf1})")));
    editor.setReadOnly(true);
    QVERIFY(!editor.insertRtf(QByteArray(R"({\rtf1 x})")));
    QCOMPARE(editor.plainTextTwin(), QString("Anfang Ende"));
}

void TestTJEXRichEdit::textBlockIsItsOwnParagraphInTheTextsFont_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    // In "Herr Müller" (11 characters), 11 is the end, 4 lies before the space and 0 is the start.
    // The block always gets its own paragraph: when the caret is mid-line, the rest of the line
    // follows the block in a new paragraph and keeps its leading space.
    QTest::newRow("after the text") << 11 << "Herr Müller\r\nArbeiten vor Ort";
    QTest::newRow("inside a word") << 4 << "Herr\r\nArbeiten vor Ort\r\n Müller";
    QTest::newRow("at the start") << 0 << "Arbeiten vor Ort\r\nHerr Müller";
}

// A chosen block never runs into the text before it, and takes the size and
// family of the text at the caret, not the block's own smaller font; its bold
// stays bold.
void TestTJEXRichEdit::textBlockIsItsOwnParagraphInTheTextsFont()
{
    QFETCH(int, caret);
    QFETCH(QString, expected);
    TJEXRichEdit editor;
    // \'fc is the RTF hex escape for ü. \fs24 gives the 12 pt that the block must take over in
    // place of its own \fs16.
    editor.loadStoredText(QStringLiteral(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 Herr M\'fcller\par})"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(caret);
    editor.setTextCursor(cursor);
    QVERIFY(editor.insertTextBlock(
        QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Courier New;}}\f0\fs16 {\b Arbeiten} vor Ort\par})")));
    QCOMPARE(editor.plainTextTwin(), expected);

    const int start = editor.toPlainText().indexOf(QStringLiteral("Arbeiten"));
    // Offset 1 reads the format of the bold "A"; offset 12 reads the format of the "r" in "vor".
    // Both must be 12 pt Arial, and only the first must be bold.
    for (int offset : {1, 12}) {
        QTextCursor inside(editor.document());
        inside.setPosition(start + offset);
        const QTextCharFormat format = inside.charFormat();
        QCOMPARE(format.fontPointSize(), 12.0);
        QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
        QCOMPARE(format.fontWeight() >= QFont::Bold, offset == 1);
    }
    // One undo removes the block together with the paragraph breaks it added.
    editor.undo();
    QCOMPARE(editor.plainTextTwin(), QStringLiteral("Herr Müller"));
}

void TestTJEXRichEdit::defaultStyleAppliesToEmptyTextOnly()
{
    TJEXRichEdit editor;
    // A fresh editor starts in Tahoma 8 pt.
    QCOMPARE(editor.document()->defaultFont().family(), QString("Tahoma"));
    QCOMPARE(editor.document()->defaultFont().pointSize(), 8);

    // 0x0000FF as a stored colour is red, because stored values keep red in the lowest byte, as
    // storedColourValues checks.
    const TJEXRichEditStyle user = TJEXRichEditStyle::fromUserValues("Verdana", 11, 0x0000FF);
    editor.setDefaultRichText(user);
    // Text typed into an empty editor takes the default style, including its size and colour.
    editor.insertPlainText(QStringLiteral("neu"));
    QTextCursor cursor(editor.document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QString("Verdana"));
    QCOMPARE(cursor.charFormat().fontPointSize(), 11.0);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));

    // A stored text keeps its own font.
    TJEXRichEdit stored;
    stored.loadStoredText(QStringLiteral(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 alt})"));
    stored.setDefaultRichText(user);
    cursor = QTextCursor(stored.document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QString("Arial"));
}

void TestTJEXRichEdit::storedColourValues()
{
    // Red sits in the lowest byte and blue in the third, so (0x12, 0x34, 0x56) is stored as
    // 0x563412.
    QCOMPARE(TJEXRichEditStyle::colorFromStored(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(TJEXRichEditStyle::colorFromStored(0xFF0000), QColor(0, 0, 255));
    QVERIFY(!TJEXRichEditStyle::colorFromStored(TJEXRichEditStyle::kWindowTextColor).isValid());
    // The value is written as a signed qint32 to show that a negative number read back from
    // storage also gives no valid colour.
    QVERIFY(!TJEXRichEditStyle::colorFromStored(qint32(0xFF000008)).isValid());  // read back as a signed int
    QCOMPARE(TJEXRichEditStyle::colorToStored(QColor(0x12, 0x34, 0x56)), qint64(0x563412));
    // The user default differs from the editor's own Tahoma 8 pt default checked above.
    const TJEXRichEditStyle user = TJEXRichEditStyle::userDefault();
    QCOMPARE(user.fontName, QString("Segoe UI"));
    QCOMPARE(user.fontSize, 9);
}

void TestTJEXRichEdit::actionsHaveCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("cut") << "RVCut" << QString::fromUtf8("Ausschneiden") << QKeySequence("Ctrl+X");
    QTest::newRow("copy") << "RVCopy" << QString::fromUtf8("Kopieren") << QKeySequence("Ctrl+C");
    QTest::newRow("paste") << "RVPaste" << QString::fromUtf8("Einfügen") << QKeySequence("Ctrl+V");
    QTest::newRow("undo") << "RVUndo" << QString::fromUtf8("Rückgängig") << QKeySequence("Ctrl+Z");
    QTest::newRow("redo") << "RVRedo" << QString::fromUtf8("Wiederherstellen") << QKeySequence("Ctrl+Y");
    QTest::newRow("select all") << "RVSelectAll" << QString::fromUtf8("Alles markieren") << QKeySequence("Ctrl+A");
    QTest::newRow("fonts") << "RVFonts" << QString::fromUtf8("Zeichensätze") << QKeySequence();
    QTest::newRow("bold") << "RVBold" << QString::fromUtf8("Fett") << QKeySequence("Ctrl+B");
    QTest::newRow("italic") << "RVItalic" << QString::fromUtf8("Kursiv") << QKeySequence("Ctrl+I");
    QTest::newRow("underline") << "RVUnderline" << QString::fromUtf8("Unterstrichen") << QKeySequence("Ctrl+U");
    // The font colour action carries no hint.
    QTest::newRow("font colour") << "RVFontColor" << QString() << QKeySequence();
    QTest::newRow("left") << "RVAlignLeft" << QString::fromUtf8("Linksbündig") << QKeySequence();
    QTest::newRow("right") << "RVAlignRight" << QString::fromUtf8("Rechtsbündig") << QKeySequence();
    QTest::newRow("centre") << "RVAlignCenter" << QString::fromUtf8("Zentriert") << QKeySequence();
    QTest::newRow("justify") << "RVAlignJustify" << QString::fromUtf8("Blocktext") << QKeySequence();
}

void TestTJEXRichEdit::actionsHaveCaptionsAndShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);
    TJEXRichEditActions actions;
    // The set holds exactly fifteen actions, one per row of the data table.
    QCOMPARE(actions.actions().size(), 15);
    QAction* a = actions.action(name);
    QVERIFY(a);
    QCOMPARE(a->toolTip().isEmpty() ? QString() : a->toolTip(), hint);
    QCOMPARE(a->shortcut(), shortcut);
}

// The actions have no editor set; they follow whichever editor has the focus, so QTRY_COMPARE
// waits for the focus to arrive.
void TestTJEXRichEdit::actionsFollowTheFocusedEditor()
{
    QWidget window;
    auto* first = new TJEXRichEdit(&window);
    auto* second = new TJEXRichEdit(&window);
    first->setPlainText(QStringLiteral("eins"));
    second->setPlainText(QStringLiteral("zwei"));
    TJEXRichEditActions actions;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    second->setFocus();
    QTRY_COMPARE(actions.editor(), second);
    // The triggered actions work on the second editor. Afterwards Bold shows as checked and Cut is
    // enabled, both following that editor's selection.
    actions.RVSelectAll->trigger();
    actions.RVBold->trigger();
    actions.RVAlignCenter->trigger();
    QTextCursor cursor(second->document());
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    // Only the horizontal part of the alignment flags is compared.
    QCOMPARE(second->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(actions.RVBold->isChecked());
    QVERIFY(actions.RVCut->isEnabled());

    first->setFocus();
    QTRY_COMPARE(actions.editor(), first);
    // When the focus moves, the check states and enabled states are computed again from the first
    // editor, which has no selection and no bold text.
    QVERIFY(!actions.RVBold->isChecked());
    QVERIFY(!actions.RVCut->isEnabled());  // nothing selected here
    cursor = QTextCursor(first->document());
    cursor.setPosition(2);
    QVERIFY(cursor.charFormat().fontWeight() < QFont::DemiBold);

    // Undo goes to the focused first editor, so the second editor's history stays available.
    actions.RVUndo->trigger();  // nothing to undo in the first editor
    QCOMPARE(second->document()->isUndoAvailable(), true);
    // Deleting an editor that does not have the focus leaves the current editor in place.
    delete second;
    first->setFocus();
    QCOMPARE(actions.editor(), first);
}

// The editor the actions work on goes away while it has the focus (a dialog
// closes): the actions let go of it without treating the half-destroyed widget
// as an editor, and take the next one that gets the focus.
void TestTJEXRichEdit::currentEditorDestroyedLeavesNoTarget()
{
    QWidget window;
    auto* first = new TJEXRichEdit(&window);
    auto* second = new TJEXRichEdit(&window);
    second->setPlainText(QStringLiteral("zwei"));
    TJEXRichEditActions actions;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    second->setFocus();
    QTRY_COMPARE(actions.editor(), second);
    actions.RVSelectAll->trigger();
    QVERIFY(actions.RVCut->isEnabled());
    delete second;
    // editor() is null at once, without waiting for events, and the editing actions stay disabled
    // until another editor takes the focus.
    QCOMPARE(actions.editor(), nullptr);
    QVERIFY(!actions.RVCut->isEnabled());
    QVERIFY(!actions.RVBold->isEnabled());

    first->setFocus();
    QTRY_COMPARE(actions.editor(), first);
    QVERIFY(actions.RVBold->isEnabled());
}

void TestTJEXRichEdit::fontAndColourActionsUseTheChoosers()
{
    TJEXRichEdit editor;
    editor.setPlainText(QStringLiteral("Text"));
    editor.selectAll();
    TJEXRichEditActions actions;
    // setEditor() binds the editor directly, without focus, so this test needs no shown window.
    actions.setEditor(&editor);
    // The choosers are replaced by lambdas that return fixed values, so no dialog opens. Each
    // chooser receives the current font or colour and a parent widget.
    actions.setFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(QFont("Courier New", 14)); });
    actions.setColorChooser([](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0, 128, 0)); });
    actions.RVFonts->trigger();
    actions.RVFontColor->trigger();
    QTextCursor cursor(editor.document());
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QString("Courier New"));
    QCOMPARE(cursor.charFormat().fontPointSize(), 14.0);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 128, 0));

    // An empty optional means the choice was cancelled, and the colour must stay as it was.
    actions.setColorChooser([](const QColor&, QWidget*) { return std::optional<QColor>(); });  // cancelled
    actions.RVFontColor->trigger();
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 128, 0));
}

void TestTJEXRichEdit::readOnlyEditorDisablesEditing()
{
    TJEXRichEdit editor;
    editor.setPlainText(QStringLiteral("Text"));
    editor.selectAll();
    editor.setReadOnly(true);
    TJEXRichEditActions actions;
    actions.setEditor(&editor);
    // A read-only editor disables formatting and Cut but keeps Copy. Triggering the disabled Bold
    // action changes nothing, so the text stays below DemiBold.
    QVERIFY(!actions.RVBold->isEnabled());
    QVERIFY(!actions.RVCut->isEnabled());
    QVERIFY(actions.RVCopy->isEnabled());
    actions.RVBold->trigger();
    QTextCursor cursor(editor.document());
    cursor.setPosition(2);
    QVERIFY(cursor.charFormat().fontWeight() < QFont::DemiBold);
}

QTEST_MAIN(TestTJEXRichEdit)
#include "tst_tjexrichedit.moc"
