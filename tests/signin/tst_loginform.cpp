/*
 * Drives the TfrmLogin dialog through its widgets and keystrokes against a test database, with
 * message boxes routed to a scripted presenter. init writes a client list file into a temporary
 * folder that points at that database, and reads it into a fresh TJEXClients, so each test starts
 * with exactly one client. Before the action that shows a message box, a test queues the answer
 * with m_script.answer, then checks the recorded content and heading. The presenter is cleared and
 * set strict before every test, and cleanup fails the test if the script recorded any problems.
 */
#include "TestDatabase.h"
#include "GUX/TGUXToolbutton.h"
#include "signin/TJEXClients.h"
#include "signin/forms/TfrmLogin.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The sign-in dialog offscreen against the private MariaDB.
class TestLoginForm : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    // Holds jex15.cfg; QTemporaryDir deletes the folder when the test object is destroyed.
    QTemporaryDir m_dir;
    TGUXScriptedPresenter m_script;
    // Routes message boxes to m_script while the test object lives. It is declared after m_script,
    // so it is built after it and destroyed before it.
    TGUXPresenterGuard m_guard{&m_script};
    TGUXDialog m_dialog;
    // Replaced in init, and in the two tests that build a manager with no client list.
    std::unique_ptr<TJEXClients> m_clients;

    // Writes one client M001 with CRLF line ends. The password goes through EncodeString into
    // M001_PASS_C, so writing a wrong plain password here makes the next Connect fail.
    void writeClientList(const QString& password)
    {
        QFile file(m_dir.filePath("jex15.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[MANDANTEN]\r\nM001=Muster Systemhaus\r\nM001_SERVER=%1\r\nM001_USER=%2\r\n"
                                  "M001_PASS_C=%3\r\nM001_DB=%4\r\nM001_PORT=%5\r\n")
                       .arg(m_db.host(), m_db.user(), TJEXClients::EncodeString(password), m_db.databaseName())
                       .arg(m_db.port())
                       .toUtf8());
    }

    // Shows the form and waits until it is the active window, which the focus and key tests need.
    // A timeout only logs a warning, so tests that do not depend on focus still run.
    std::unique_ptr<TfrmLogin> showForm()
    {
        auto form = std::make_unique<TfrmLogin>(*m_clients, m_dialog);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("sign-in form not active");
        return form;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_db = TestDatabase::create(QStringLiteral("loginform"));
    }

    // Each test gets a fresh manager with the list read again from the temporary folder.
    // ReadClients must succeed before any form is built.
    void init()
    {
        m_script.clear();
        m_script.setStrict(true);
        writeClientList(m_db.password());
        m_clients = std::make_unique<TJEXClients>();
        m_clients->SetConnection(QStringLiteral("tst_loginform"));
        m_clients->SetLocale(QLocale::c());
        m_clients->SetServerNoticeHook([](TJEXClients::ServerNotice, const QString&) {});
        QVERIFY(m_clients->ReadClients(QStringLiteral("jex15.cfg"), m_dir.path()));
    }

    // Fails the test with every problem the scripted presenter recorded, one per line.
    void cleanup() { QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join('\n'))); }

    // Showing the form alone raises no message box, selects the only client, and leaves the login
    // button off until both fields are filled.
    void showsClientsAndCaption()
    {
        auto form = showForm();
        QCOMPARE(form->cboClient->count(), 1);
        QCOMPARE(form->cboClient->currentIndex(), 0);
        QVERIFY(form->windowTitle().endsWith(" | Benutzer anmelden"));
        QVERIFY(!form->btnLogin->isEnabled());
        QCOMPARE(m_script.count(), 0);
        QCOMPARE(form->cbSave->text(), QStringLiteral("Anmeldedaten speichern"));
    }

    // With a user name filled in before show, focus starts in the password field. Here the wait
    // for activation must succeed, unlike in showForm.
    void rememberedUserFocusesPassword()
    {
        auto form = std::make_unique<TfrmLogin>(*m_clients, m_dialog);
        form->edUserName->setText("demo");
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->focusWidget(), form->edPassWord);
    }

    // The login button needs both a user name and a password, and clearing the password turns it
    // off again. Return in an incomplete form shows no message and keeps the form open.
    void enableRuleAndEnterMovesFocus()
    {
        auto form = showForm();
        form->edUserName->setFocus();
        QTest::keyClicks(form->edUserName, "demo");
        QVERIFY(!form->btnLogin->isEnabled());
        QTest::keyClick(form->edUserName, Qt::Key_Return);  // incomplete: focus moves on
        QCOMPARE(form->focusWidget(), form->edPassWord);
        QTest::keyClicks(form->edPassWord, "x");
        QVERIFY(form->btnLogin->isEnabled());
        form->edPassWord->clear();
        QVERIFY(!form->btnLogin->isEnabled());
        QCOMPARE(m_script.count(), 0);
        QVERIFY(form->isVisible());
    }

    void escapeEndsTheProgram()
    {
        auto form = showForm();
        QTest::keyClick(form->edPassWord, Qt::Key_Escape);
        QCOMPARE(form->result(), TfrmLogin::mrCancel);
        QVERIFY(form->InClose());
        QVERIFY(form->TerminateRequested());
        QVERIFY(!form->isVisible());
    }

    void wrongPasswordKeepsFormOpenAndReconnects()
    {
        auto form = showForm();
        form->edUserName->setText("demo");
        form->edPassWord->setText("falsch");
        m_script.answer(TGUXButtonId::OK);
        // Return in a complete form submits it. The queued OK answers the error box.
        QTest::keyClick(form->edPassWord, Qt::Key_Return);
        QCOMPARE(m_script.count(), 1);
        // The content is the login-error line and LastError, joined by CRLF.
        QCOMPARE(m_script.last().content, QStringLiteral("Loginfehler!\r\nKennwort falsch!"));
        QCOMPARE(m_script.last().heading, QStringLiteral("Fehler"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->result(), 0);
        QCOMPARE(form->edUserName->text(), QStringLiteral("demo"));
        QVERIFY(!form->InClose());

        // The next attempt connects again: a broken client password now fails at Connect.
        writeClientList("kaputt");
        // The list is read again so the manager takes up the broken password; the same form object
        // is reused.
        QVERIFY(m_clients->ReadClients(QStringLiteral("jex15.cfg"), m_dir.path()));
        m_script.answer(TGUXButtonId::OK);
        form->btnLogin->click();
        QCOMPARE(m_script.count(), 2);
        // A connect failure is reported under the database-error prefix instead of the login-error
        // one, and the form stays open.
        QVERIFY(m_script.last().content.startsWith(QStringLiteral("Datenbankfehler!\r\n")));
        QVERIFY(form->isVisible());
    }

    // No answer is queued and the count stays 0, so a successful sign-in shows no message box.
    // cbSave checked carries through to RegAutoLogin.
    void goodPasswordReturnsOk()
    {
        auto form = showForm();
        form->edUserName->setText("demo");
        form->edPassWord->setText("demo");
        form->cbSave->setChecked(true);
        form->btnLogin->click();
        QCOMPARE(m_script.count(), 0);
        QCOMPARE(form->result(), TfrmLogin::mrOk);
        QVERIFY(!form->TerminateRequested());
        // ClientName is the M001 name written to the list file.
        QCOMPARE(form->ClientName(), QStringLiteral("Muster Systemhaus"));
        QCOMPARE(m_clients->Settings.ActiveUser, QStringLiteral("demo"));
        QVERIFY(m_clients->Settings.RegAutoLogin);
        QVERIFY(m_clients->CanOpenModul(12010));
    }

    // The main window fills the remembered values in before showing the form.
    void filledFormCanSignInAtOnce()
    {
        // Without show: filling both fields is enough to enable the login button, and the only
        // client is already selected after construction.
        auto form = std::make_unique<TfrmLogin>(*m_clients, m_dialog);
        form->edUserName->setText("demo");
        form->edPassWord->setText("falsch");
        QCOMPARE(form->cboClient->currentIndex(), 0);
        QVERIFY(form->btnLogin->isEnabled());
    }

    // The form's InClose reaches the data module's flag through the sink.
    void inCloseReachesTheSink()
    {
        bool inClose = false;
        int writes = 0;
        auto form = std::make_unique<TfrmLogin>(*m_clients, m_dialog);
        // Records each value written to the sink and counts the writes.
        form->SetInCloseSink([&](bool value) {
            inClose = value;
            ++writes;
        });
        form->show();
        QVERIFY(!inClose);
        QVERIFY(writes > 0);  // FormShow clears it
        // Close sets the flag to true through the sink.
        form->btnClose->click();
        QVERIFY(inClose);
    }

    // A combo entry that names no client makes the client assignment fail. The form then shows the
    // parameter message, cancels and asks the program to end, the same outcome Escape gives.
    void clientThatCannotBeSelectedEnds()
    {
        auto form = showForm();
        form->cboClient->clear();
        form->cboClient->addItem(QStringLiteral("Gibt es nicht"));
        form->cboClient->setCurrentIndex(0);
        form->edUserName->setText("demo");
        form->edPassWord->setText("demo");
        m_script.answer(TGUXButtonId::OK);
        form->btnLogin->click();
        QCOMPARE(m_script.last().content,
                 QStringLiteral("Datenbankparamter nicht zuweisbar, oder kein Mandant vorhanden!"));
        QCOMPARE(m_script.last().heading, QStringLiteral("Fehler"));
        QCOMPARE(form->result(), TfrmLogin::mrCancel);
        QVERIFY(form->TerminateRequested());
        QVERIFY(form->InClose());
    }

    void deprecatedDatabaseEndsWithCancel()
    {
        // A server the client manager counts as deprecated: flagged by the version check.
        m_clients->SetServerVersionSource([](const QSqlDatabase&) { return QStringLiteral("10.2.44-MariaDB"); });
        // No answer is queued; the form ends as with Escape, with the cancel result, the InClose
        // flag and TerminateRequested set.
        auto form = showForm();
        form->edUserName->setText("demo");
        form->edPassWord->setText("demo");
        form->btnLogin->click();
        QCOMPARE(form->result(), TfrmLogin::mrCancel);
        QVERIFY(form->InClose());
        QVERIFY(form->TerminateRequested());
    }

    void databaseErrorInSignInKeepsFormOpen()
    {
        const QString table = m_db.databaseName() + QStringLiteral(".MITARBEITER");
        // Renaming this column makes the sign-in query fail with a database error.
        m_db.runSql(QStringLiteral("ALTER TABLE %1 RENAME COLUMN MAX_POSRABATT TO MAX_POSRABATT_X").arg(table));
        auto form = showForm();
        form->edUserName->setText("demo");
        form->edPassWord->setText("demo");
        m_script.answer(TGUXButtonId::OK);
        form->btnLogin->click();
        // Renamed back straight after the click and before any check, so a failing check cannot
        // leave the table altered for later tests.
        m_db.runSql(QStringLiteral("ALTER TABLE %1 RENAME COLUMN MAX_POSRABATT_X TO MAX_POSRABATT").arg(table));
        QCOMPARE(m_script.count(), 1);
        QVERIFY2(m_script.last().content.startsWith(QStringLiteral("Datenbankfehler!\r\n")),
                 qPrintable(m_script.last().content));
        // The server's message is passed through and names the column it could not find.
        QVERIFY(m_script.last().content.contains(QStringLiteral("MAX_POSRABATT")));
        QVERIFY(form->isVisible());
        QCOMPARE(form->result(), 0);
    }

    // A port outside 1 to 65535 makes ReadClients skip M001 while still returning true. The form's
    // constructor then shows LastError at once and lists each skipped entry, together with the
    // file path, in the expanded text.
    void skippedEntriesAreShownUnderTheMessage()
    {
        QFile file(m_dir.filePath("jex15.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[MANDANTEN]\r\nM001=Kaputt\r\nM001_PORT=70000\r\n");
        file.close();
        // A new manager with no connection set. The form is never shown, because the message comes
        // from its constructor.
        m_clients = std::make_unique<TJEXClients>();
        QVERIFY(m_clients->ReadClients(QStringLiteral("jex15.cfg"), m_dir.path()));
        m_clients->SetLastError(QStringLiteral("Keine Mandanten vorhanden!"));
        m_script.answer(TGUXButtonId::OK);
        TfrmLogin form(*m_clients, m_dialog);
        QCOMPARE(m_script.count(), 1);
        QCOMPARE(m_script.last().content, QStringLiteral("Keine Mandanten vorhanden!"));
        QVERIFY2(m_script.last().expandedText.contains(
                     QStringLiteral("Mandant M001 (Kaputt) übersprungen: Port liegt nicht zwischen 1 und 65535")),
                 qPrintable(m_script.last().expandedText));
        QVERIFY(m_script.last().expandedText.contains(m_dir.filePath("jex15.cfg")));
    }

    // A manager that read no list: the constructor reports LastError, the combo stays empty, and
    // the login button stays off even with both fields filled.
    void emptyClientListIsReported()
    {
        m_clients = std::make_unique<TJEXClients>();
        m_clients->SetLastError(QStringLiteral("Keine Mandanten vorhanden!"));
        m_script.answer(TGUXButtonId::OK);
        TfrmLogin form(*m_clients, m_dialog);
        QCOMPARE(m_script.count(), 1);
        QCOMPARE(m_script.last().content, QStringLiteral("Keine Mandanten vorhanden!"));
        QCOMPARE(form.cboClient->count(), 0);
        form.edUserName->setText("demo");
        form.edPassWord->setText("demo");
        QVERIFY(!form.btnLogin->isEnabled());
    }
};

QTEST_MAIN(TestLoginForm)
#include "tst_loginform.moc"
