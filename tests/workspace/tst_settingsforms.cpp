/*
 * Drives the global settings form (TfrmSettings) and the per-user form (TfrmUserSettings) against
 * the REGISTRY table of a test database. The tests check defaults when no rows exist, which rows
 * and VAL_TYP codes a save writes, round trips through a second form instance, the minute list's
 * key filter, validation and sorting, the TeamViewer token check against a local HTTP server, and
 * how failed reads and writes are reported. The guard made in initTestCase installs m_script as
 * presenter, so messages the forms show are recorded there and read back through count() and
 * last() instead of blocking. cleanup removes the rows the forms write and resets the active user,
 * theme and script, so each test starts from an empty store for user "demo".
 */
#include "../remote/LocalHttpServer.h"
#include "TestDatabase.h"

#include "GUX/TGUXButton.h"
#include "GUX/TGUXComboBox.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXToolbutton.h"
#include "platform/ProgramSettings.h"
#include "platform/SqlQuery.h"
#include "remote/TJEXTeamviewer.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/settings/TJEXFontDialog.h"
#include "workspace/settings/TfrmSettings.h"
#include "workspace/settings/TfrmUserSettings.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolTip>
#include <QtTest>

// The global and the per-user settings forms against REGISTRY rows.
class TstSettingsForms : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test; sets up the database, the clients object bound to it and the
    // presenter guard.
    void initTestCase();
    // Runs after every test function and after every data row of a data-driven test.
    void cleanup();

    void globalDefaultsWithoutRows();
    void globalSaveWritesEveryRowWithItsType();
    void globalRoundTrip();
    void blankTimeListStaysAsStored();
    void numbersTheFormCannotShowStayAsStored();
    void timeListLetsEscapeAndTabThrough();
    void timeListTakesOnlyDigitsBackspaceAndEnter();
    void timeListSaysWhyAKeyIsDropped();
    // Qt Test pairs each _data slot with the test of the same name and runs that test once per row
    // added there.
    void timeListRefusesWhatIsNoMinuteCount_data();
    void timeListRefusesWhatIsNoMinuteCount();
    void sortTimeLines_data();
    void sortTimeLines();
    void subjectPairStaysExclusive();

    void userDefaultsWithoutValues();
    void userSaveWritesRowsAndRoundTrips();
    void userSettingsOfAnotherUserStayApart();
    void styleSwitchTellsToRestartOnlyWhenChanged();
    void tokenTest_data();
    void tokenTest();
    void richTextFontDialogOpensOnTheFontAndTakesTheChoice();
    void dialogsShowFixedAtTheirDesignedSize_data();
    void dialogsShowFixedAtTheirDesignedSize();

    void failedSaveIsReportedAndTheDialogStays_data();
    void failedSaveIsReportedAndTheDialogStays();
    void failedReadAtShowIsReported_data();
    void failedReadAtShowIsReported();

private:
    QVariant column(const QString& key, const QString& name, const QString& col);
    int rows(const QString& key);

    // Owns the test database; m_conn and m_clients both reach it under the connection name
    // "settingsforms".
    TestDatabase m_db;
    QSqlDatabase m_conn;
    // Held by pointer so it is only built in initTestCase, after the connection it uses exists.
    std::unique_ptr<TJEXClients> m_clients;
    TGUXScriptedPresenter m_script;
    TGUXDialog m_dialog;  // the forms tell the user through it
    // Declared after m_script, so it is destroyed first and never outlives the presenter it
    // installed.
    std::unique_ptr<TGUXPresenterGuard> m_guard;
};

void TstSettingsForms::initTestCase()
{
    // Test mode is switched on before anything touches local storage, so the machine-local config
    // written in styleSwitchTellsToRestartOnlyWhenChanged lands in Qt's test locations and not in
    // the real user profile.
    QStandardPaths::setTestModeEnabled(true);
    m_db = TestDatabase::create(QStringLiteral("settingsforms"));
    m_conn = m_db.connect(QStringLiteral("settingsforms"));
    m_clients = std::make_unique<TJEXClients>();
    // The clients object opens no connection of its own; it uses the named connection made just
    // above, so every form given m_clients reads and writes the test database.
    m_clients->SetConnection(QStringLiteral("settingsforms"));
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
}

void TstSettingsForms::cleanup()
{
    // The LIKE pattern covers every per-user key such as USERSETTINGS\demo\ZEITEN_STEMPEL, so rows
    // of any active user a test switched to are removed too.
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' OR MAINKEY LIKE 'USERSETTINGS%'");
    // Reset because userSettingsOfAnotherUserStayApart switches the active user and
    // styleSwitchTellsToRestartOnlyWhenChanged changes the theme in memory.
    m_clients->Settings.ActiveUser = QStringLiteral("demo");
    m_clients->Settings.Theme = QStringLiteral("Windows");
    m_script.clear();
}

QVariant TstSettingsForms::column(const QString& key, const QString& name, const QString& col)
{
    // The column name is spliced in with arg() because SQL cannot bind identifiers; every caller
    // passes a fixed literal column name, while key and name are bound.
    return SqlQuery::scalar(m_conn, QStringLiteral("SELECT %1 FROM REGISTRY WHERE MAINKEY=:K AND NAME=:N").arg(col),
                            {{"K", key}, {"N", name}});
}

int TstSettingsForms::rows(const QString& key)
{
    // Matches MAINKEY exactly, so counting one user's key never counts another user's or the
    // global rows.
    return SqlQuery::scalar(m_conn, "SELECT COUNT(*) FROM REGISTRY WHERE MAINKEY=:K", {{"K", key}}).toInt();
}

void TstSettingsForms::globalDefaultsWithoutRows()
{
    // Only show() is called, no LoadSettings, so this also checks that showing the form reads the
    // settings itself.
    TfrmSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.show();
    // Ten boxes default to checked and four to unchecked; QVERIFY2 prints the object name so a
    // failure tells which box is wrong.
    for (QCheckBox* on : {form.cbDeleteProject, form.cbDeleteToDo, form.cbDeleteTime, form.cbDueNoCheck,
                          form.cbDueNoEdit, form.cbDueNoDeferred, form.cbDueNoReply, form.cbDueNoReject,
                          form.cbProjectNoInterrupt, form.cbSubjectText1})
        QVERIFY2(on->isChecked(), qPrintable(on->objectName()));
    for (QCheckBox* off : {form.cbSubjectText, form.cbSetDueTodo, form.cbDueDateAsBegin, form.cbZusatzinfo})
        QVERIFY2(!off->isChecked(), qPrintable(off->objectName()));
    QCOMPARE(form.cbSetDateTime->currentText(), QStringLiteral("Keine Übernahme"));
    QCOMPARE(form.cbSetProjectName->currentText(), QStringLiteral("Keine Übernahme"));
    QCOMPARE(form.edTodoDue->value(), 0);
    QVERIFY(form.edDescriptionArticle->text().isEmpty() && form.edDefaultInvoiceArtikel->text().isEmpty());
    // Compared with the form's own default list, so changing the defaults needs no edit here.
    QCOMPARE(form.memTodoTime->toPlainText().split(QLatin1Char('\n')), TfrmSettings::DefaultTodoTimes());
    QCOMPARE(form.pcSettings->currentWidget(), form.tsSettings1);
    QCOMPARE(rows("ZEITEN_STEMPEL"), 0);  // reading creates nothing
}

void TstSettingsForms::globalSaveWritesEveryRowWithItsType()
{
    TfrmSettings form(m_dialog);
    form.setClients(m_clients.get());
    // LoadSettings is called directly because the form is never shown in this test.
    form.LoadSettings();
    form.edDescriptionArticle->setText(QStringLiteral("BESCHR"));
    form.edTodoDue->setValue(7);
    form.cbDeleteTime->setChecked(false);
    // The combo indexes 4 and 2 are expected back as the plain integers 4 and 2 in VAL_INT.
    form.cbSetDateTime->setCurrentIndex(4);
    form.cbSetProjectName->setCurrentIndex(2);
    // Typed with LF, expected in the store as "15\r\n30": the save turns each line break into
    // CRLF.
    form.memTodoTime->setPlainText(QStringLiteral("15\n30"));
    form.cbZusatzinfo->setChecked(true);
    form.btnSave->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));

    struct Row {
        const char* name;
        const char* column;
        QVariant value;
        int typ;
    };
    // Nineteen rows, unchanged defaults included (an empty DEFAULT_ARTNUM is still written as "");
    // the row count check below makes sure the save writes nothing beyond this table.
    const QList<Row> expected{
        {"ARTNUM_DESCRIPTION", "VAL_CHAR", "BESCHR", 1}, {"TODO_DUEDAYS", "VAL_INT", 7, 3},
        {"DELETE_PROJECT", "VAL_INT", 1, 3},            {"DELETE_TODO", "VAL_INT", 1, 3},
        {"DELETE_TIME", "VAL_INT", 0, 3},               {"DEFAULT_ARTNUM", "VAL_CHAR", "", 1},
        {"TODO_SUBJECT", "VAL_INT", 0, 3},              {"SET_DUE_TODO", "VAL_INT", 0, 3},
        {"SET_DUE_AS_BEGIN", "VAL_INT", 0, 3},          {"SET_DATETIME", "VAL_INT", 4, 3},
        {"DUE_NOCHECK", "VAL_INT", 1, 3},               {"DUE_NOEDIT", "VAL_INT", 1, 3},
        {"DUE_NODEFERRED", "VAL_INT", 1, 3},            {"DUE_NOREPLY", "VAL_INT", 1, 3},
        {"DUE_NOREJECT", "VAL_INT", 1, 3},              {"PROJECT_NOINTERRUPT", "VAL_INT", 1, 3},
        {"SET_PROJECTNAME", "VAL_INT", 2, 3},           {"TODO_TIME", "VAL_BLOB", "15\r\n30", 5},
        {"SHOW_INFO_PANEL", "VAL_INT", 1, 3}};
    QCOMPARE(rows("ZEITEN_STEMPEL"), expected.size());
    const QString key = QStringLiteral("ZEITEN_STEMPEL");
    for (const Row& row : expected) {
        const QString name = QString::fromLatin1(row.name);
        QCOMPARE(column(key, name, "VAL_TYP").toInt(), row.typ);
        // Both sides are compared as strings, so 7 and "7" or an empty VAL_CHAR match whatever
        // variant type the driver returns.
        QCOMPARE(column(key, name, QString::fromLatin1(row.column)).toString(), row.value.toString());
    }
    // Written in the save order (the rows' keys grow with it).
    QStringList order;
    SqlQuery q(m_conn);
    q.setSql("SELECT NAME FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' ORDER BY REC_ID");
    for (q.open(); !q.eof(); q.next())
        order << q.asString("NAME");
    // The expected order is simply the table's order, so reordering the table above also changes
    // the order this test requires.
    QStringList expectedOrder;
    for (const Row& row : expected)
        expectedOrder << QString::fromLatin1(row.name);
    QCOMPARE(order, expectedOrder);
}

void TstSettingsForms::globalRoundTrip()
{
    {
        // The first form lives in its own scope and is destroyed before the second one reads, so
        // nothing carries over in memory.
        TfrmSettings form(m_dialog);
        form.setClients(m_clients.get());
        form.LoadSettings();
        // click() rather than setChecked(), so the form's handler for the subject pair runs and
        // clears cbSubjectText1, which is checked after reloading.
        form.cbSubjectText->click();
        form.cbDueNoReply->setChecked(false);
        form.cbSetDueTodo->setChecked(true);
        form.edDefaultInvoiceArtikel->setText(QStringLiteral("ZEIT"));
        // The blank middle line must survive the round trip: "5\n\n90" comes back as the three
        // lines "5", "" and "90".
        form.memTodoTime->setPlainText(QStringLiteral("5\n\n90"));
        form.btnSave->click();
    }
    TfrmSettings again(m_dialog);
    again.setClients(m_clients.get());
    again.LoadSettings();
    QVERIFY(again.cbSubjectText->isChecked());
    QVERIFY(!again.cbSubjectText1->isChecked());
    QVERIFY(!again.cbDueNoReply->isChecked());
    QVERIFY(again.cbSetDueTodo->isChecked());
    QCOMPARE(again.edDefaultInvoiceArtikel->text(), QStringLiteral("ZEIT"));
    QCOMPARE(again.memTodoTime->toPlainText().split(QLatin1Char('\n')), QStringList({"5", "", "90"}));
}

void TstSettingsForms::blankTimeListStaysAsStored()
{
    // Written straight to the store, bypassing the form's checks; " \r\n\r\n" must load as "
    // \n\n", with only CRLF turned into LF and the space and blank lines kept.
    m_clients->setRegValueLong("ZEITEN_STEMPEL", "TODO_TIME", QStringLiteral(" \r\n\r\n"));
    TfrmSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.LoadSettings();
    QCOMPARE(form.memTodoTime->toPlainText(), QStringLiteral(" \n\n"));
}

// A stored value out of the control's range is neither turned into -1 nor
// clamped: it is written back as stored unless the user changes the control.
void TstSettingsForms::numbersTheFormCannotShowStayAsStored()
{
    // Inserts raw rows with VAL_TYP 3 so that values the controls cannot show reach the store
    // without going through the form.
    const auto store = [this](const char* name, int value) {
        SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT, VAL_TYP) VALUES ('ZEITEN_STEMPEL', :N, :V, 3)",
                          {{"N", QString::fromLatin1(name)}, {"V", value}});
    };
    store("SET_DATETIME", 7);
    store("SET_PROJECTNAME", 9);
    store("TODO_DUEDAYS", 20000);
    {
        TfrmSettings form(m_dialog);
        form.setClients(m_clients.get());
        form.LoadSettings();
        // The combo has no item for 7 and shows nothing, yet the save below must still write 7
        // back.
        QCOMPARE(form.cbSetDateTime->currentIndex(), -1);
        form.btnSave->click();
    }
    QCOMPARE(column("ZEITEN_STEMPEL", "SET_DATETIME", "VAL_INT").toInt(), 7);
    QCOMPARE(column("ZEITEN_STEMPEL", "SET_PROJECTNAME", "VAL_INT").toInt(), 9);
    QCOMPARE(column("ZEITEN_STEMPEL", "TODO_DUEDAYS", "VAL_INT").toInt(), 20000);

    TfrmSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.LoadSettings();
    // Once the user changes a control its new value is written, while the untouched
    // SET_PROJECTNAME keeps its stored 9.
    form.cbSetDateTime->setCurrentIndex(1);
    form.edTodoDue->setValue(14);
    form.btnSave->click();
    QCOMPARE(column("ZEITEN_STEMPEL", "SET_DATETIME", "VAL_INT").toInt(), 1);
    QCOMPARE(column("ZEITEN_STEMPEL", "SET_PROJECTNAME", "VAL_INT").toInt(), 9);
    QCOMPARE(column("ZEITEN_STEMPEL", "TODO_DUEDAYS", "VAL_INT").toInt(), 14);
}

// A minus or a letter never reaches the list, and the user is told why at
// the caret instead of seeing "-5" become "5" unnoticed.
void TstSettingsForms::timeListSaysWhyAKeyIsDropped()
{
    TfrmSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.LoadSettings();
    // The window must really be shown and exposed, because the hint is a tooltip at the caret and
    // needs a visible widget with focus.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Switches to the page that holds the list before giving it focus.
    form.pcSettings->setCurrentWidget(form.tsSettings2);
    form.memTodoTime->clear();
    form.memTodoTime->setFocus();
    QTest::keyClicks(form.memTodoTime, QStringLiteral("5"));
    // A digit passes the filter without any hint.
    QVERIFY(!QToolTip::isVisible());
    QTest::keyClick(form.memTodoTime, Qt::Key_Minus);
    QCOMPARE(form.memTodoTime->toPlainText(), QStringLiteral("5"));
    // QTRY_VERIFY polls, since the tooltip may appear only after further event processing.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString::fromUtf8(TfrmSettings::TimeListKeyHint));
    // Hidden again so a tooltip left open cannot affect later tests that check
    // QToolTip::isVisible().
    QToolTip::hideText();
    form.reject();
}

void TstSettingsForms::timeListRefusesWhatIsNoMinuteCount_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("letters") << "abc";
    QTest::newRow("negative") << "-5";
    QTest::newRow("beyond the column") << "99999";
    // "99999" lies above 32767 and "0" below 1, the range the expected message names; letters and
    // a minus sign are not numbers of minutes at all.
    QTest::newRow("nothing") << "0";
}

// A pasted line that is no number of minutes in range is refused at saving
// with a message naming the field; the text stays and nothing is written.
void TstSettingsForms::timeListRefusesWhatIsNoMinuteCount()
{
    QFETCH(QString, line);
    m_script.clear();
    m_clients->setRegValueLong("ZEITEN_STEMPEL", "TODO_TIME", QStringLiteral("10\r\n20"));
    TfrmSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.LoadSettings();
    // The bad line sits between two valid ones, so the check has to cover every line, not only the
    // first or last.
    const QString typed = QStringLiteral("15\n") + line + QStringLiteral("\n30");
    form.memTodoTime->setPlainText(typed);
    form.btnSave->click();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content,
             QStringLiteral("Zeit geschätzt: „%1“ ist keine Minutenzahl von 1 bis 32767.").arg(line));
    // A result of 0 means the dialog was not accepted.
    QCOMPARE(form.result(), 0);
    QCOMPARE(form.memTodoTime->toPlainText(), typed);
    QCOMPARE(column("ZEITEN_STEMPEL", "TODO_TIME", "VAL_BLOB").toString(), QStringLiteral("10\r\n20"));
    // Nor does closing put the list in use for this run.
    form.reject();
    // The cached global values still hold the stored list after the dialog is rejected.
    QCOMPARE(m_clients->GlobalSettings().values().todoTime, QStringLiteral("10\r\n20"));
}

// The digit filter leaves the dialog's keys alone: Esc closes, Tab moves on.
void TstSettingsForms::timeListLetsEscapeAndTabThrough()
{
    // No clients are set; the key handling of the list needs none.
    TfrmSettings form(m_dialog);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.pcSettings->setCurrentWidget(form.tsSettings2);
    form.memTodoTime->setFocus();
    const QString before = form.memTodoTime->toPlainText();
    // Tab must move focus to the next control rather than insert a tab character, so the text
    // stays unchanged.
    QTest::keyClick(form.memTodoTime, Qt::Key_Tab);
    QVERIFY(!form.memTodoTime->hasFocus());
    QCOMPARE(form.memTodoTime->toPlainText(), before);
    form.memTodoTime->setFocus();
    // Escape must reach the dialog and reject it instead of being swallowed by the list's filter.
    QTest::keyClick(form.memTodoTime, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void TstSettingsForms::timeListTakesOnlyDigitsBackspaceAndEnter()
{
    // Never shown: QTest sends the key events straight to the widget.
    TfrmSettings form(m_dialog);
    form.memTodoTime->clear();
    // Of "1a2 -x3" only the digits 1, 2 and 3 are kept; letters, the space and the minus are
    // dropped.
    QTest::keyClicks(form.memTodoTime, QStringLiteral("1a2 -x3"));
    QTest::keyClick(form.memTodoTime, Qt::Key_Return);
    QTest::keyClicks(form.memTodoTime, QStringLiteral("45"));
    // Removes the 5 of "45", leaving "123\n4".
    QTest::keyClick(form.memTodoTime, Qt::Key_Backspace);
    QCOMPARE(form.memTodoTime->toPlainText(), QStringLiteral("123\n4"));
}

void TstSettingsForms::sortTimeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");
    // Numeric, not text order: as text "15" would sort before "480" and "5" last.
    QTest::newRow("numeric order") << QStringList{"480", "5", "90", "15"} << QStringList{"5", "15", "90", "480"};
    QTest::newRow("empty lines first") << QStringList{"30", "", "10", ""} << QStringList{"", "", "10", "30"};
    QTest::newRow("pasted texts after numbers")
        << QStringList{"b", "20", "a", "", "5"} << QStringList{"", "5", "20", "a", "b"};
    // The result equals the input, so zeros and empty lines rank alike and the sort keeps their
    // relative order.
    QTest::newRow("zero and empty keep order") << QStringList{"0", "", "0"} << QStringList{"0", "", "0"};
}

void TstSettingsForms::sortTimeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    TfrmSettings form(m_dialog);
    form.memTodoTime->setPlainText(lines.join('\n'));
    form.btnSort->click();
    QCOMPARE(form.memTodoTime->toPlainText().split(QLatin1Char('\n')), sorted);
    int value = -1;
    // IsIntegerText accepts a sign, rejects 99999999999 because it exceeds the int maximum of
    // 2147483647, and rejects an empty string.
    QVERIFY(TfrmSettings::IsIntegerText("-12", value) && value == -12);
    QVERIFY(!TfrmSettings::IsIntegerText("99999999999", value));
    QVERIFY(!TfrmSettings::IsIntegerText("", value));
}

void TstSettingsForms::subjectPairStaysExclusive()
{
    TfrmSettings form(m_dialog);
    // Without clients LoadSettings yields the defaults, where cbSubjectText1 is checked.
    form.LoadSettings();
    QVERIFY(form.cbSubjectText1->isChecked() && !form.cbSubjectText->isChecked());
    // The two boxes behave like a radio pair: checking either one clears the other.
    form.cbSubjectText->click();
    QVERIFY(form.cbSubjectText->isChecked() && !form.cbSubjectText1->isChecked());
    form.cbSubjectText1->click();
    QVERIFY(form.cbSubjectText1->isChecked() && !form.cbSubjectText->isChecked());
}

void TstSettingsForms::userDefaultsWithoutValues()
{
    TfrmUserSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.show();
    for (QCheckBox* box : {form.cbMinimizeOnTimestart, form.cbShowTimeOnTodoClick, form.cbTodoTo100Percent,
                           form.cbSetSubjectToBody, form.chkDarkTheme})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!form.gbTV->isChecked());
    QVERIFY(form.tvAccessToken->text().isEmpty() && form.tvUsername->text().isEmpty());
    // The token is masked while typed.
    QCOMPARE(form.tvAccessToken->echoMode(), QLineEdit::Password);
    QCOMPARE(form.RichTextFontName(), QStringLiteral("Segoe UI"));
    QCOMPARE(form.RichTextFontSize(), 9);
    QCOMPARE(form.RichTextColor(), clWindowText);
    // Hiding and showing again reloads the settings, so the dark-theme box follows the Theme
    // changed in between.
    form.hide();

    m_clients->Settings.Theme = QStringLiteral("JEX Dark");
    form.show();
    QVERIFY(form.chkDarkTheme->isChecked());
}

void TstSettingsForms::userSaveWritesRowsAndRoundTrips()
{
    QString savedFont;
    int savedSize = 0;
    TColor savedColor = 0;
    {
        TfrmUserSettings form(m_dialog);
        form.setClients(m_clients.get());
        // The lambda captures locals by reference; the connection ends when form is destroyed at
        // the end of the block, before those locals go out of scope.
        connect(&form, &TfrmUserSettings::richTextDefaultsSaved, this, [&](const QString& name, int size, TColor color) {
            savedFont = name;
            savedSize = size;
            savedColor = color;
        });
        form.show();
        form.cbShowTimeOnTodoClick->setChecked(true);
        form.gbTV->setChecked(true);
        form.tvAccessToken->setText(QStringLiteral("123-abc"));
        form.tvUsername->setText(QStringLiteral("Dora"));
        // 0x0000FF is expected in RICHTEXTCOLOR as the plain integer 255.
        form.SetRichTextFont(QStringLiteral("Courier New"), 11, 0x0000FF);
        form.btnSave->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    QCOMPARE(savedFont, QStringLiteral("Courier New"));
    QCOMPARE(savedSize, 11);
    QCOMPARE(savedColor, TColor(0x0000FF));

    // Per-user rows live under a key built from the active user, "demo" after cleanup.
    const QString key = QStringLiteral("USERSETTINGS\\demo\\ZEITEN_STEMPEL");
    QCOMPARE(rows(key), 10);
    QCOMPARE(column(key, "SHOWTIME_ON_TODOCLICK", "VAL_INT").toInt(), 1);
    QCOMPARE(column(key, "SHOWTIME_ON_TODOCLICK", "VAL_TYP").toInt(), 3);
    QCOMPARE(column(key, "MINIMIZE_TIME_START", "VAL_INT").toInt(), 0);
    QCOMPARE(column(key, "TVTOKEN", "VAL_CHAR").toString(), QStringLiteral("123-abc"));
    QCOMPARE(column(key, "TVTOKEN", "VAL_TYP").toInt(), 1);
    QCOMPARE(column(key, "TVUSER", "VAL_CHAR").toString(), QStringLiteral("Dora"));
    QCOMPARE(column(key, "TVUSE", "VAL_INT").toInt(), 1);
    QCOMPARE(column(key, "RICHTEXTFONT", "VAL_CHAR").toString(), QStringLiteral("Courier New"));
    QCOMPARE(column(key, "RICHTEXTSIZE", "VAL_INT").toInt(), 11);
    QCOMPARE(column(key, "RICHTEXTCOLOR", "VAL_INT").toInt(), 255);

    TfrmUserSettings again(m_dialog);
    again.setClients(m_clients.get());
    again.show();
    QVERIFY(again.cbShowTimeOnTodoClick->isChecked());
    QVERIFY(again.gbTV->isChecked());
    QCOMPARE(again.tvAccessToken->text(), QStringLiteral("123-abc"));
    QCOMPARE(again.tvUsername->text(), QStringLiteral("Dora"));
    QCOMPARE(again.RichTextFontName(), QStringLiteral("Courier New"));
    QCOMPARE(again.RichTextColor(), TColor(0x0000FF));
    // No message at all, the restart hint included, since the theme box was left unchanged.
    QCOMPARE(m_script.count(), 0);
}

void TstSettingsForms::userSettingsOfAnotherUserStayApart()
{
    // Written for the active user "demo".
    m_clients->setUserValue("ZEITEN_STEMPEL", "TODO_TO_100", true);
    m_clients->setUserValue("ZEITEN_STEMPEL", "RICHTEXTCOLOR", int(clWindowText));
    // The colour is stored as its raw integer value; the test pins that exact stored value.
    QCOMPARE(column("USERSETTINGS\\demo\\ZEITEN_STEMPEL", "RICHTEXTCOLOR", "VAL_INT").toInt(), int(0xFF000008));
    // The same form is loaded first as "test", which has no rows and shows defaults, then again as
    // "demo": LoadSettings uses the active user at each call.
    m_clients->Settings.ActiveUser = QStringLiteral("test");
    TfrmUserSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.LoadSettings();
    QVERIFY(!form.cbTodoTo100Percent->isChecked());
    m_clients->Settings.ActiveUser = QStringLiteral("demo");
    form.LoadSettings();
    QVERIFY(form.cbTodoTo100Percent->isChecked());
    QCOMPARE(form.RichTextColor(), clWindowText);
}

void TstSettingsForms::styleSwitchTellsToRestartOnlyWhenChanged()
{
    // Set before saving so the store has a client name to file the values under.
    m_clients->Settings.RegClient = QStringLiteral("Demo");  // the local store keeps values per remembered client
    TfrmUserSettings form(m_dialog);
    form.setClients(m_clients.get());
    form.show();
    // A save without changing the theme must show nothing and leave Theme as it is.
    form.btnSave->click();
    QCOMPARE(m_script.count(), 0);
    QCOMPARE(m_clients->Settings.Theme, QStringLiteral("Windows"));

    // Showing again reloads, so only the box change below counts as a switch.
    form.show();
    form.chkDarkTheme->setChecked(true);
    form.btnSave->click();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Nach einem Themewechsel müssen Sie die Anwendung neu starten!"));
    QCOMPARE(m_clients->Settings.Theme, QStringLiteral("JEX Dark"));

    // The machine-local store now carries the style for the next start.
    TJEXClients fresh;
    // A separate clients object reads the machine-local store, proving the theme was written there
    // and not only kept in memory.
    fresh.ReadUserConfigRegistry();
    QCOMPARE(fresh.Settings.Theme, QStringLiteral("JEX Dark"));
    // Written back because cleanup resets only the in-memory Theme, not the local store that later
    // starts would read.
    m_clients->Settings.Theme = QStringLiteral("Windows");
    m_clients->WriteUserConfigRegistry();
}

void TstSettingsForms::tokenTest_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("message");
    QTest::newRow("valid") << 200 << QByteArray(R"({"token_valid":true})") << "abc" << int(TGUXDialogIcon::Information)
                           << "Access-Token ist Valide";
    // An empty token here also checks the header sent without a token.
    QTest::newRow("not valid") << 200 << QByteArray(R"({"token_valid":false})") << "" << int(TGUXDialogIcon::Error)
                               << "Access-Token ist nicht Valide";
    QTest::newRow("unreachable") << 502 << QByteArray() << "abc" << int(TGUXDialogIcon::Error)
                                 << "Teamviewer API nicht erreichbar.";
    // A 200 answer whose body is not JSON is reported with no icon and, as checked below, no
    // heading.
    QTest::newRow("failure") << 200 << QByteArray("kaputt") << "abc" << int(TGUXDialogIcon::None)
                             << "Fehler beim Pingen der Teamviewer API.";
}

void TstSettingsForms::tokenTest()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, token);
    QFETCH(QString, message);
    QFETCH(int, icon);
    LocalHttpServer server;
    // The local server answers with the given status and body; the base address setting below
    // points the TeamViewer client at its port.
    server.respond(status, "Status", body);
    ProgramSettings::setValue(QString::fromLatin1(TJEXTeamviewer::BaseAddressKey),
                              QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    // No clients are set: the check needs only the typed token.
    TfrmUserSettings form(m_dialog);
    form.tvAccessToken->setText(token);  // tested as typed, unsaved
    form.btnTestTV->click();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, message);
    QCOMPARE(int(m_script.last().icon), icon);
    if (icon == int(TGUXDialogIcon::None))
        QVERIFY(m_script.last().heading.isEmpty());
    // Exactly one Authorization header is expected; with an empty token the trimmed value is
    // "Bearer" with no trailing space.
    QCOMPARE(server.headers("Authorization"), QList<QByteArray>{("Bearer " + token).toUtf8().trimmed()});
    // Testing the token writes nothing for the user.
    QCOMPARE(rows("USERSETTINGS\\demo\\ZEITEN_STEMPEL"), 0);
}

void TstSettingsForms::richTextFontDialogOpensOnTheFontAndTakesTheChoice()
{
    TfrmUserSettings form(m_dialog);
    form.SetRichTextFont(QStringLiteral("DejaVu Sans"), 14, TColor(0x0000FF));
    QFont shown;
    bool cancelled = false;
    // Each call queues a zero-delay callback before the click; it runs inside the modal font
    // dialog's event loop that the click starts, reads the font shown, sets size 20, then accepts
    // or rejects.
    const auto answer = [&](bool accept) {
        // accept is copied because the callback runs after answer() has returned; form, shown and
        // cancelled live on in the test function.
        QTimer::singleShot(0, &form, [&, accept] {
            auto* dialog = form.findChild<TJEXFontDialog*>();
            auto* fonts = dialog ? dialog->findChild<QFontDialog*>() : nullptr;
            if (!fonts || !dialog->isVisible())
                return;
            shown = fonts->currentFont();
            QFont bigger = shown;
            bigger.setPointSize(20);
            fonts->setCurrentFont(bigger);
            accept ? dialog->accept() : dialog->reject();
            cancelled = !accept;
        });
    };
    answer(false);
    form.btnRichtext->click();
    QVERIFY(cancelled);
    // The dialog opened on the form's current size of 14.
    QCOMPARE(shown.pointSize(), 14);
    QCOMPARE(form.RichTextFontSize(), 14);  // cancelled: nothing taken
    answer(true);
    form.btnRichtext->click();
    // Accepting takes the new size of 20 while the colour is kept.
    QCOMPARE(form.RichTextFontSize(), 20);
    QCOMPARE(form.RichTextColor(), TColor(0x0000FF));
}

void TstSettingsForms::dialogsShowFixedAtTheirDesignedSize_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<QSize>("designed");
    QTest::newRow("global settings") << true << QSize(880, 438);
    QTest::newRow("user settings") << false << QSize(556, 361);
}

// The size is fixed when the dialog is first shown, never below what its layout needs.
void TstSettingsForms::dialogsShowFixedAtTheirDesignedSize()
{
    QFETCH(bool, global);
    QFETCH(QSize, designed);
    // Held as a QDialog so both forms go through the same checks.
    std::unique_ptr<QDialog> form;
    if (global)
        form = std::make_unique<TfrmSettings>(m_dialog);
    else
        form = std::make_unique<TfrmUserSettings>(m_dialog);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Equal minimum and maximum sizes make the dialog fixed.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->size(), form->minimumSize());
    // The designed size grows to the layout's hint where that is larger: a hint of 900x400 would
    // give the global form 900x438.
    QCOMPARE(form->size(), designed.expandedTo(form->sizeHint()));
    form->hide();
}

void TstSettingsForms::failedSaveIsReportedAndTheDialogStays_data()
{
    QTest::addColumn<bool>("perUser");
    QTest::newRow("global settings") << false;
    QTest::newRow("user settings") << true;
}

// A refused write must not look like a saved setting.
void TstSettingsForms::failedSaveIsReportedAndTheDialogStays()
{
    QFETCH(bool, perUser);
    std::unique_ptr<QDialog> form;
    QAbstractButton* save = nullptr;
    if (perUser) {
        // Built with new so btnSave can be taken from the concrete type before ownership passes to
        // the QDialog pointer.
        auto* user = new TfrmUserSettings(m_dialog);
        user->setClients(m_clients.get());
        save = user->btnSave;
        form.reset(user);
    } else {
        auto* global = new TfrmSettings(m_dialog);
        global->setClients(m_clients.get());
        save = global->btnSave;
        form.reset(global);
    }
    // Shown before the session turns read-only, so the read at showing still succeeds.
    form->show();
    // Reads still work, every write is refused by the server.
    SqlQuery::execute(m_conn, "SET SESSION TRANSACTION READ ONLY");
    // The destructor restores read-write even when a failing QCOMPARE returns early, so later
    // tests can write again.
    struct Writable {
        QSqlDatabase db;
        ~Writable() { SqlQuery::execute(db, "SET SESSION TRANSACTION READ WRITE"); }
    } writable{m_conn};
    save->click();
    QCOMPARE(m_script.count(), 1);
    // Both forms report the same text, TfrmSettings::SaveFailedText.
    QCOMPARE(m_script.last().content, QString::fromUtf8(TfrmSettings::SaveFailedText));
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Error);
    QVERIFY(form->isVisible());
    QVERIFY(form->result() != QDialog::Accepted);
}

void TstSettingsForms::failedReadAtShowIsReported_data()
{
    // Uses the same two rows, global and per user.
    failedSaveIsReportedAndTheDialogStays_data();
}

// Showing is an event: a read failure is reported, not thrown into the event loop.
void TstSettingsForms::failedReadAtShowIsReported()
{
    QFETCH(bool, perUser);
    std::unique_ptr<QDialog> form;
    if (perUser) {
        auto* user = new TfrmUserSettings(m_dialog);
        user->setClients(m_clients.get());
        form.reset(user);
    } else {
        auto* global = new TfrmSettings(m_dialog);
        global->setClients(m_clients.get());
        form.reset(global);
    }
    // Closed before showing, so the form's read at show time fails.
    m_conn.close();
    // Holds a reference to the member connection and reopens it on leaving, even after an early
    // return from a failed check.
    struct Reopen {
        QSqlDatabase& db;
        ~Reopen() { db.open(); }
    } reopen{m_conn};
    form->show();
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().icon, TGUXDialogIcon::Error);
    // The German lead sentence comes before the driver's English text.
    QVERIFY2(m_script.last().content.startsWith(QStringLiteral("Die Verbindung zur Datenbank ist unterbrochen.\r\n")),
             qPrintable(m_script.last().content));
    // The form still opens after reporting the failed read.
    QVERIFY(form->isVisible());
}

// Creates the application object and runs every private slot as a test, each _data slot feeding
// its test.
QTEST_MAIN(TstSettingsForms)
#include "tst_settingsforms.moc"
