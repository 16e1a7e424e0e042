#include "MainWindowTest.h"

#include "signin/TJEXLocalRegistry.h"
#include "ui/TGUXDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// "Datei → Mandant- / Benutzerwechsel" in the real window: a change of the
// shown project not saved yet is saved, dropped or kept as the user answers,
// always under the user who made it and before anyone else signs in; the new
// user signs in through one sign-in form.
class TstE2ESwitch : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpDemoDatabase(QStringLiteral("e2eswitch"));
        exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET GEAENDERT_VON=NULL WHERE ZP_ID=3"));
    }
    void init() { startProgram(); }
    void cleanup();
    void cleanupTestCase() { m_other.close(); }

    void unsavedProjectChangeAtTheSwitch_data();
    void unsavedProjectChangeAtTheSwitch();
    void editLostWithTheConnectionIsNotWrittenAtTheNextSignIn();
    void editLostWithTheConnectionAtClosing();
    void oneSignInFormSignsIn();

private:
    void changeName(const QString& name);
    // The sign-in form of the switch, answered as user test.
    void signInAsTest(bool remember);
    QString storedName() { return scalar(QStringLiteral("SELECT NAME FROM ZEITEN_PROJEKT WHERE ZP_ID=3")).toString(); }
    QString signedIn() { return widget<QLabel>(QStringLiteral("StatusPanel0"))->text(); }

    int m_signInForms = 0;
};

void TstE2ESwitch::cleanup()
{
    endProgram();
    exec(QStringLiteral("UPDATE ZEITEN_PROJEKT SET NAME='Interne Dokumentation', GEAENDERT_VON=NULL WHERE ZP_ID=3"));
    // The next start signs in through the form again, as demo.
    QFile::remove(TJEXLocalRegistry::DefaultFile());
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}


void TstE2ESwitch::changeName(const QString& name)
{
    openListedProject(QStringLiteral("Interne Dokumentation"));
    E2E_CHECK();
    type(widget(QStringLiteral("edDescription")), name);
}

void TstE2ESwitch::signInAsTest(bool remember)
{
    m_signInForms = 0;
    whenModal(QStringLiteral("frmLogin"), [this, remember](QWidget* form) {
        ++m_signInForms;
        type(widget(QStringLiteral("edUserName"), form), QStringLiteral("test"));
        type(widget(QStringLiteral("edPassWord"), form), QStringLiteral("test"));
        auto* save = widget<QCheckBox>(QStringLiteral("cbSave"), form);
        if (save && save->isChecked() != remember)
            click(save);
        click(widget(QStringLiteral("btnLogin"), form));
    });
}

void TstE2ESwitch::unsavedProjectChangeAtTheSwitch_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("changedBy");
    QTest::newRow("Ja: saved as demo") << int(TGUXButtonId::Yes) << true << QStringLiteral("Interne Doku neu")
                                       << QStringLiteral("Dora Demo");
    QTest::newRow("Nein: dropped") << int(TGUXButtonId::No) << true << QStringLiteral("Interne Dokumentation")
                                   << QString();
    QTest::newRow("Abbrechen: demo stays") << int(TGUXButtonId::Cancel) << false
                                           << QStringLiteral("Interne Dokumentation") << QString();
}

void TstE2ESwitch::unsavedProjectChangeAtTheSwitch()
{
    QFETCH(int, answer);
    QFETCH(bool, switched);
    QFETCH(QString, stored);
    QFETCH(QString, changedBy);
    changeName(QStringLiteral("Interne Doku neu"));
    E2E_CHECK();
    m_script.answer(answer);
    if (switched)
        signInAsTest(true);
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel"));
    E2E_CHECK();
    QCOMPARE(m_script.contents(), QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?")});
    if (switched) {
        QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
        QTRY_COMPARE(signedIn(), QStringLiteral("Theo Test"));
    } else {
        QTest::qWait(200);
        QCOMPARE(signedIn(), QStringLiteral("Dora Demo"));
        QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Doku neu"));
        m_script.answer(int(TGUXButtonId::No));  // closing asks once more: the change goes
    }
    QCOMPARE(storedName(), stored);
    QCOMPARE(scalar(QStringLiteral("SELECT GEAENDERT_VON FROM ZEITEN_PROJEKT WHERE ZP_ID=3")).toString(), changedBy);
}

// The connection is lost while the name is changed. "Ja" at the switch
// cannot save it: the user is told why and chooses. "Angemeldet bleiben"
// keeps demo signed in with the change on the screen; at the next try "Ohne
// die Änderungen neu anmelden" signs test in, and nothing of the change is
// written, then or later.
void TstE2ESwitch::editLostWithTheConnectionIsNotWrittenAtTheNextSignIn()
{
    changeName(QStringLiteral("Interne Doku neu"));
    E2E_CHECK();
    QVERIFY(killTheProgramsSessions() > 0);
    E2E_CHECK();
    const QStringList asked{QStringLiteral("Sollen die Änderungen gespeichert werden?"),
                            QStringLiteral("Die Änderungen können ohne Verbindung zur Datenbank nicht gespeichert werden.")};

    m_script.answer(int(TGUXButtonId::Yes));
    m_script.answerCaption(QStringLiteral("Angemeldet bleiben"));
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel"));
    E2E_CHECK();
    QCOMPARE(m_script.contents(), asked);
    QCOMPARE(signedIn(), QStringLiteral("Dora Demo"));
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Doku neu"));

    m_script.clear();
    m_script.answer(int(TGUXButtonId::Yes));
    m_script.answerCaption(QStringLiteral("Ohne die Änderungen neu anmelden"));
    signInAsTest(true);
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel"));
    E2E_CHECK();
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QTRY_COMPARE(signedIn(), QStringLiteral("Theo Test"));
    QCOMPARE(m_script.contents(), asked);
    QCOMPARE(storedName(), QStringLiteral("Interne Dokumentation"));
    QVERIFY(scalar(QStringLiteral("SELECT GEAENDERT_VON FROM ZEITEN_PROJEKT WHERE ZP_ID=3")).isNull());
}

// The same at closing: "Nicht beenden" keeps the window open with the
// change; "Ohne die Änderungen beenden" closes it without writing.
void TstE2ESwitch::editLostWithTheConnectionAtClosing()
{
    changeName(QStringLiteral("Interne Doku neu"));
    E2E_CHECK();
    QVERIFY(killTheProgramsSessions() > 0);
    E2E_CHECK();

    m_script.answer(int(TGUXButtonId::Yes));
    m_script.answerCaption(QStringLiteral("Nicht beenden"));
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Beenden"));
    E2E_CHECK();
    QCOMPARE(m_script.contents().value(1),
             QStringLiteral("Die Änderungen können ohne Verbindung zur Datenbank nicht gespeichert werden."));
    QVERIFY(mainWindow()->isVisible());
    QCOMPARE(widget<QLineEdit>(QStringLiteral("edDescription"))->text(), QStringLiteral("Interne Doku neu"));

    m_script.clear();
    m_script.answer(int(TGUXButtonId::Yes));
    m_script.answerCaption(QStringLiteral("Ohne die Änderungen beenden"));
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Beenden"));
    QTRY_VERIFY(!mainWindow()->isVisible());
    QCOMPARE(m_script.count(), 2);
    QCOMPARE(storedName(), QStringLiteral("Interne Dokumentation"));
}

// Without "Anmeldedaten speichern" the switch shows the sign-in form once:
// the first correct password signs the new user in.
void TstE2ESwitch::oneSignInFormSignsIn()
{
    signInAsTest(false);
    chooseMenu(QStringLiteral("Datei"), QStringLiteral("Mandant- / Benutzerwechsel"));
    E2E_CHECK();
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QTRY_COMPARE(signedIn(), QStringLiteral("Theo Test"));
    QCOMPARE(m_signInForms, 1);
    QTest::qWait(300);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(mainWindow()->isVisible());
    QVERIFY(m_script.contents().isEmpty());
}

QTEST_MAIN(TstE2ESwitch)
#include "tst_e2e_switch.moc"
