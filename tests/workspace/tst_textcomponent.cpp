/*
 * Tests the text-block dialog `TfrmTextComponent` and the `TJEXTextBlocks` dataset over the
 * TEXTBAUSTEINE table, on a database built from the schema alone. `init` reseeds the same two
 * blocks before every test and fixes the clock at 08.07.2026 14:05, so the filled placeholders can
 * be predicted. `runDialog` queues a test body to run inside the modal's event loop and returns
 * the dialog's result. Message boxes go to `m_script`, which records them. The other tests call
 * `Take` directly and insert the resulting RTF into a `TJEXRichEdit`.
 */
#include "TestDatabase.h"

#include "GUX/TGUXToolbutton.h"
#include "platform/EDatabaseError.h"
#include "platform/RtfPlaceholders.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXRichEdit.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/settings/TJEXTextBlocks.h"
#include "workspace/settings/TfrmTextComponent.h"
#include "ui/TJEXUiContext.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QToolButton>
#include <QLocale>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

// The text-block dialog on TEXTBAUSTEINE: its results, the placeholders, the
// required title and text, and inserting the block into a description.
class TstTextComponent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void takingFillsThePlaceholders();
    void closingReturnsAbortAndKeepsSavedEdits();
    void emptyTableOffersNothingToTake();
    void blockWithoutTitleOrTextIsRefused_data();
    // Posting a block with a missing title or text throws and keeps the row unsaved.
    void blockWithoutTitleOrTextIsRefused();
    void insertedBlockIsOneUndoStepAndKeepsTheName();
    void detailsPageFormatsWithTheToolBar();
    void charactersBeyondTheCodePageArriveIntact_data();
    // Characters with no byte in the Windows code page survive the block text and the user name.
    void charactersBeyondTheCodePageArriveIntact();

private:
    int exec(const QString& sql) { return SqlQuery::execute(m_conn, sql); }
    // Returns what `exec` returns; the body runs while the dialog is shown.
    int runDialog(TfrmTextComponent& dialog, const std::function<void()>& whileShown);

    TestDatabase m_db;
    QSqlDatabase m_conn;
    TJEXUiContext m_ui;  // the window services, as the program makes them
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};

void TstTextComponent::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Schema only: the tests need just the TEXTBAUSTEINE table, and `init` fills it.
    m_db = TestDatabase::create(QStringLiteral("textcomponent"), TestDatabase::SchemaOnly);
    m_conn = m_db.connect(QStringLiteral("textcomponent"));
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

void TstTextComponent::init()
{
    exec("DELETE FROM TEXTBAUSTEINE");
    // Each backslash is doubled for C++ and again for the SQL literal, so the stored RTF holds
    // single backslashes. Block 1 has [DATUM] twice and [Datum] once in lower case.
    exec("INSERT INTO TEXTBAUSTEINE (ID, BESCHREIBUNG, LANGTEXT) VALUES "
         "(1, 'Telefonat', '{\\\\rtf1\\\\ansi {\\\\b [DATUM]} [DATUM] um [ZEIT] [Datum] von [BENUTZER]\\\\par}'),"
         "(2, 'Vor Ort', '{\\\\rtf1\\\\ansi Vor Ort\\\\par}')");
    // Fixes the clock so that [DATUM] and [ZEIT] have known values.
    TJEXClock::setNow(QDateTime(QDate(2026, 7, 8), QTime(14, 5)));
    m_script.clear();
}

void TstTextComponent::cleanup()
{
    TJEXClock::reset();
}

int TstTextComponent::runDialog(TfrmTextComponent& dialog, const std::function<void()>& whileShown)
{
    // A zero-delay shot runs once `exec` has entered its event loop, so the body sees the dialog
    // as shown and modal.
    QTimer::singleShot(0, &dialog, whileShown);
    return dialog.exec();
}

void TstTextComponent::takingFillsThePlaceholders()
{
    TfrmTextComponent dialog(m_conn, QStringLiteral("Dora Demo"), m_ui);
    const int result = runDialog(dialog, [&] {
        QVERIFY(dialog.btnOk->isEnabled());
        QCOMPARE(dialog.pPage->currentWidget(), dialog.pList);
        QVERIFY(dialog.Blocks->QueryComponent.locate(QStringLiteral("ID"), 1));
        dialog.btnOk->click();
    });
    // 1 is what taking returns. Closing returns 3, as checked below.
    QCOMPARE(result, 1);
    const QString rtf = QString::fromLatin1(dialog.RichStream());
    // Built with the same helper and locale as the dialog, so the test does not depend on the
    // machine's time format.
    const QString time = RtfPlaceholders::timeText(QTime(14, 5), QLocale::system());
    // Both [DATUM] tags in block 1 become the fixed date.
    QCOMPARE(rtf.count(QStringLiteral("08.07.2026")), 2);
    QVERIFY2(rtf.contains(QStringLiteral(" um ") + time + QLatin1Char(' ')), qPrintable(rtf));
    // Only the exact upper-case tag is replaced.
    QVERIFY(rtf.contains(QStringLiteral("[Datum]")));  // other letter case stays
    QVERIFY(rtf.contains(QStringLiteral("von Dora Demo")));
    QVERIFY(!rtf.contains(QStringLiteral("[ZEIT]")));
}

void TstTextComponent::closingReturnsAbortAndKeepsSavedEdits()
{
    TfrmTextComponent dialog(m_conn, QStringLiteral("Dora Demo"), m_ui);
    const int result = runDialog(dialog, [&] {
        TJEXDataSet& blocks = dialog.Blocks->QueryComponent;
        blocks.locate(QStringLiteral("ID"), 2);
        // A double click on the grid switches to the details page.
        dialog.gridComponentDblClickCell();
        QCOMPARE(dialog.pPage->currentWidget(), dialog.pEdit);
        dialog.edText->setText(QStringLiteral("Vor Ort beim Kunden"));
        // `setText` does not emit `textEdited`, so the edit a user would type is signalled by
        // hand.
        emit dialog.edText->textEdited(dialog.edText->text());
        // Saved before closing: closing aborts the take but keeps this change.
        QVERIFY(blocks.post());
        dialog.btnClose->click();
    });
    QCOMPARE(result, 3);
    // Nothing was taken, so no RTF is handed back.
    QVERIFY(dialog.RichStream().isEmpty());
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT BESCHREIBUNG FROM TEXTBAUSTEINE WHERE ID=2").toString(),
             QStringLiteral("Vor Ort beim Kunden"));
}

void TstTextComponent::emptyTableOffersNothingToTake()
{
    // Empties the table that `init` filled, so the list starts with no rows.
    exec("DELETE FROM TEXTBAUSTEINE");
    TfrmTextComponent dialog(m_conn, QStringLiteral("Dora Demo"), m_ui);
    const int result = runDialog(dialog, [&] {
        // With no rows there is nothing to take.
        QVERIFY(!dialog.btnOk->isEnabled());
        // A new block through the navigator opens the details.
        dialog.Blocks->QueryComponent.append();
        QCOMPARE(dialog.pPage->currentWidget(), dialog.pEdit);
        dialog.Blocks->QueryComponent.setValue(QStringLiteral("BESCHREIBUNG"), QStringLiteral("Neu"));
        dialog.Blocks->QueryComponent.setValue(QStringLiteral("LANGTEXT"), QStringLiteral("{\\rtf1 Neu\\par}"));
        QVERIFY(dialog.Blocks->QueryComponent.post());
        // Taking is enabled once a row exists.
        QVERIFY(dialog.btnOk->isEnabled());
        dialog.btnClose->click();
    });
    QCOMPARE(result, 3);
}

void TstTextComponent::blockWithoutTitleOrTextIsRefused_data()
{
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("no title") << QVariant() << QVariant(QStringLiteral("{\\rtf1 x}")) << "Beschreibung";
    // A title of spaces only counts as missing.
    QTest::newRow("blank title") << QVariant(QStringLiteral("  ")) << QVariant(QStringLiteral("{\\rtf1 x}"))
                                 << "Beschreibung";
    QTest::newRow("empty text") << QVariant(QStringLiteral("Titel")) << QVariant(QString()) << "Text";
}

void TstTextComponent::blockWithoutTitleOrTextIsRefused()
{
    QFETCH(QVariant, title);
    QFETCH(QVariant, text);
    QFETCH(QString, field);
    TJEXTextBlocks blocks(m_conn);
    blocks.Activate();
    QVERIFY(blocks.QueryComponent.append());
    blocks.QueryComponent.setValue(QStringLiteral("BESCHREIBUNG"), title);
    blocks.QueryComponent.setValue(QStringLiteral("LANGTEXT"), text);
    try {
        // Expected to throw; reaching `QFAIL` means the row was saved.
        blocks.QueryComponent.post();
        QFAIL("saved without a required value");
    } catch (const EDatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("Das Feld \"%1\" muss ausgefüllt werden.").arg(field));
    }
    // The row stays in edit mode so it can be corrected, and the table still holds only the two
    // seeded blocks.
    QVERIFY(blocks.QueryComponent.isEditing());
    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM TEXTBAUSTEINE").toInt(), 2);
}

void TstTextComponent::insertedBlockIsOneUndoStepAndKeepsTheName()
{
    TJEXTextBlocks blocks(m_conn);
    blocks.Activate();
    QVERIFY(blocks.QueryComponent.locate(QStringLiteral("ID"), 1));
    // The name holds RTF's special characters, braces and backslash, which have to arrive as
    // literal text.
    QVERIFY(blocks.Take(TJEXClock::now(), QStringLiteral("A {B} Müller\\")));

    TJEXRichEdit editor;
    editor.loadStoredText(QStringLiteral("{\\rtf1\\ansi Vorher\\par}"));
    const QString before = editor.toPlainText();
    QTextCursor end = editor.textCursor();
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    // Inserted at the end, after the existing paragraph.
    QVERIFY(editor.insertRtf(blocks.RichStream()));
    QVERIFY2(editor.toPlainText().contains(QStringLiteral("von A {B} Müller\\")), qPrintable(editor.toPlainText()));
    // A single undo removes the whole insertion.
    editor.undo();
    QCOMPARE(editor.toPlainText(), before);
}

// The block's text is formatted with the tool bar over it, as in the stamp
// and task editors: bold by the mouse is stored as bold.
void TstTextComponent::detailsPageFormatsWithTheToolBar()
{
    TfrmTextComponent dialog(m_conn, QStringLiteral("Dora Demo"), m_ui);
    runDialog(dialog, [&] {
        TJEXDataSet& blocks = dialog.Blocks->QueryComponent;
        QVERIFY(blocks.locate(QStringLiteral("ID"), 2));
        dialog.gridComponentDblClickCell();
        auto* bold = dialog.findChild<QToolButton*>(QStringLiteral("btnRVBold"));
        QVERIFY(bold);
        QVERIFY(bold->isVisible());
        QCOMPARE(bold->parentWidget(), dialog.tlbText);
        QVERIFY(dialog.findChild<QToolButton*>(QStringLiteral("btnRVAlignCenter")));
        dialog.activateWindow();
        // Waits for the window to become active before moving focus, so the text editor really
        // holds focus and its selection when bold is clicked.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.rvText->setFocus();
        QTRY_VERIFY(dialog.rvText->hasFocus());
        dialog.rvText->selectAll();
        QTest::mouseClick(bold, Qt::LeftButton);
        // Formatting puts the row into edit mode, so it can be posted.
        QVERIFY(blocks.isEditing());
        QVERIFY(blocks.post());
        dialog.btnClose->click();
    });
    TJEXRichEdit stored;
    // Reloaded from the table, so the check sees what was stored, not the editor's state.
    stored.loadStoredText(SqlQuery::scalar(m_conn, "SELECT LANGTEXT FROM TEXTBAUSTEINE WHERE ID=2").toString());
    QCOMPARE(stored.plainTextTwin(), QStringLiteral("Vor Ort"));
    QTextCursor inside(stored.document());
    // Position 2 lies inside "Vor Ort", which was selected whole.
    inside.setPosition(2);
    QVERIFY(inside.charFormat().fontWeight() >= QFont::Bold);
}

void TstTextComponent::charactersBeyondTheCodePageArriveIntact_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // Text that is not RTF: line breaks, braces and backslash are kept as they are.
    QTest::newRow("plain text") << QStringLiteral("Łódź € [BENUTZER]\r\nGrüße {x} \\") << QStringLiteral("Łódź € Łukasz\r\nGrüße {x} \\");
    QTest::newRow("rtf with raw characters")
        << QStringLiteral("{\\rtf1\\ansi Łódź € Grüße [BENUTZER]\\par}") << QStringLiteral("Łódź € Grüße Łukasz");
    // Unicode and hex-byte escapes must come out as the same text as the raw characters.
    QTest::newRow("rtf with escapes") << QStringLiteral("{\\rtf1\\ansi \\u321?\\'f3d\\u378? \\'80\\par}")
                                      << QStringLiteral("Łódź €");
}

// What the block and the user's name hold reaches the editor as the same
// characters, also those the Windows code page has no byte for.
void TstTextComponent::charactersBeyondTheCodePageArriveIntact()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Written through the test's own connection, so the value is already stored when `Activate`
    // reads it.
    SqlQuery::execute(m_conn, "UPDATE TEXTBAUSTEINE SET LANGTEXT=:T WHERE ID=2", {{"T", stored}});
    TJEXTextBlocks blocks(m_conn);
    blocks.Activate();
    QVERIFY(blocks.QueryComponent.locate(QStringLiteral("ID"), 2));
    QVERIFY(blocks.Take(TJEXClock::now(), QStringLiteral("Łukasz")));

    TJEXRichEdit editor;
    QVERIFY(editor.insertRtf(blocks.RichStream()));
    QCOMPARE(editor.plainTextTwin(), expected);
}

QTEST_MAIN(TstTextComponent)
#include "tst_textcomponent.moc"
