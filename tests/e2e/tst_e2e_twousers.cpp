#include "MainWindowTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

// Two users on one project: the real window of one of them, and another
// workstation's session on the same database doing what its program does
// (opening the project, starting a stamp, editing it under its lock) while
// the window waits for an answer or shows the project.
class TstE2ETwoUsers : public MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { setUpDemoDatabase(QStringLiteral("e2e_twousers")); }
    void init();
    void cleanup();
    void deleteKeepsWhatAnotherUserStartedMeanwhile_data();
    void deleteKeepsWhatAnotherUserStartedMeanwhile();
    void projectStaysReadOnlyWhileAnotherUserEdits();
    void billingLeavesAnotherUsersStampRunningAndOpensTheActiveProject();
    void stampBilledWhileInTheEditorTurnsItReadOnly();

private:
    // Opens the project by its name from the list page; the page it opens on must show.
    void openProject(const QString& name, const QString& page);
    QString currentPage();
    QVariantMap key() const { return {{"P", m_project}}; }
    QString lockName() { return scalar("SELECT CONCAT(DATABASE(), '_MOD_12010_RECID_', :P)", key()).toString(); }
    // The global delete setting: soft marks the project deleted, else it is removed.
    void storeDeleteSetting(bool soft);
    // A click on the spin box's up arrow.
    void clickUp(QSpinBox* spin);

    int m_project = 0;
    int m_stamp = 0;
};

// A project of its own for every test, with a task and an ended stamp, so a
// delete in one test leaves the others' data alone.
void TstE2ETwoUsers::init()
{
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER, ERSTELLT, ERSTELLT_VON) "
         "VALUES (1, 0, 'Zwei Nutzer', 'ZN-001', NOW(), 'Dora Demo')");
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID, RECHTE_PROJEKT, RECHTE_AUFGABEN, RECHTE_ZEITSTEMPEL) "
         "VALUES (:P, 1, 57539, 24590, 24590)",
         key());
    exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, BETREFF, STATUS, ERSTELLT, ERSTELLT_VON) "
         "VALUES (:P, 1, 'Vorbereitung', 20, NOW(), 'Dora Demo')",
         key());
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ERSTELLT, ERSTELLT_VON) "
         "VALUES (:P, -1, 1, -1, 'P', NOW() - INTERVAL 2 HOUR, NOW() - INTERVAL 1 HOUR, NOW(), 'Dora Demo')",
         key());
    m_stamp = scalar("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
}

void TstE2ETwoUsers::cleanup()
{
    endProgram();
    m_script.setOnPresent({});
    scalar("SELECT RELEASE_ALL_LOCKS()");
    exec("DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='DELETE_PROJECT'");
    exec("DELETE FROM ZEITEN_STEMPEL WHERE ZP_ID=:P", key());
    exec("DELETE FROM ZEITEN_AUFGABEN WHERE ZP_ID=:P", key());
    exec("DELETE FROM ZEITEN_MITARBEITER WHERE ZP_ID=:P", key());
    exec("DELETE FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", key());
    QVERIFY2(m_script.problems().isEmpty(), qPrintable(m_script.problems().join(QLatin1Char('\n'))));
}

void TstE2ETwoUsers::storeDeleteSetting(bool soft)
{
    exec("DELETE FROM REGISTRY WHERE MAINKEY='ZEITEN_STEMPEL' AND NAME='DELETE_PROJECT'");
    exec("INSERT INTO REGISTRY (MAINKEY, NAME, VAL_INT, VAL_TYP, CACHABLE, READONLY) "
         "VALUES ('ZEITEN_STEMPEL', 'DELETE_PROJECT', :V, 3, 'N', 'N')",
         {{"V", soft ? 1 : 0}});
}

QString TstE2ETwoUsers::currentPage()
{
    auto* pager = widget<QTabWidget>(QStringLiteral("ProjectPager"));
    return pager && pager->currentWidget() ? pager->currentWidget()->objectName() : QString();
}

void TstE2ETwoUsers::openProject(const QString& name, const QString& page)
{
    auto* list = widget<QTableView>(QStringLiteral("grdProjects"));
    QVERIFY(list);
    type(widget(QStringLiteral("edSuche")), name);
    QTRY_VERIFY(list->model()->rowCount() == 1 && cell(list, 0, QStringLiteral("Projektname")) == name);
    doubleClickRow(list, 0);
    QTRY_COMPARE(currentPage(), page);
}

// While "wirklich gelöscht?" waits for the answer, the other user opens the
// project, starts a stamp on it or begins to edit it: "Ja" then deletes
// nothing and says why; with nobody in the way the delete goes through. The
// lock taken for the delete is given back either way.
void TstE2ETwoUsers::deleteKeepsWhatAnotherUserStartedMeanwhile_data()
{
    QTest::addColumn<bool>("soft");
    QTest::addColumn<QString>("meanwhile");  // what the other user does while the question is open
    QTest::addColumn<QString>("message");    // empty: the project is deleted
    const QString opened = QStringLiteral("Löschen nicht möglich. Ein anderer Nutzer hat das Projekt geöffnet!");
    const QString running = QStringLiteral("Löschen nicht möglich. Es läuft noch ein Zeitstempel!");
    const QString locked = QStringLiteral("Editieren nicht möglich. Ein anderer Nutzer bearbeitet das Projekt!");
    for (const bool soft : {false, true}) {
        const char* kind = soft ? "mark" : "remove";
        QTest::addRow("%s, opened meanwhile", kind) << soft << "open" << opened;
        QTest::addRow("%s, stamp started meanwhile", kind) << soft << "stamp" << running;
        QTest::addRow("%s, edited meanwhile", kind) << soft << "edit" << locked;
        QTest::addRow("%s, nobody in the way", kind) << soft << "" << QString();
    }
}

void TstE2ETwoUsers::deleteKeepsWhatAnotherUserStartedMeanwhile()
{
    QFETCH(bool, soft);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    storeDeleteSetting(soft);
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Zwei Nutzer"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    const QString lock = lockName();
    int otherStamp = 0;
    // The other workstation, as its program does it, while the question is shown.
    m_script.setOnPresent([&](const TGUXDialogRequest& request) {
        if (!request.content.contains(QStringLiteral("wirklich gelöscht")))
            return;
        if (meanwhile == QLatin1String("open")) {
            exec("UPDATE ZEITEN_PROJEKT SET ZAEHLER = IF(ZAEHLER < 0,0,ZAEHLER) +1 WHERE ZP_ID=:P", key());
        } else if (meanwhile == QLatin1String("stamp")) {
            exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ERSTELLT, ERSTELLT_VON) "
                 "VALUES (:P, -1, 2, -1, 'P', NOW(), NOW(), 'Theo Test')",
                 key());
            otherStamp = scalar("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
        } else if (meanwhile == QLatin1String("edit")) {
            QCOMPARE(scalar("SELECT GET_LOCK(:L, 0)", {{"L", lock}}).toInt(), 1);
        }
    });
    m_script.answer(TGUXButtonId::Yes);
    click(widget(QStringLiteral("btnDelete")));
    E2E_CHECK();
    QTRY_VERIFY(m_script.count() >= (message.isEmpty() ? 1 : 2));
    QVERIFY2(m_script.contents().first().contains(QStringLiteral("wirklich gelöscht")),
             qPrintable(m_script.contents().join(QLatin1Char('|'))));

    if (message.isEmpty()) {
        QCOMPARE(m_script.count(), 1);
        QTRY_COMPARE(currentPage(), QStringLiteral("pProjectList"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE ZP_ID=:P AND DEL_FLAG=0", key()).toInt(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:P AND DEL_FLAG=0", key()).toInt(), 0);
        QCOMPARE(scalar("SELECT IS_FREE_LOCK(:L)", {{"L", lock}}).toInt(), 1);
        return;
    }
    QCOMPARE(m_script.contents().mid(1), QStringList{message});
    // Nothing of the project went: the row, its task, its stamps, its rights row.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_PROJEKT WHERE ZP_ID=:P AND DEL_FLAG=0", key()).toInt(), 1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:P AND DEL_FLAG=0", key()).toInt(), 1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_MITARBEITER WHERE ZP_ID=:P", key()).toInt(), 1);
    QCOMPARE(scalar("SELECT DEL_FLAG FROM ZEITEN_STEMPEL WHERE ZS_ID=:S", {{"S", m_stamp}}).toInt(), 0);
    if (otherStamp > 0)  // the other user's stamp runs on, unmarked
        QCOMPARE(scalar("SELECT CONCAT(DEL_FLAG, '/', ENDE IS NULL) FROM ZEITEN_STEMPEL WHERE ZS_ID=:S",
                        {{"S", otherStamp}})
                     .toString(),
                 QStringLiteral("0/1"));
    QCOMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    // The window holds no lock on the project now: the other user's, or none.
    const QVariant holder = scalar("SELECT IS_USED_LOCK(:L)", {{"L", lock}});
    if (meanwhile == QLatin1String("edit"))
        QCOMPARE(holder.toLongLong(), scalar("SELECT CONNECTION_ID()").toLongLong());
    else
        QVERIFY2(holder.isNull(), qPrintable(holder.toString()));
}

void TstE2ETwoUsers::clickUp(QSpinBox* spin)
{
    if (!spin)
        return;
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame
                         | QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = spin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = spin->hasFrame();
    const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, up.center());
}

// The other user edits the project (holds its lock) when this user clicks
// "Fortschritt" up: one message, then every field of the project stays off,
// and the progress shows what is stored, not the refused 41 %.
void TstE2ETwoUsers::projectStaysReadOnlyWhileAnotherUserEdits()
{
    exec("UPDATE ZEITEN_PROJEKT SET FORTSCHRITT=40 WHERE ZP_ID=:P", key());
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Zwei Nutzer"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    QCOMPARE(scalar("SELECT GET_LOCK(:L, 0)", {{"L", lockName()}}).toInt(), 1);
    auto* progress = widget<QSpinBox>(QStringLiteral("edProgress"));
    QVERIFY(progress && progress->isEnabled());
    clickUp(progress);
    const QStringList locked{QStringLiteral("Editieren nicht möglich. Ein anderer Nutzer bearbeitet das Projekt!")};
    QTRY_COMPARE(m_script.contents(), locked);
    for (const char* name : {"edDescription", "CustomerEdit", "cbStatus", "cbPriority", "edProgress", "Receipt",
                             "dtPlanStart", "dtPlanEnd", "grpDescription"}) {
        QWidget* field = widget(QString::fromLatin1(name));
        QVERIFY2(field && !field->isEnabled(), name);
    }
    QCOMPARE(progress->value(), 40);
    QCOMPARE(widget<QProgressBar>(QStringLiteral("Progress"))->value(), 40);
    // Further tries reach no field: no second message, nothing changes.
    clickUp(progress);
    type(widget(QStringLiteral("edDescription")), QStringLiteral("Anders"));
    QTest::qWait(200);
    QCOMPARE(m_script.contents(), locked);
    QCOMPARE(widget<QProgressBar>(QStringLiteral("Progress"))->value(), 40);
    QCOMPARE(scalar("SELECT CONCAT(FORTSCHRITT, '/', NAME) FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", key()).toString(),
             QStringLiteral("40/Zwei Nutzer"));
}

// Billing a project while the other user's stamp runs on it: the run bills
// the ended stamp, the running one stays open, so "Es sind Zeiten offen ...
// auf Aktiv gestellt werden?" is asked. An open stamp counts as open time
// whoever runs it; "Ja" sets the project active, and an active project is
// shown on the project page, not in the archive.
void TstE2ETwoUsers::billingLeavesAnotherUsersStampRunningAndOpensTheActiveProject()
{
    const int order = scalar("SELECT REC_ID FROM JOURNAL WHERE VRENUM='AU-10042'").toInt();
    exec("UPDATE ZEITEN_PROJEKT SET STATUS=2, VORGANG_ID=:D, QUELLE=18, ADDR_ID=1 WHERE ZP_ID=:P",
         {{"D", order}, {"P", m_project}});
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Zwei Nutzer"), QStringLiteral("pArchive"));
    E2E_CHECK();
    // The other user starts a stamp on the project now.
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ERSTELLT, ERSTELLT_VON) "
         "VALUES (:P, -1, 2, -1, 'P', NOW(), NOW(), 'Theo Test')",
         key());
    const int running = scalar("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
    QWidget* finish = widget(QStringLiteral("btnFinish"));
    QTRY_VERIFY(finish && finish->isEnabled());
    whenModal(QStringLiteral("frmFinish"), [&](QWidget* dialog) {
        auto* stamps = widget<QTableView>(QStringLiteral("grdTime"), dialog);
        QVERIFY(stamps);
        QTRY_COMPARE(stamps->model()->rowCount(), 2);
        m_script.answer(TGUXButtonId::Yes);  // "Es sind Zeiten offen ... auf Aktiv gestellt werden?"
        click(widget(QStringLiteral("btnAllesBerechnen"), dialog));
    });
    click(finish);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QTRY_COMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QStringLiteral("Es sind Zeiten offen.\r\nSoll das Projekt auf Aktiv gestellt werden?"));
    QCOMPARE(scalar("SELECT ABGERECHNET FROM ZEITEN_STEMPEL WHERE ZS_ID=:S", {{"S", m_stamp}}).toInt(), 1);
    QCOMPARE(scalar("SELECT CONCAT(ABGERECHNET, '/', ENDE IS NULL) FROM ZEITEN_STEMPEL WHERE ZS_ID=:S", {{"S", running}})
                 .toString(),
             QStringLiteral("0/1"));
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_PROJEKT WHERE ZP_ID=:P", key()).toInt(), 0);
    QTRY_COMPARE(currentPage(), QStringLiteral("pProjectDetails"));
    QCOMPARE(widget<QComboBox>(QStringLiteral("cbStatus"))->currentText(), QStringLiteral("Aktiv"));
}

// A program that does not look at the stamp's lock (the ERP's own, an
// older version) bills the stamp while this user types into its editor:
// "Speichern" is refused once, then the editor is read-only with
// "Schließen" only; Ctrl+S brings no second refusal, and closing asks nothing.
void TstE2ETwoUsers::stampBilledWhileInTheEditorTurnsItReadOnly()
{
    // A day of its own: no other stamp of demo shares its time.
    exec("UPDATE ZEITEN_STEMPEL SET BEGINN='2020-01-06 09:00', ENDE='2020-01-06 10:00' WHERE ZS_ID=:S",
         {{"S", m_stamp}});
    startProgram();
    E2E_CHECK();
    openProject(QStringLiteral("Zwei Nutzer"), QStringLiteral("pProjectDetails"));
    E2E_CHECK();
    auto* times = widget<QTableView>(QStringLiteral("grdTime"));
    QVERIFY(times);
    QTRY_COMPARE(times->model()->rowCount(), 1);
    const QStringList refused{QStringLiteral("Der Zeitstempel wurde inzwischen abgerechnet und kann nicht mehr "
                                             "geändert werden.\r\nIhre Änderungen wurden nicht gespeichert.")};
    QStringList afterSave, afterKey, afterClose;
    bool saveHidden = false, closeShown = false, textReadOnly = false;
    whenModal(QStringLiteral("frmTime"), [&](QWidget* editor) {
        auto* text = widget<QTextEdit>(QStringLiteral("rvText"), editor);
        type(text, QStringLiteral("Nachtrag zum Termin"));
        exec("UPDATE ZEITEN_STEMPEL SET ABGERECHNET=1, ABRECHNEN=0 WHERE ZS_ID=:S", {{"S", m_stamp}});
        click(widget(QStringLiteral("btnSave"), editor));
        afterSave = m_script.contents();
        saveHidden = editor->findChild<QWidget*>(QStringLiteral("btnSave"))->isHidden();
        closeShown = !editor->findChild<QWidget*>(QStringLiteral("btnClose"))->isHidden();
        textReadOnly = text && text->isReadOnly();
        pressKey(text, Qt::Key_S, Qt::ControlModifier);
        afterKey = m_script.contents();
        if (closeShown)
            click(widget(QStringLiteral("btnClose"), editor));
        afterClose = m_script.contents();
        if (editor->isVisible())
            editor->close();
    });
    doubleClickRow(times, 0);
    QTRY_VERIFY2(modalsDone(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QVERIFY2(modalProblems().isEmpty(), qPrintable(modalProblems().join(QLatin1Char('\n'))));
    QCOMPARE(afterSave, refused);
    QVERIFY(saveHidden);
    QVERIFY(closeShown);
    QVERIFY(textReadOnly);
    QCOMPARE(afterKey, refused);
    QCOMPARE(afterClose, refused);
    QCOMPARE(scalar("SELECT CONCAT(ABGERECHNET, '/', IFNULL(KOMMENTAR_PLAINTEXT, '')) FROM ZEITEN_STEMPEL "
                    "WHERE ZS_ID=:S",
                    {{"S", m_stamp}})
                 .toString(),
             QStringLiteral("1/"));
    // The editor gave the stamp's lock back.
    QCOMPARE(scalar("SELECT IS_FREE_LOCK(CONCAT(DATABASE(), '_MOD_12030_RECID_', :S))", {{"S", m_stamp}}).toInt(), 1);
}

QTEST_MAIN(TstE2ETwoUsers)
#include "tst_e2e_twousers.moc"
