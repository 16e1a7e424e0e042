#include "MainWindowTest.h"

#include "platform/ProgramSettings.h"
#include "platform/TJEXClock.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

// The dialogs the main window opens, without a mouse: the print dialog writes
// a PDF, a text block goes into a description, a single stamp is billed and a
// new project gets its document, keys only from the window to the result in
// the database or the file. Every dialog's commands have their own Alt
// letters, AltGr types its characters, and a screen reader hears names, not
// glyphs (1280×800, demo data).
class TstE2EDialogKeys : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void pdfWrittenByKeysInThePrintDialog();
    void textBlockInsertedByKeys();
    void singleStampBilledByKeys();
    void documentPickedForANewProjectByKeys();
    void eachDialogCommandHasItsOwnAltLetter_data();
    void eachDialogCommandHasItsOwnAltLetter();
    void altGrTypesItsCharacter_data();
    void altGrTypesItsCharacter();
    void screenReaderHearsNamesNotGlyphs_data();
    void screenReaderHearsNamesNotGlyphs();

private:
    QWidget* currentPage();
    // The project list's row of the name made current with the arrows and opened with Enter.
    void openByKeys(const QString& name, const QString& page);
    // The form takes the keyboard, as the window system gives it a new dialog.
    static void takeKeyboard(QWidget* form);
    // Tab pressed until the widget of the name inside the form has the focus.
    static bool tabToIn(QWidget* form, const QString& name, int limit = 40);
    // Arrows from the top of the focused grid until the row with the text in the column is current.
    static bool arrowToRow(QTableView* grid, const QString& caption, const QString& text);
    // A project of the test's own, "Probe", set to "Abrechnen" with the order's document and two stamps.
    void addBillableProject();
    void checkAltLetters(QWidget* window);
    void checkSpokenNames(QWidget* window, const QString& field, const QString& name);

    int m_project = 0;
};

void TstE2EDialogKeys::initTestCase()
{
    setUpDemoDatabase(QStringLiteral("e2edialogkeys"));
    ProgramSettings::setValue(QStringLiteral("Workspace/ShowCalendar"), true);
}

void TstE2EDialogKeys::cleanup()
{
    endProgram();
    TJEXClock::reset();
    if (m_project > 0) {
        exec("DELETE FROM ZEITEN_STEMPEL WHERE ZP_ID=:P", {{"P", m_project}});
        exec("DELETE FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", {{"P", m_project}});
        m_project = 0;
    }
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2EDialogKeys::cleanupTestCase()
{
    m_other.close();
}

QWidget* TstE2EDialogKeys::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager ? pager->currentWidget() : nullptr;
}

void TstE2EDialogKeys::takeKeyboard(QWidget* form)
{
    QApplication::setActiveWindow(form);
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == form);
}

bool TstE2EDialogKeys::tabToIn(QWidget* form, const QString& name, int limit)
{
    for (int i = 0; i <= limit; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (now && now->objectName() == name && now->window() == form)
            return true;
        key(Qt::Key_Tab);
    }
    return false;
}

bool TstE2EDialogKeys::arrowToRow(QTableView* grid, const QString& caption, const QString& text)
{
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= grid->model()->rowCount(); ++i) {
        if (cell(grid, grid->currentIndex().row(), caption) == text)
            return true;
        key(Qt::Key_Down);
    }
    return false;
}

void TstE2EDialogKeys::openByKeys(const QString& name, const QString& page)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    QTRY_VERIFY(rowWith(list, QStringLiteral("Projektname"), name) >= 0);
    QVERIFY2(tabTo(QStringLiteral("grdProjects")), "Tab never reaches the project list");
    QVERIFY(arrowToRow(list, QStringLiteral("Projektname"), name));
    key(Qt::Key_Return);
    QTRY_COMPARE(currentPage()->objectName(), page);
}

void TstE2EDialogKeys::addBillableProject()
{
    const int order = scalar("SELECT REC_ID FROM JOURNAL WHERE VRENUM='AU-10042'").toInt();
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, ADDR_ID, STATUS, VORGANG_ID, QUELLE, NAME, PROJEKTNUMMER, ERSTELLT, "
         "ERSTELLT_VON) VALUES (1, 1, 2, :D, 18, 'Probe', 'PR-001', NOW(), 'Dora Demo')",
         {{"D", order}});
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:P, 1)", {{"P", m_project}});
    for (const char* comment : {"erster Einsatz", "zweiter Einsatz"})
        exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, KOMMENTAR_PLAINTEXT, ERSTELLT, "
             "ERSTELLT_VON) VALUES (:P, -1, 1, -1, 'P', NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 2 HOUR, :K, NOW(), "
             "'Dora Demo')",
             {{"P", m_project}, {"K", QString::fromUtf8(comment)}});
}

// ---- The dialogs' work by keys --------------------------------------------------------------------

// "Projekt drucken" (Alt+P) → Alt+A into the output list → ↓ "PDF" → Tab to the folder, typed →
// "Speichern" (Alt+S): the PDF is in the folder.
void TstE2EDialogKeys::pdfWrittenByKeysInThePrintDialog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    startProgram();
    E2E_CHECK();
    openByKeys(QStringLiteral("Serverumstellung Müller"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    QStringList saidInDialog;
    whenModal(QStringLiteral("frmPrint"), [&](QWidget* dialog) {
        takeKeyboard(dialog);
        key(Qt::Key_A, Qt::AltModifier);
        // The letter clicks the list's caption as the button shows it: a moment later.
        QTRY_VERIFY2(qobject_cast<QListWidget*>(QApplication::focusWidget()), "Alt+A leads into no output list");
        auto* outputs = qobject_cast<QListWidget*>(QApplication::focusWidget());
        QVERIFY(outputs->currentItem());
        QCOMPARE(outputs->currentItem()->text(), QStringLiteral("Drucker"));
        key(Qt::Key_Down);
        QCOMPARE(outputs->currentItem()->text(), QStringLiteral("PDF"));
        QTRY_VERIFY2(widget(QStringLiteral("pPDF"), dialog), "the PDF page is not shown");
        QVERIFY2(tabToIn(dialog, QStringLiteral("PDFPath")), "Tab never reaches the PDF folder");
        key(Qt::Key_A, Qt::ControlModifier);
        typeKeys(folder.path());
        key(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        saidInDialog = m_script.contents();
        key(Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!dialog->isVisible());
    });
    key(Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(QFileInfo(QDir(folder.path()).filePath(files.first())).size() > 0);
    QCOMPARE(saidInDialog.size(), 1);
    QVERIFY2(saidInDialog.first().startsWith(QStringLiteral("Das PDF wurde gespeichert:")), qPrintable(saidInDialog.first()));
    m_script.clear();
}

// In the description, "Textblock einfügen" (Alt+O) → Tab into the list of blocks, ↓ to a block; Tab
// leaves the list and Shift+Tab comes back to the same row; "Übernehmen" (Alt+Ü) → "Speichern"
// (Alt+S): the block is in the stored description.
void TstE2EDialogKeys::textBlockInsertedByKeys()
{
    startProgram();
    E2E_CHECK();
    openByKeys(QStringLiteral("Serverumstellung Müller"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    const QString stored = QStringLiteral("SELECT BESCHREIBUNG_PLAINTEXT FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'");
    const QString before = scalar(stored).toString().trimmed();
    QVERIFY(!before.isEmpty());
    QVERIFY(tabTo(QStringLiteral("rvText")));
    key(Qt::Key_End, Qt::ControlModifier);
    whenModal(QStringLiteral("frmTextComponent"), [&](QWidget* dialog) {
        takeKeyboard(dialog);
        auto* blocks = widget<QTableView>(QStringLiteral("gridComponent"), dialog);
        QVERIFY(blocks);
        QTRY_COMPARE(blocks->model()->rowCount(), 2);
        QVERIFY2(tabToIn(dialog, QStringLiteral("gridComponent")), "Tab never reaches the list of blocks");
        QVERIFY(arrowToRow(blocks, QStringLiteral("Beschreibung"), QStringLiteral("Arbeiten vor Ort")));
        const int row = blocks->currentIndex().row();
        key(Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() != blocks, "Tab stays in the list of blocks");
        QCOMPARE(QApplication::focusWidget()->window(), dialog);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), blocks);
        QCOMPARE(blocks->currentIndex().row(), row);
        key(Qt::Key_Udiaeresis, Qt::AltModifier);
        QTRY_VERIFY(!dialog->isVisible());
    });
    key(Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY2(scalar(stored).toString().contains(QStringLiteral("Arbeiten vor Ort beim Kunden")),
                 qPrintable(scalar(stored).toString()));
    // Inserted at the caret, after the text that was there.
    const QString after = scalar(stored).toString();
    QVERIFY2(after.indexOf(QStringLiteral("Arbeiten vor Ort")) > after.indexOf(before.section(QLatin1Char('\n'), -1).trimmed()),
             qPrintable(after));
}

// On the archive page "Abrechnen" (Alt+N) → Tab into the stamps, ↓ to the second one, Space ticks
// it (Space again would take the tick back) → "Abrechnen" (Alt+A): only that stamp is billed.
void TstE2EDialogKeys::singleStampBilledByKeys()
{
    addBillableProject();
    const QString billed = QStringLiteral("SELECT GROUP_CONCAT(KOMMENTAR_PLAINTEXT ORDER BY ZS_ID) FROM ZEITEN_STEMPEL "
                                          "WHERE ZP_ID=:P AND %1=1");
    const QVariantMap project{{"P", m_project}};
    startProgram();
    E2E_CHECK();
    openByKeys(QStringLiteral("Probe"), QStringLiteral("pArchive"));
    E2E_CHECK();
    QTRY_VERIFY(widget(QStringLiteral("btnFinish")) && widget(QStringLiteral("btnFinish"))->isEnabled());
    whenModal(QStringLiteral("frmFinish"), [&](QWidget* dialog) {
        takeKeyboard(dialog);
        auto* stamps = widget<QTableView>(QStringLiteral("grdTime"), dialog);
        QVERIFY(stamps);
        QTRY_COMPARE(stamps->model()->rowCount(), 2);
        QVERIFY2(tabToIn(dialog, QStringLiteral("grdTime")), "Tab never reaches the stamps");
        QVERIFY(arrowToRow(stamps, QStringLiteral("Kommentar"), QStringLiteral("zweiter Einsatz")));
        for (const bool ticked : {true, false, true}) {
            key(Qt::Key_Space);
            QTRY_COMPARE(scalar(billed.arg(QStringLiteral("ABRECHNEN")), project).toString(),
                         ticked ? QStringLiteral("zweiter Einsatz") : QString());
            QCOMPARE(cell(stamps, stamps->currentIndex().row(), QStringLiteral("Kommentar")),
                     QStringLiteral("zweiter Einsatz"));
        }
        key(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(scalar(billed.arg(QStringLiteral("ABGERECHNET")), project).toString(),
                     QStringLiteral("zweiter Einsatz"));
        m_script.answer(TGUXButtonId::No);  // the first stamp stays open: "... auf Aktiv gestellt werden?"
        key(Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    });
    key(Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    QCOMPARE(scalar(billed.arg(QStringLiteral("ABGERECHNET")), project).toString(), QStringLiteral("zweiter Einsatz"));
    m_script.clear();
}

// "Neues Projekt" (Alt+N), its name typed, Tab to "Beleg": the field says how to choose (F3), F3
// opens the document choice → ↓ to the order → "Übernehmen" (Alt+Ü): the project is linked to it.
void TstE2EDialogKeys::documentPickedForANewProjectByKeys()
{
    startProgram();
    E2E_CHECK();
    QVERIFY(tabTo(QStringLiteral("grdProjects")));
    key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("pProjectDetails"));
    QVERIFY(tabTo(QStringLiteral("edDescription")));
    typeKeys(QStringLiteral("Tastaturprojekt"));
    QVERIFY2(tabTo(QStringLiteral("Receipt")), "Tab never reaches the document field");
    auto* receipt = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(receipt);
    QVERIFY2(receipt->placeholderText().contains(QStringLiteral("F3")), qPrintable(receipt->placeholderText()));
    QVERIFY2(receipt->toolTip().contains(QStringLiteral("F3")), qPrintable(receipt->toolTip()));
    const int order = scalar("SELECT REC_ID FROM JOURNAL WHERE VRENUM='AU-10042'").toInt();
    whenModal(QStringLiteral("frmSelectProcess"), [&](QWidget* dialog) {
        takeKeyboard(dialog);
        auto* documents = widget<QTableView>(QStringLiteral("grdOrder"), dialog);
        QVERIFY(documents);
        QTRY_VERIFY(rowWith(documents, QStringLiteral("Beleg Nr."), QStringLiteral("AU-10042")) >= 0);
        QVERIFY2(tabToIn(dialog, QStringLiteral("grdOrder")), "Tab never reaches the documents");
        QVERIFY(arrowToRow(documents, QStringLiteral("Beleg Nr."), QStringLiteral("AU-10042")));
        key(Qt::Key_Udiaeresis, Qt::AltModifier);
        QTRY_VERIFY(!dialog->isVisible());
    });
    key(Qt::Key_F3);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    E2E_CHECK();
    const QVariantMap byName{{"N", QStringLiteral("Tastaturprojekt")}};
    QTRY_COMPARE(scalar("SELECT VORGANG_ID FROM ZEITEN_PROJEKT WHERE NAME=:N", byName).toInt(), order);
    QCOMPARE(scalar("SELECT QUELLE FROM ZEITEN_PROJEKT WHERE NAME=:N", byName).toInt(), 18);
    m_project = scalar("SELECT ZP_ID FROM ZEITEN_PROJEKT WHERE NAME=:N", byName).toInt();
    exec("DELETE FROM ZEITEN_AUFGABEN WHERE ZP_ID=:P", {{"P", m_project}});
    exec("DELETE FROM ZEITEN_MITARBEITER WHERE ZP_ID=:P", {{"P", m_project}});
    m_script.clear();
}

// ---- Alt letters ----------------------------------------------------------------------------------

// Every command button the dialog shows has its Alt letter (check boxes and
// option buttons may have one), and a letter leads to one control only among
// the shown buttons and the labels that lead to a field.
void TstE2EDialogKeys::checkAltLetters(QWidget* window)
{
    QMap<QString, QStringList> owners;  // letter → what it leads to
    QStringList withoutLetter;
    int commands = 0;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->buddy() && !QKeySequence::mnemonic(label->text()).isEmpty())
            owners[QKeySequence::mnemonic(label->text()).toString()] << QStringLiteral("label ") + label->text();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        const bool words = std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
        auto* tool = qobject_cast<QToolButton*>(button);
        const bool showsCaption = !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull());
        if (button->window() != window || !button->isVisible() || !words || !showsCaption)
            continue;
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        const bool option = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        if (!option)
            ++commands;
        if (letter.isEmpty()) {
            if (!option)
                withoutLetter << QStringLiteral("\"%1\" (%2)").arg(button->text(), button->objectName());
            continue;
        }
        owners[letter.toString()] << button->text();
    }
    QVERIFY2(withoutLetter.isEmpty(), qPrintable(QStringLiteral("no Alt letter: ") + withoutLetter.join(QStringLiteral(", "))));
    QStringList twice;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            twice << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    QVERIFY(commands >= 1);
}

void TstE2EDialogKeys::eachDialogCommandHasItsOwnAltLetter_data()
{
    QTest::addColumn<QString>("project");  // opened first, when given
    QTest::addColumn<int>("letter");       // of the window's command that opens the dialog
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menuItem");  // chosen from the menu the letter opens
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("output");  // the print dialog's page
    const int alt = Qt::AltModifier;
    QTest::newRow("print dialog, printer") << "Serverumstellung Müller" << int(Qt::Key_P) << alt << QString() << "frmPrint"
                                           << "Drucker";
    QTest::newRow("print dialog, PDF") << "Serverumstellung Müller" << int(Qt::Key_P) << alt << QString() << "frmPrint"
                                       << "PDF";
    QTest::newRow("text blocks") << "Serverumstellung Müller" << int(Qt::Key_O) << alt << QString() << "frmTextComponent"
                                 << QString();
    QTest::newRow("billing") << "Probe" << int(Qt::Key_N) << alt << QString() << "frmFinish" << QString();
    QTest::newRow("document choice") << "Interne Dokumentation" << int(Qt::Key_F3) << 0 << QString()
                                     << "frmSelectProcess" << QString();
    QTest::newRow("due tasks") << QString() << int(Qt::Key_F) << alt << QString() << "frmTodoDueDate" << QString();
    QTest::newRow("settings") << QString() << int(Qt::Key_D) << alt << "allgemeine Einstellungen" << "frmSettings"
                              << QString();
    QTest::newRow("user settings") << QString() << int(Qt::Key_D) << alt << "benutzerdefinierte Einstellungen"
                                   << "frmUserSettings" << QString();
}

void TstE2EDialogKeys::eachDialogCommandHasItsOwnAltLetter()
{
    QFETCH(QString, project);
    QFETCH(int, letter);
    QFETCH(int, modifiers);
    QFETCH(QString, menuItem);
    QFETCH(QString, dialog);
    QFETCH(QString, output);
    if (project == QLatin1String("Probe"))
        addBillableProject();
    startProgram();
    E2E_CHECK();
    if (!project.isEmpty())
        openByKeys(project, project == QLatin1String("Probe") ? QStringLiteral("pArchive") : QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    if (letter == Qt::Key_F3)
        QVERIFY(tabTo(QStringLiteral("Receipt")));
    if (letter == Qt::Key_O)
        QVERIFY(tabTo(QStringLiteral("rvText")));
    whenModal(dialog, [&](QWidget* form) {
        takeKeyboard(form);
        if (!output.isEmpty()) {
            auto* outputs = widget(QStringLiteral("NavBar"), form)->findChild<QListWidget*>();
            QVERIFY(outputs);
            outputs->setFocus();
            if (output == QLatin1String("PDF"))
                key(Qt::Key_Down);
            QTRY_VERIFY(widget(output == QLatin1String("PDF") ? QStringLiteral("pPDF") : QStringLiteral("pPrinter"), form));
        }
        checkAltLetters(form);
        form->close();
    });
    if (!menuItem.isEmpty()) {
        // The menu the letter opens is gone through with the arrows to the entry, taken with Enter.
        key(Qt::Key(letter), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        for (int i = 0; i < menu->actions().size() && (!menu->activeAction() || menu->activeAction()->text().remove(QLatin1Char('&')) != menuItem); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text().remove(QLatin1Char('&')), menuItem);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        key(Qt::Key(letter), Qt::KeyboardModifiers(modifiers));
    }
    QTRY_VERIFY2_WITH_TIMEOUT(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))), 15000);
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    m_script.clear();  // a question on closing (billing: the open times) is not what this test looks at
}

// ---- AltGr ----------------------------------------------------------------------------------------

void TstE2EDialogKeys::altGrTypesItsCharacter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("keyPressed");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("modifiers");
    const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const int groupSwitch = Qt::GroupSwitchModifier;
    const int altGroupSwitch = Qt::AltModifier | Qt::GroupSwitchModifier;
    const struct {
        const char* name;
        int modifiers;
    } ways[] = {{"as Ctrl+Alt", ctrlAlt}, {"as AltGr", groupSwitch}, {"as Alt with AltGr", altGroupSwitch}};
    const struct {
        Qt::Key key;
        const char* character;
    } keys[] = {{Qt::Key_Q, "@"}, {Qt::Key_E, "€"}, {Qt::Key_7, "{"}};
    for (const char* field : {"edDescription", "rvText"})
        for (const auto& way : ways)
            for (const auto& k : keys)
                QTest::addRow("%s, %s %s", field, QString::fromUtf8(k.character).toUtf8().constData(), way.name)
                    << QString::fromLatin1(field) << int(k.key) << QString::fromUtf8(k.character) << way.modifiers;
}

// AltGr with its key types its character into the field, however the keyboard
// reports it: nothing takes it for an Alt letter.
void TstE2EDialogKeys::altGrTypesItsCharacter()
{
    QFETCH(QString, field);
    QFETCH(int, keyPressed);
    QFETCH(QString, character);
    QFETCH(int, modifiers);
    startProgram();
    E2E_CHECK();
    openByKeys(QStringLiteral("Serverumstellung Müller"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    QVERIFY(tabTo(field));
    QWidget* target = QApplication::focusWidget();
    const auto text = [target] {
        if (auto* line = qobject_cast<QLineEdit*>(target))
            return line->text();
        return qobject_cast<QTextEdit*>(target)->toPlainText();
    };
    // At the end of the text (the name, selected as Tab entered it, is not typed over).
    key(Qt::Key_End, qobject_cast<QLineEdit*>(target) ? Qt::NoModifier : Qt::ControlModifier);
    const QString before = text();
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(keyPressed), character, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(text(), before + character);
    QCOMPARE(QApplication::focusWidget(), target);
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(!widget(QStringLiteral("btnSave"))->isEnabled());
    const QString stored = field == QLatin1String("rvText") ? QStringLiteral("BESCHREIBUNG_PLAINTEXT") : QStringLiteral("NAME");
    QVERIFY(scalar(QStringLiteral("SELECT %1 FROM ZEITEN_PROJEKT WHERE PROJEKTNUMMER='000001'").arg(stored))
                .toString()
                .trimmed()
                .endsWith(character));
    exec("UPDATE ZEITEN_PROJEKT SET NAME='Serverumstellung Müller' WHERE PROJEKTNUMMER='000001'");
}

// ---- Screen readers -------------------------------------------------------------------------------

// Every shown button is read out by a name with words, none by its glyph; the field of the name is
// read by the expected name (a combo box, named by its choice, is labelled by it).
void TstE2EDialogKeys::checkSpokenNames(QWidget* window, const QString& field, const QString& name)
{
    QStringList glyphs;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() != window || !button->isVisible())
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        const QString spoken = face ? face->text(QAccessible::Name) : QString();
        if (std::none_of(spoken.begin(), spoken.end(), [](QChar c) { return c.isLetter(); }))
            glyphs << QStringLiteral("%1 \"%2\" read as \"%3\"").arg(button->objectName(), button->text(), spoken);
    }
    QVERIFY2(glyphs.isEmpty(), qPrintable(glyphs.join(QLatin1Char('\n'))));
    if (field.isEmpty())
        return;
    QWidget* named = widget(field, window);
    QVERIFY(named);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(named);
    QVERIFY(face);
    if (face->role() == QAccessible::ComboBox) {
        const auto labels = face->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), name);
    } else {
        QCOMPARE(face->text(QAccessible::Name), name);
    }
}

void TstE2EDialogKeys::screenReaderHearsNamesNotGlyphs_data()
{
    QTest::addColumn<QString>("opener");  // clicked on the project page; empty: the window itself
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("project page") << QString() << QString() << QString() << QString();
    QTest::newRow("calendar") << "btnCalendar" << QString() << QString() << QString();
    QTest::newRow("task editor") << "btnEditTodo" << "frmTodo" << "edProgress" << "Fortschritt";
    QTest::newRow("task editor, colour button") << "btnEditTodo" << "frmTodo" << "btnRVFontColor" << "Schriftfarbe";
    QTest::newRow("stamp editor") << "btnEditTime" << "frmTime" << "lcTodo" << "Aufgabe";
    QTest::newRow("text blocks") << "btnTextModul" << "frmTextComponent" << QString() << QString();
    QTest::newRow("print dialog") << "btnPrintProject2" << "frmPrint" << QString() << QString();
}

void TstE2EDialogKeys::screenReaderHearsNamesNotGlyphs()
{
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(QString, name);
    startProgram();
    E2E_CHECK();
    openByKeys(QStringLiteral("Serverumstellung Müller"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    if (dialog.isEmpty()) {
        if (!opener.isEmpty()) {
            click(widget(opener));
            QTRY_VERIFY(widget(QStringLiteral("Planner")));
        }
        checkSpokenNames(mainWindow(), field, name);
        return;
    }
    whenModal(dialog, [&](QWidget* form) {
        if (dialog == QLatin1String("frmPrint")) {
            // Both output pages.
            checkSpokenNames(form, field, name);
            auto* outputs = widget(QStringLiteral("NavBar"), form)->findChild<QListWidget*>();
            QVERIFY(outputs);
            QTest::mouseClick(outputs->viewport(), Qt::LeftButton, Qt::NoModifier,
                              outputs->visualItemRect(outputs->item(1)).center());
            QTRY_VERIFY(widget(QStringLiteral("pPDF"), form));
        }
        checkSpokenNames(form, field, name);
        form->close();
    });
    click(widget(opener));
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    m_script.clear();  // a question on closing an editor is not what this test looks at
}

QTEST_MAIN(TstE2EDialogKeys)
#include "tst_e2e_dialogkeys.moc"
