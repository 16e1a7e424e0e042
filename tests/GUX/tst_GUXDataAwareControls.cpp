#include "GUX/GUXBase.h"
#include "GUX/TGUXDataSetSource.h"
#include "TestDatabase.h"
#include "platform/TJEXWallClock.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXScriptedPresenter.h"
#include "ui/TJEXUiContext.h"

#include <QLineEdit>
#include <QtTest>

// The data-aware controls on the program's data set, where the data set's own
// rules (read-only sets, read-only fields, edit states) decide what they do.
class tst_GUXDataAwareControls : public QObject {
    Q_OBJECT

private:
    TestDatabase m_db;
    QSqlDatabase m_conn;

    void openTasks(TJEXDataSet& ds)
    {
        ds.setConnection(m_conn);
        ds.setSql("SELECT ID, TITEL, PLZ, FAELLIG FROM AUFGABEN_TEST ORDER BY ID");
        ds.setUpdatingTable("AUFGABEN_TEST");
        ds.open();
    }

    QVariant storedDue(int id)
    {
        return SqlQuery::scalar(m_conn, QStringLiteral("SELECT FAELLIG FROM AUFGABEN_TEST WHERE ID = %1").arg(id));
    }

    // A window with the control and a second widget to move the focus to.
    struct Window {
        QWidget window;
        QLineEdit other{&window};
    };

    static void focusInto(Window& w, QWidget* control)
    {
        w.other.move(0, 60);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        control->setFocus();
        QVERIFY(control->hasFocus());
    }

    // Leaving a control whose field refuses the typed value: the focus stays
    // and the user is told once.
    static void expectFocusHeldWhenRefused(Window& w, QWidget* control, TGUXScriptedPresenter& script, const char* field)
    {
        w.other.setFocus();
        QVERIFY(control->hasFocus());
        QTRY_COMPARE(script.count(), 1);
        QCOMPARE(script.last().content,
                 QStringLiteral("Feld '%1' kann nicht geändert werden").arg(QString::fromLatin1(field)));
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        m_db = TestDatabase::create("gux_dataaware", TestDatabase::SchemaOnly);
        m_conn = m_db.connect("main");
        SqlQuery::execute(m_conn, "CREATE TABLE AUFGABEN_TEST (ID INT AUTO_INCREMENT PRIMARY KEY, "
                                  "TITEL VARCHAR(40) NOT NULL DEFAULT '', PLZ VARCHAR(10) NULL, "
                                  "FAELLIG DATETIME NULL)");
    }

    void init()
    {
        SqlQuery::execute(m_conn, "DELETE FROM AUFGABEN_TEST");
        SqlQuery::execute(m_conn, "INSERT INTO AUFGABEN_TEST (ID, TITEL, PLZ, FAELLIG) VALUES "
                                  "(1, 'Ohne Termin', NULL, NULL), (2, 'Mit Termin', '4711', '2024-03-30 10:30:00')");
    }

    // An empty due date: the first digit fills in today, the data-aware
    // "Speichern" button becomes usable and posts it to the database.
    void pickerFillsEmptyDueDateAndSaveButtonPostsIt()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        openTasks(ds);
        Window w;
        TGUXDBDateTimePicker picker(&w.window);
        picker.setDataSource(&source);
        picker.setDataField("FAELLIG");
        TGUXDBToolbutton save(QStringLiteral("Speichern"), &w.window);
        save.move(0, 30);
        save.setDataSource(&source);
        save.setDBButtonType(dbPost);
        QVERIFY(picker.isBlank());
        QVERIFY(!save.isEnabled());

        focusInto(w, &picker);
        QTest::keyClick(&picker, Qt::Key_1);
        QCOMPARE(ds.state(), TJEXDataSetState::Edit);
        QCOMPARE(ds.value("FAELLIG").toDateTime().date(), QDate::currentDate());
        QVERIFY(save.isEnabled());

        save.click();
        QCOMPARE(ds.state(), TJEXDataSetState::Browse);
        QCOMPARE(storedDue(1).toDateTime().date(), QDate::currentDate());
        QVERIFY(!save.isEnabled());
    }

    // A read-only data set takes nothing: the picker keeps showing the
    // field, the edit and navigator buttons that would change it are off.
    void readOnlyDataSetKeepsItsValues()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        openTasks(ds);
        ds.last();
        ds.setReadOnly(true);
        TGUXScriptedPresenter script;
        TGUXPresenterGuard guard(&script);
        TJEXUiContext ui;  // the controls report to its dialog
        Window w;
        TGUXDBDateTimePicker picker(&w.window);
        picker.setDataSource(&source);
        picker.setDataField("FAELLIG");
        TGUXDBNavigator navigator(&w.window);
        navigator.move(0, 90);
        navigator.setDataSource(&source);
        TGUXDBToolbutton edit(QStringLiteral("Bearbeiten"), &w.window);
        edit.setDataSource(&source);
        edit.setDBButtonType(dbEdit);
        TGUXDBEditButton plz(&w.window);
        plz.setDataSource(&source);
        plz.setDataField("PLZ");

        focusInto(w, &picker);
        for (Qt::Key key : {Qt::Key_T, Qt::Key_Plus, Qt::Key_Delete, Qt::Key_Up})
            QTest::keyClick(&picker, key);
        QCOMPARE(ds.state(), TJEXDataSetState::Browse);
        QCOMPARE(picker.value(), TJEXWallClock::fromFields(QDate(2024, 3, 30), QTime(10, 30)));
        QCOMPARE(picker.date(), QDate(2024, 3, 30));
        QVERIFY(!edit.isEnabled());
        QVERIFY(!navigator.button(pbInsert)->isEnabled());
        QVERIFY(!navigator.button(pbDelete)->isEnabled());
        QVERIFY(!navigator.button(nbEdit)->isEnabled());
        QVERIFY(navigator.button(pbFirst)->isEnabled());
        QVERIFY(plz.isReadOnly());
        QCOMPARE(plz.text(), QStringLiteral("4711"));
        QCOMPARE(script.count(), 0);

        ds.setReadOnly(false);
        QVERIFY(edit.isEnabled());
        QVERIFY(!plz.isReadOnly());
    }

    // A field that refuses the value: on focus loss the picker takes the focus
    // back and the data set's error is reported; Esc shows the field again.
    void refusedDateKeepsTheFocusUntilEsc()
    {
        TJEXDataSet ds;
        ds.fieldDef("FAELLIG").readOnly = true;
        TGUXDataSetSource source(&ds);
        openTasks(ds);
        ds.last();
        TGUXScriptedPresenter script;
        TGUXPresenterGuard guard(&script);
        TJEXUiContext ui;  // the controls report to its dialog
        Window w;
        TGUXDBDateTimePicker picker(&w.window);
        picker.setDataSource(&source);
        picker.setDataField("FAELLIG");
        focusInto(w, &picker);
        picker.setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.date(), QDate(2024, 3, 31));
        QVERIFY(picker.modified());

        expectFocusHeldWhenRefused(w, &picker, script, "FAELLIG");

        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.modified());
        QCOMPARE(picker.date(), QDate(2024, 3, 30));
        w.other.setFocus();
        QVERIFY(w.other.hasFocus());
        QCOMPARE(script.count(), 1);
        QCOMPARE(storedDue(2).toDateTime(), QDateTime(QDate(2024, 3, 30), QTime(10, 30)));
    }

    // The postcode edit: typing goes into the field at once and reaches the
    // database through the navigator's post; a refused text holds the focus.
    void editButtonWritesItsFieldAndHoldsFocusWhenRefused()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        openTasks(ds);
        Window w;
        TGUXDBEditButton plz(&w.window);
        plz.setDataSource(&source);
        plz.setDataField("PLZ");
        TGUXDBNavigator navigator(&w.window);
        navigator.move(0, 90);
        navigator.setDataSource(&source);
        QSignalSpy clicks(&plz, &TGUXDBEditButton::ClickBtn);
        QCOMPARE(plz.text(), QString());
        QVERIFY(navigator.button(nbEdit)->isEnabled());
        QVERIFY(!navigator.button(nbPost)->isEnabled());
        navigator.BtnClick(nbEdit);
        QCOMPARE(ds.state(), TJEXDataSetState::Edit);
        QVERIFY(!navigator.button(nbEdit)->isEnabled());
        QVERIFY(navigator.button(nbPost)->isEnabled());
        navigator.BtnClick(nbCancel);
        QCOMPARE(ds.state(), TJEXDataSetState::Browse);

        focusInto(w, &plz);
        QTest::keyClicks(&plz, "8045");
        QCOMPARE(plz.text(), QStringLiteral("8045"));
        QCOMPARE(plz.cursorPosition(), 4);
        QCOMPARE(ds.value("PLZ").toString(), QStringLiteral("8045"));
        QTest::mouseClick(plz.button(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        navigator.BtnClick(pbPost);
        QCOMPARE(SqlQuery::scalar(m_conn, "SELECT PLZ FROM AUFGABEN_TEST WHERE ID = 1").toString(),
                 QStringLiteral("8045"));

        ds.fieldDef("PLZ").readOnly = true;
        TGUXScriptedPresenter script;
        TGUXPresenterGuard guard(&script);
        TJEXUiContext ui;  // the controls report to its dialog
        QTest::keyClick(&plz, Qt::Key_9);
        QVERIFY(plz.modified());
        expectFocusHeldWhenRefused(w, &plz, script, "PLZ");
        QTest::keyClick(&plz, Qt::Key_Escape);
        QCOMPARE(plz.text(), QStringLiteral("8045"));
        w.other.setFocus();
        QVERIFY(w.other.hasFocus());
    }

    void dataTextShowsPaddedFieldOfTheCurrentRow()
    {
        TJEXDataSet ds;
        TGUXDataSetSource source(&ds);
        openTasks(ds);
        TGUXDBText text;
        text.setDataSource(&source);
        text.setDataField("PLZ");
        QCOMPARE(text.text(), QStringLiteral(" "));
        ds.last();
        QCOMPARE(text.text(), QStringLiteral(" 4711"));
        text.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ds.first();
        ds.last();
        QCOMPARE(text.text(), QStringLiteral("4711 "));
    }
};

QTEST_MAIN(tst_GUXDataAwareControls)
#include "tst_GUXDataAwareControls.moc"
