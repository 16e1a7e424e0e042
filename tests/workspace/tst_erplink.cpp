/*
 * Drives the project window through the ERP document link against a demo database that each test
 * refills. Tests either write link columns straight into ZEITEN_PROJEKT and press F5, or act
 * through buttons and keys. They then read the stored row back with SQL, not from the window's
 * list. Document selection and billing go through ScriptedErpDialogs, whose std::function members
 * answer in place of the window's own dialogs while they are set. A 20 ms timer answers the modal
 * address picker from m_pickAnswer and counts its openings in m_picks. Messages go to m_script,
 * which counts them and answers them by button or caption.
 */
#include "DemoClientList.h"
#include "DemoClientTest.h"
#include "WindowDriver.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXButton.h"
#include "GUX/TGUXGroupBox.h"
#include "GUX/TGUXPageControl.h"
#include "GUX/TGUXPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "billing/TfrmFinish.h"
#include "billing/TfrmSelectProcess.h"
#include "data/TDM1.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "platform/TJEXDataSet.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXGlobalSettings.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"
#include "workspace/project/core/IJEXErpDialogs.h"
#include "workspace/project/core/TJEXCustomerInfo.h"
#include "workspace/project/core/TJEXProjectController.h"
#include "workspace/project/core/TJEXProjectErpLink.h"
#include "workspace/project/core/TJEXProjectRecord.h"
#include "workspace/address/TfrmAddress.h"
#include "workspace/frame/TfrmProject.h"
#include "workspace/project/TProjectListPage.h"
#include "ui/TJEXUiContext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The document selection and the billing dialog as a test answers them;
// unanswered, the window's own dialogs open (the address picker always does).
class ScriptedErpDialogs : public IJEXErpDialogs {
public:
    // Keeps a reference to the window's own dialogs, so this object must be destroyed before the
    // window that owns them.
    explicit ScriptedErpDialogs(IJEXErpDialogs& window) : m_window(window) {}

    // When empty, the request goes on to the window's real document selection, which would open a
    // modal dialog.
    std::function<TJEXProcessChoice(const TJEXProcessRequest&)> selection;
    // Returns what the billing dialog would report; when empty, the window's own billing dialog
    // opens.
    std::function<bool(int projectId)> billing;

    TJEXProcessChoice chooseDocument(const TJEXProcessRequest& request) override
    {
        return selection ? selection(request) : m_window.chooseDocument(request);
    }
    // Always forwarded: the picker is answered by the timer set up in openWindow, not here.
    int pickAddress() override { return m_window.pickAddress(); }
    bool runBilling(int projectId) override { return billing ? billing(projectId) : m_window.runBilling(projectId); }

private:
    IJEXErpDialogs& m_window;
};

}  // namespace

// The main window's ties to the ERP: linking, refreshing and removing a
// document, the checks before billing and the billing entry, the project's
// customer. The address picker is the program's own, answered with clicks and
// keys; most cases script the document selection and the billing dialog
// through a stand-in for the link's dialogs; one links through the real
// selection with the stored settings. Messages through the presenter.
class TstErpLink : public DemoClientTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkNewProject_data();
    void linkNewProject();
    void linkKeepsNameDescriptionAndPlanStart_data();
    void linkKeepsNameDescriptionAndPlanStart();
    void cancelledOrEmptySelectionChangesNothing();
    void refusedUpdateIsReportedAndRelinkingImportsNothingTwice();
    void closedMeanwhileNeedsTwoAttempts();
    void vanishedDocumentResetsProjectTasksAndStamps();
    void refreshRefusedOnClosedDocument();
    void removeReceipt_data();
    void removeReceipt();
    void lockHeldElsewhereRemovesNothing();
    void typedCustomerNumber_data();
    void typedCustomerNumber();
    void longTownIsCutAndCreationKept_data();
    void longTownIsCutAndCreationKept();
    void customerBlockShowsThePlaceOnOneLine();
    void customerNumberStaysWithItsRow();
    void savedCustomerShowsInTheListAtOnce();
    void removeCustomer();
    void withoutEditRightNothingChanges();
    void documentCommandsNeedTheEditRight();
    void removeAddressNeedsAStoredProjectAndTheDeleteRight_data();
    void removeAddressNeedsAStoredProjectAndTheDeleteRight();
    void billingEntry_data();
    void billingEntry();
    void billingReachedByMouseFromTheStatus();
    void linkThroughTheRealSelectionAndPicker();

private:
    // Reads one column of a project straight from the database, so checks see what was stored
    // rather than the window's cached list; the name is spliced into the SQL text, so only column
    // names written in the test belong here.
    QVariant column(const char* name, int projectId)
    {
        return scalar(QStringLiteral("SELECT %1 FROM ZEITEN_PROJEKT WHERE ZP_ID=:ID").arg(QLatin1String(name)),
                      {{"ID", projectId}});
    }
    // scripted: the document selection and the address picker answered by the test.
    void openWindow(bool scripted = true);
    // Stored global settings: the two the link honours and two it must not take for them.
    void storeSettings(bool dueDateAsBegin, const QString& descriptionArticle, bool setDueTodo,
                       const QString& invoiceArticle);
    void openProject(int projectId);
    // The project linked to the document; "Abrechnen" (2) opens it on the archive page.
    void linkTo(int projectId, int documentId, int kind, int status = 2);
    int addTask(int projectId, int documentId);
    int addStamp(int projectId, bool billed);
    TJEXProjectErpLink& link() { return *m_window->findChild<TJEXProjectErpLink*>(); }
    TJEXDataSet& projectRow() { return m_window->findChild<TJEXProjectController*>()->listSource(); }
    // The project page's widgets by name.
    template <class T = QWidget>
    T* field(const char* name) const
    {
        return win::onPage<T>(m_window.get(), "pProjectDetails", name);
    }
    // The customer number typed into "Kunde" and confirmed with Return.
    void typeCustomer(const QString& number);
    // "Speichern" when the project is in edit; the save button goes off once it is stored.
    void saveIfEditing();
    // "Aktualisieren" (F5): the lists read what the server holds now.
    void refresh() { win::pressKey(m_window.get(), Qt::Key_F5); }
    // A click on "Abrechnen" of the archive page; true when the billing dialog opened (it is closed again).
    bool clickFinish();
    // A selection that imports one task of the document for the project it is asked for.
    void scriptSelection(int documentId, int kind, int addrId, const QString& project = {}, QDate due = {});

    // Owns the window under test; it is rebuilt by openWindow and destroyed in cleanup.
    std::unique_ptr<TfrmProject> m_window;
    // Wraps link().dialogs(), so it is reset before m_window in every teardown.
    std::unique_ptr<ScriptedErpDialogs> m_dialogs;  // the link's dialogs while scripted
    // The project "Bestand" that init creates anew for each test.
    int m_project = 0;
    // The order document (QUELLE 18) that init inserts for address 501.
    int m_order = 0;
    // Every request the scripted selection received, in order; tests check its size to see whether
    // the selection was reached at all.
    QList<TJEXProcessRequest> m_requests;
    int m_picks = 0;       // how often the address picker opened
    int m_pickAnswer = 0;  // the address the user takes there (0: closes it with Esc)
    // Polls for the modal address picker while a scripted window is open.
    QTimer m_addressWatch;
};

// Emoji towns: CUT is 98 + 2 + 11 = 111 characters, cut to 100 it keeps the 98 letters and both
// emoji; EDGE is 99 + 1 + 11, cut to 100 it keeps 99 letters and the emoji; FITS is 90 + 10 = 100
// and stays whole. Each emoji is two UTF-16 units in a QString, so counting by QString length
// would place the cut elsewhere.
void TstErpLink::initTestCase()
{
    QVERIFY(setUpDemoClient(QStringLiteral("erplink")));
    addProjectNumberRange();
    // 501 has a unique customer number; 502 has a town of 111 characters; 503 and 504 share 70003,
    // so typing that number does not pick one address and the picker opens.
    exec("INSERT INTO ADRESSEN (REC_ID, KUNNUM1, ANREDE, NAME1, NAME2, NAME3, STRASSE, LAND, PLZ, ORT) VALUES "
         "(501, '70001', 'Firma', 'Krause', 'Bau', NULL, 'Weg 1', 'DE', '12345', 'Kleinstadt'), "
         "(502, '70002', 'Herr', 'Lang', NULL, NULL, 'Gasse 2', 'DE', '54321', REPEAT('x', 111)), "
         "(503, '70003', 'Frau', 'Doppel A', NULL, NULL, NULL, NULL, NULL, NULL), "
         "(504, '70003', 'Frau', 'Doppel B', NULL, NULL, NULL, NULL, NULL, NULL)");
    // Towns with emoji: 111 characters with the 100th an emoji or the 99th
    // and 100th, and 100 that fit.
    exec("INSERT INTO ADRESSEN (REC_ID, KUNNUM1, NAME1, ORT) VALUES "
         "(505, '70005', 'Rakete', :CUT), (506, '70006', 'Raketen', :FITS), (507, '70007', 'Kante', :EDGE)",
         {{"CUT", QString(98, QLatin1Char('a')) + QString::fromUtf8("🚀🚀") + QString(11, QLatin1Char('b'))},
          {"FITS", QString(90, QLatin1Char('a')) + QString::fromUtf8("🚀").repeated(10)},
          {"EDGE", QString(99, QLatin1Char('a')) + QString::fromUtf8("🚀") + QString(11, QLatin1Char('b'))}});
}

void TstErpLink::init()
{
    // Emptied before every test, so the MAX() lookups in the helpers return the rows this test
    // inserted.
    emptyTables({"ZEITEN_STEMPEL", "ZEITEN_AUFGABEN", "ZEITEN_MITARBEITER", "ZEITEN_PROJEKT", "JOURNAL", "JOURNALPOS"});
    // 65535 sets every right bit of module 12010; tests that need fewer rights lower it and reopen
    // the window.
    exec("UPDATE BENUTZERRECHTE SET RECHTE=65535 WHERE MODUL_ID=12010");
    // Its due date 2026-05-04 is the one the plan-start tests expect, and its project text is the
    // name a new linked project takes.
    exec("INSERT INTO JOURNAL (QUELLE, ADDR_ID, VRENUM, PROJEKT, TERMIN) VALUES (18, 501, 'AU-1', 'Krause Umbau', '2026-05-04')");
    m_order = scalar("SELECT MAX(REC_ID) FROM JOURNAL").toInt();
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER, BESCHREIBUNG) VALUES (1, 0, 'Bestand', '000007', 'Text')");
    m_project = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    // Gives worker 1 the project.
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:ID, 1)", {{"ID", m_project}});
    m_requests.clear();
    m_picks = 0;
    m_pickAnswer = 0;
    // Opened after the rows exist, so the project list reads them at start-up.
    openWindow();
}

// QVERIFY returns only from this helper, so a failed save does not stop the calling test.
void TstErpLink::storeSettings(bool dueDateAsBegin, const QString& descriptionArticle, bool setDueTodo,
                               const QString& invoiceArticle)
{
    TJEXGlobalSettings& settings = m_dm->Clients->GlobalSettings();
    TJEXGlobalValues& values = settings.edit();
    values.dueDateAsBegin = dueDateAsBegin;
    values.descriptionArticle = descriptionArticle;
    values.setDueTodo = setDueTodo;
    values.defaultInvoiceArticle = invoiceArticle;
    QVERIFY(settings.save());
}

// The window is rebuilt on a fresh data module, so changed rights and rows are read anew. The
// order of teardown matters: the timer stops first so it cannot act on a picker being destroyed.
// The dialogs go before the window because they refer to it. The global frmAddress is cleared
// before its parent window deletes it.
void TstErpLink::openWindow(bool scripted)
{
    m_addressWatch.stop();
    frmAddress = nullptr;
    m_dialogs.reset();
    m_window.reset();
    QVERIFY(openDataModule());
    rememberSignIn(*m_dm->Clients, QStringLiteral("demo"), QStringLiteral("demo"));
    // Built only after the sign-in is remembered.
    m_window = std::make_unique<TfrmProject>(*m_dm, *m_ui);
    // The program's address picker, made at start-up; it goes with the window.
    frmAddress = new TfrmAddress(*m_dm, *m_ui, m_window.get());
    m_window->show();
    // Waits until the list has loaded at least one project before any test acts on it.
    QTRY_VERIFY(win::gridRows(m_window.get(), "grdProjects") > 0);
    // Messages from start-up are dropped so the tests count only their own.
    m_script.clear();
    // Unscripted, neither the picker timer nor the dialog hook is installed; the real dialogs stay
    // and the test answers them itself.
    if (!scripted)
        return;
    // The user in the address picker: the row of the address clicked and taken with F12, or Esc.
    m_addressWatch.disconnect();
    // Earlier connections are removed first; otherwise every openWindow call would add one more
    // handler, and a single picker opening would be answered and counted more than once.
    connect(&m_addressWatch, &QTimer::timeout, this, [this] {
        // The timer runs inside the picker's modal event loop; it acts only when the active modal
        // widget is the address picker.
        auto* address = qobject_cast<TfrmAddress*>(QApplication::activeModalWidget());
        if (!address || !address->isVisible())
            return;
        // Every tick that finds the picker counts; a key below closes it, so one opening normally
        // counts once.
        ++m_picks;
        // If the wanted address is not in the grid, Esc is pressed, so a missing address acts like
        // a cancel.
        if (m_pickAnswer > 0 && win::clickRowOf(address, "grdAddress", "REC_ID", m_pickAnswer))
            QTest::keyClick(address->edFilter, Qt::Key_F12);
        else
            QTest::keyClick(address->edFilter, Qt::Key_Escape);
    });
    m_addressWatch.start(20);
    // Wraps whatever dialogs the link has now, so an unset member falls through to them.
    m_dialogs = std::make_unique<ScriptedErpDialogs>(link().dialogs());
    link().setDialogs(*m_dialogs);
    // A default choice is returned, so a test that reaches the selection without scripting it gets
    // an answer at once and no modal dialog blocks it.
    m_dialogs->selection = [](const TJEXProcessRequest&) { return TJEXProcessChoice(); };
}

void TstErpLink::cleanup()
{
    // Same teardown order as in openWindow, for the same reasons.
    m_addressWatch.stop();
    frmAddress = nullptr;
    m_dialogs.reset();
    m_window.reset();
    // Settings go back to off and empty while the data module is still open, since storeSettings
    // uses m_dm.
    if (m_dm)
        storeSettings(false, QString(), false, QString());
    closeDataModule();
    // Undoes the fixed time that billingEntry sets.
    TJEXClock::reset();
}

void TstErpLink::openProject(int projectId)
{
    QVERIFY(win::openProject(m_window.get(), projectId));
}

// Works like a user: the window is made active and the focus comes with a mouse reason, so the
// edit reacts as to a real entry. Return confirms the number, which can open the address picker
// that the timer answers.
void TstErpLink::typeCustomer(const QString& number)
{
    QLineEdit* customer = field<QLineEdit>("CustomerEdit");
    QVERIFY(customer && customer->isEnabled());
    QApplication::setActiveWindow(m_window.get());
    customer->setFocus(Qt::MouseFocusReason);
    // Selecting the old text first means the typed number replaces it rather than being appended
    // to it.
    customer->selectAll();
    QTest::keyClicks(customer, number);
    QTest::keyClick(customer, Qt::Key_Return);
}

void TstErpLink::saveIfEditing()
{
    QWidget* save = field("btnSave");
    QVERIFY(save);
    // A disabled save button means nothing is pending, for example after the customer step has
    // already stored the row.
    if (save->isEnabled())
        QVERIFY(win::saveProject(m_window.get()));
}

// Returns false when the archive page has no such button, and also when the click ends in a
// message instead of the billing dialog. The click starts a modal loop; the timer runs inside it
// and rejects the dialog, so mouseClick returns once it is closed.
bool TstErpLink::clickFinish()
{
    auto* finish = win::onPage<TGUXToolbutton>(m_window.get(), "pArchive", "btnFinish");
    if (!finish)
        return false;
    bool shown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* billing = qobject_cast<TfrmFinish*>(QApplication::activeModalWidget())) {
            shown = true;
            billing->reject();
        }
    });
    watch.start(20);
    QTest::mouseClick(finish, Qt::LeftButton);
    watch.stop();
    return shown;
}

// Writes the link columns directly, with customer 501 / 70001. F5 then makes the window's list
// read them, which the following openProject relies on.
void TstErpLink::linkTo(int projectId, int documentId, int kind, int status)
{
    exec("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=:D, QUELLE=:Q, ADDR_ID=501, KUN_NUM='70001', STATUS=:S WHERE ZP_ID=:ID",
         {{"D", documentId}, {"Q", kind}, {"S", status}, {"ID", projectId}});
    refresh();
}

// Takes position 5 linked to the document; the id is found with MAX(ZA_ID), which works because
// init emptied the table.
int TstErpLink::addTask(int projectId, int documentId)
{
    exec("INSERT INTO ZEITEN_AUFGABEN (ZP_ID, MA_ID, POS_ID, VORGANG_ID, GESCHAETZT_ZEIT, FORTSCHRITT, PRIORITAET, STATUS, "
         "ERLEDIGT, DEL_FLAG) VALUES (:ID, 1, 5, :D, 0, 0, 1, 0, 0, 0)",
         {{"ID", projectId}, {"D", documentId}});
    return scalar("SELECT MAX(ZA_ID) FROM ZEITEN_AUFGABEN").toInt();
}

// Begin and end are both NOW(); ABGERECHNET carries the billed flag. POS_ID 5 is what the
// vanished-document test expects to stay on a billed stamp.
int TstErpLink::addStamp(int projectId, bool billed)
{
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, ERSTELLT) "
         "VALUES (:ID, 1, 5, 'A', NOW(), NOW(), :B, 0, NOW())",
         {{"ID", projectId}, {"B", billed ? 1 : 0}});
    return scalar("SELECT MAX(ZS_ID) FROM ZEITEN_STEMPEL").toInt();
}

// A scripted selection for one document. It records the request and imports a task only when the
// project has none for that document yet. It then returns a confirmed choice with the given
// customer, project text and due date.
void TstErpLink::scriptSelection(int documentId, int kind, int addrId, const QString& project, QDate due)
{
    // Captures by value, so the ids stay valid after this helper returns and the window calls the
    // lambda later.
    m_dialogs->selection = [=, this](const TJEXProcessRequest& request) {
        m_requests.append(request);
        // The selection imports only positions not imported before.
        if (scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID AND VORGANG_ID=:D",
                   {{"ID", request.projectId}, {"D", documentId}}).toInt() == 0)
            addTask(request.projectId, documentId);
        TJEXProcessChoice choice;
        choice.ok = true;
        choice.articleAdded = 1;
        // Tests use 501 for a customer, 0 to leave the customer unchanged and -1 for a document
        // without one, which opens the picker.
        choice.addrId = addrId;
        choice.foreignKey = documentId;
        choice.sourceId = kind;
        choice.project = project;
        choice.dueDate = due;
        return choice;
    };
}

// ---- linking ------------------------------------------------------------------------------------

void TstErpLink::linkNewProject_data()
{
    // The document's project text as the selection returns it.
    QTest::addColumn<QString>("projectText");
    QTest::addColumn<QString>("name");
    QTest::newRow("document's project text") << "Krause Umbau" << "Krause Umbau";
    // An empty project text leaves the new project with the name "Neues Projekt".
    QTest::newRow("no project text") << "" << "Neues Projekt";
}

// A new, unnamed project is posted without the empty-name error, then takes the
// document, its customer and its name; the imported position is its task. The
// page shows it on: it is counted as open.
void TstErpLink::linkNewProject()
{
    QFETCH(QString, projectText);
    QFETCH(QString, name);
    // A new project is left unsaved here; the link has to post it itself before the selection is
    // asked.
    QVERIFY(win::click(m_window.get(), "btnAddProject"));
    // A new, empty project being entered on the project page.
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    QVERIFY(field<QLineEdit>("edDescription")->text().isEmpty());
    QVERIFY(field("btnSave")->isEnabled());
    scriptSelection(m_order, 18, 501, projectText);
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    // No message at all, including the empty-name error a plain save would raise.
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QCOMPARE(m_requests.size(), 1);
    // The request carries the id the new row got when it was posted, so the scripted task belongs
    // to the stored project.
    const int id = m_requests.first().projectId;
    QVERIFY(id > 0);
    QCOMPARE(column("NAME", id).toString(), name);
    QCOMPARE(column("VORGANG_ID", id).toInt(), m_order);
    QCOMPARE(column("QUELLE", id).toInt(), 18);
    QCOMPARE(column("ADDR_ID", id).toInt(), 501);
    QCOMPARE(column("KUN_NAME1", id).toString(), QStringLiteral("Krause"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID", {{"ID", id}}).toInt(), 1);
    QCOMPARE(m_window->CurrentProjectId(), id);
    // Shown on its page, the stored project counts as open: nobody deletes it meanwhile.
    QCOMPARE(column("ZAEHLER", id).toInt(), 1);
    QVERIFY(!field("btnSave")->isEnabled());  // stored, not in edit
    QVERIFY(field("ReceiptToolPanel")->isVisibleTo(m_window.get()));
    QCOMPARE(field<QLabel>("lblReceiptKind")->text(), QStringLiteral("Auftrag"));
    QCOMPARE(field<QLineEdit>("CustomerEdit")->text(), QStringLiteral("70001"));
    QVERIFY(!field("CustomerEdit")->isEnabled());
    // The lock was released at the post.
    QVERIFY(!m_dm->IsUsedLock(12010, id));
}

void TstErpLink::linkKeepsNameDescriptionAndPlanStart_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("planSet");
    QTest::addColumn<bool>("dueSet");
    QTest::addColumn<QDate>("expected");
    const QDate planned(2026, 1, 2);
    const QDate due(2026, 5, 4);
    QTest::newRow("setting off") << false << false << true << QDate();
    QTest::newRow("empty start takes due date") << true << false << true << due;
    QTest::newRow("start kept") << true << true << true << planned;
    QTest::newRow("no due date") << true << false << false << QDate();
}

// The existing project "Bestand" is linked to an order dated 2026-05-04. Its name and description
// must stay. PLAN_START is filled from the document's due date only when the setting is on and no
// start is set yet.
void TstErpLink::linkKeepsNameDescriptionAndPlanStart()
{
    QFETCH(bool, setting);
    QFETCH(bool, planSet);
    QFETCH(bool, dueSet);
    QFETCH(QDate, expected);
    // Planned start 2026-01-02 for the "start kept" row.
    if (planSet)
        exec("UPDATE ZEITEN_PROJEKT SET PLAN_START='2026-01-02 00:00:00' WHERE ZP_ID=:ID", {{"ID", m_project}});
    refresh();
    openProject(m_project);
    // "Fälligkeit setzen" is given the opposite value, so the plan start can only follow "Termin
    // aus Vorgang als geplanter Beginn".
    storeSettings(setting, QString(), !setting, QString());
    // Worked row "empty start takes due date": the setting is on, PLAN_START is empty and the due
    // date is 2026-05-04, so PLAN_START becomes 2026-05-04. In the "no due date" row it stays
    // empty.
    scriptSelection(m_order, 18, 0, QStringLiteral("Krause Umbau"), dueSet ? QDate(2026, 5, 4) : QDate());
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    QCOMPARE(m_requests.size(), 1);
    // The project has no customer, so the request asks with address -1.
    QCOMPARE(m_requests.first().addrId, -1);
    QCOMPARE(column("NAME", m_project).toString(), QStringLiteral("Bestand"));
    QCOMPARE(column("BESCHREIBUNG", m_project).toString(), QStringLiteral("Text"));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    QCOMPARE(column("ADDR_ID", m_project).toInt(), -1);  // 0: customer unchanged
    QCOMPARE(column("PLAN_START", m_project).toDate(), expected);
    // Address 0 in the choice keeps the customer without asking the picker.
    QCOMPARE(m_picks, 0);
}

void TstErpLink::cancelledOrEmptySelectionChangesNothing()
{
    openProject(m_project);
    // OK on an empty list (no document) counts as cancel; the edit is left again.
    m_dialogs->selection = [](const TJEXProcessRequest&) {
        TJEXProcessChoice choice;
        choice.ok = true;
        choice.projectOnly = true;
        choice.foreignKey = 0;
        return choice;
    };
    // After the empty answer, the link column still holds -1, the edit is left and the lock is
    // freed.
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), -1);
    QVERIFY(!field("btnSave")->isEnabled());
    QVERIFY(!m_dm->IsUsedLock(12010, m_project));
    // A document without a customer (-1) opens the picker; its cancel keeps the customer.
    scriptSelection(m_order, 18, -1);
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    // The picker opened once and was closed with Esc, since m_pickAnswer is 0.
    QCOMPARE(m_picks, 1);
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    QCOMPARE(column("ADDR_ID", m_project).toInt(), -1);
}

// A server that refuses the project row: reported, the edit cancelled and the
// lock released; a second link of the same document imports nothing twice.
void TstErpLink::refusedUpdateIsReportedAndRelinkingImportsNothingTwice()
{
    // The trigger refuses only updates that set a document, so opening the project and leaving the
    // edit still work.
    openProject(m_project);
    exec("CREATE TRIGGER erplink_refuse BEFORE UPDATE ON ZEITEN_PROJEKT FOR EACH ROW "
         "BEGIN IF NEW.VORGANG_ID > 0 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
    scriptSelection(m_order, 18, 501);
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    // Dropped straight after the refused attempt, so the second link below can store.
    exec("DROP TRIGGER erplink_refuse");
    // One message, carrying the server's text.
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.contains(QStringLiteral("refused")), qPrintable(m_script.last().content));
    QVERIFY(!field("btnSave")->isEnabled());
    QVERIFY(!m_dm->IsUsedLock(12010, m_project));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), -1);
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    // The first attempt's selection had already imported the task before the update was refused.
    // The second selection finds it and imports none, so the count is 1, not 2.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 1);
}

// ---- checks before billing --------------------------------------------------------------------------

void TstErpLink::closedMeanwhileNeedsTwoAttempts()
{
    // Linked with status 2, "Abrechnen", which shows the project on the archive page.
    linkTo(m_project, m_order, 18);
    addStamp(m_project, false);  // "Abrechnen" needs times in the list
    // The document's kind is changed on the server behind the window's back.
    exec("UPDATE JOURNAL SET QUELLE=8 WHERE REC_ID=:ID", {{"ID", m_order}});
    refresh();
    openProject(m_project);
    // First click: a message, and the project takes the new kind 8 while keeping the document.
    QVERIFY(!clickFinish());
    QVERIFY(m_script.last().content.contains(QStringLiteral("zwischenzeitlich abgeschlossn worden")));
    QCOMPARE(column("QUELLE", m_project).toInt(), 8);
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    // Second click: the link is removed, kind and document become -1, the status falls back to 0
    // and the lock is freed.
    QVERIFY(!clickFinish());
    QVERIFY(m_script.last().content.contains(QStringLiteral("Sie müssen einen neuen Vorgang zuweisen!")));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), -1);
    QCOMPARE(column("QUELLE", m_project).toInt(), -1);
    QCOMPARE(column("STATUS", m_project).toInt(), 0);
    QVERIFY(!m_dm->IsUsedLock(12010, m_project));
}

void TstErpLink::vanishedDocumentResetsProjectTasksAndStamps()
{
    linkTo(m_project, m_order, 18);
    const int task = addTask(m_project, m_order);
    const int open = addStamp(m_project, false);
    const int billed = addStamp(m_project, true);
    // The document disappears from the server.
    exec("DELETE FROM JOURNAL WHERE REC_ID=:ID", {{"ID", m_order}});
    refresh();  // the list shows the stamps written meanwhile
    openProject(m_project);
    QVERIFY(!clickFinish());
    QVERIFY(m_script.last().content.contains(QStringLiteral("nicht mehr verfügbar")));
    QCOMPARE(column("QUELLE", m_project).toInt(), -1);
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), -1);
    QCOMPARE(column("STATUS", m_project).toInt(), 2);  // the status stays
    QCOMPARE(scalar("SELECT VORGANG_ID FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID", {{"ID", task}}).toInt(), -1);
    // The unbilled stamp loses its position (-1); the billed one keeps position 5.
    QCOMPARE(scalar("SELECT POS_ID FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID", {{"ID", open}}).toInt(), -1);
    QCOMPARE(scalar("SELECT POS_ID FROM ZEITEN_STEMPEL WHERE ZS_ID=:ID", {{"ID", billed}}).toInt(), 5);
}

void TstErpLink::refreshRefusedOnClosedDocument()
{
    // Linked as kind 8 with status 0.
    linkTo(m_project, m_order, 8, 0);
    exec("UPDATE JOURNAL SET QUELLE=8 WHERE REC_ID=:ID", {{"ID", m_order}});
    openProject(m_project);
    scriptSelection(m_order, 8, 501);
    QVERIFY(win::click(m_window.get(), "btnRefreshReceipt"));
    // A refresh on a document of kind 8 is refused before the selection is asked.
    QCOMPARE(m_requests.size(), 0);
    QVERIFY(m_script.last().content.contains(QStringLiteral("Aktuallisieren nicht möglich!")));
    // An open order: the selection is fixed on it and its new positions become tasks.
    exec("UPDATE JOURNAL SET QUELLE=18 WHERE REC_ID=:ID", {{"ID", m_order}});
    // Linked again as an order, re-read, and the project opened anew.
    linkTo(m_project, m_order, 18, 0);
    openProject(m_project);
    QVERIFY(win::click(m_window.get(), "btnRefreshReceipt"));
    // The selection is asked once, for this document and kind, with address -1 in the request.
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().journalId, m_order);
    QCOMPARE(m_requests.first().source, 18);
    QCOMPARE(m_requests.first().addrId, -1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 1);
}

// ---- removing the document ------------------------------------------------------------------------

void TstErpLink::removeReceipt_data()
{
    // An empty answer means the dialog is closed with its close box, which is answered as Cancel.
    QTest::addColumn<QString>("answer");  // empty: the close box
    QTest::addColumn<bool>("billed");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<int>("tasksLeft");
    QTest::addColumn<int>("projectStamps");  // stamps without task afterwards
    // Worked rows: "Mit Aufgaben" deletes the task and its stamp; "Ohne Aufgaben" keeps the task;
    // "Übertragen" deletes the task and moves its stamp to the project (ZA_ID -1), so one project
    // stamp remains.
    QTest::newRow("billed stamps refuse") << "" << true << false << 1 << 0;
    QTest::newRow("Abbrechen") << "Abbrechen" << false << false << 1 << 0;
    QTest::newRow("close box") << "" << false << false << 1 << 0;
    QTest::newRow("Mit Aufgaben") << "Mit Aufgaben" << false << true << 0 << 0;
    QTest::newRow("Ohne Aufgaben") << "Ohne Aufgaben" << false << true << 1 << 0;
    QTest::newRow("Übertragen") << "Übertragen" << false << true << 0 << 1;
}

void TstErpLink::removeReceipt()
{
    QFETCH(QString, answer);
    QFETCH(bool, billed);
    QFETCH(bool, removed);
    QFETCH(int, tasksLeft);
    QFETCH(int, projectStamps);
    linkTo(m_project, m_order, 18, 0);
    const int task = addTask(m_project, m_order);
    // The stamp hangs on the task, so the answer decides whether it is deleted, kept or moved to
    // the project.
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, ERSTELLT) "
         "VALUES (:ID, :T, 1, 5, 'A', NOW(), NOW(), :B, 0, NOW())",
         {{"ID", m_project}, {"T", task}, {"B", billed ? 1 : 0}});
    openProject(m_project);
    // The answer is set before the click, since the question comes up during it.
    if (answer.isEmpty())
        m_script.answer(TGUXButtonId::Cancel);
    else
        m_script.answerCaption(answer);
    QVERIFY(win::click(m_window.get(), "btnRemoveReceipt"));
    QCOMPARE(m_script.count(), 1);
    if (billed) {
        QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectErpLink::BilledRemoveText));
    } else {
        // The unbilled case asks with four buttons in this order.
        QCOMPARE(m_script.last().customButtons,
                 QStringList({"Mit Aufgaben", "Ohne Aufgaben", "Übertragen", "Abbrechen"}));
        QVERIFY(m_script.last().content.startsWith(QStringLiteral("Soll der Beleg wirklich entfernt werden? \r\n")));
    }
    // Only the three answers that remove something clear the document link.
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), removed ? -1 : m_order);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID AND DEL_FLAG=0", {{"ID", m_project}}).toInt(),
             tasksLeft);
    // Counts only undeleted stamps that belong to the project but to no task.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:ID AND DEL_FLAG=0 AND ZA_ID=-1",
                    {{"ID", m_project}}).toInt(),
             projectStamps);
    QVERIFY(!m_dm->IsUsedLock(12010, m_project));
}

void TstErpLink::lockHeldElsewhereRemovesNothing()
{
    linkTo(m_project, m_order, 18, 0);
    addTask(m_project, m_order);
    openProject(m_project);
    // A second database connection takes the project's named lock; such locks belong to a
    // connection, so the window's own connection cannot get it.
    QSqlDatabase other = m_db.connect(QStringLiteral("erplink_other"));
    const QString lockName = m_dm->LockName(12010, m_project);
    // A timeout of 0 tries once without waiting; 1 means the lock was taken.
    QCOMPARE(SqlQuery::scalar(other, "SELECT GET_LOCK(:N, 0)", {{"N", lockName}}).toInt(), 1);
    // The user would confirm removal with its tasks, but the lock stops it before anything is
    // deleted.
    m_script.answerCaption(QStringLiteral("Mit Aufgaben"));
    QVERIFY(win::click(m_window.get(), "btnRemoveReceipt"));
    QVERIFY(m_script.contents().join(QLatin1Char('\n')).contains(QStringLiteral("Ein anderer Nutzer bearbeitet")));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID AND DEL_FLAG=0", {{"ID", m_project}}).toInt(), 1);
    // Nor is anything imported while the lock is held elsewhere.
    exec("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=-1, QUELLE=-1 WHERE ZP_ID=:ID", {{"ID", m_project}});
    // The link is cleared in the database and the window rebuilt, so linking starts from an
    // unlinked project while the other connection still holds the lock.
    refresh();
    openWindow();
    openProject(m_project);
    scriptSelection(m_order, 18, 501);
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    // The selection is never asked while the lock is held elsewhere.
    QCOMPARE(m_requests.size(), 0);
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), -1);
    // Freed so that later tests can lock the project again.
    SqlQuery::scalar(other, "SELECT RELEASE_LOCK(:N)", {{"N", lockName}});
}

// ---- customer ------------------------------------------------------------------------------------------

void TstErpLink::typedCustomerNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("pickAnswer");
    QTest::addColumn<int>("picks");
    QTest::addColumn<int>("addrId");
    // Worked rows: "70001" fits one address, so no picker opens; "79999" fits none, the picker
    // opens and is cancelled, and the edit is emptied; "70003" fits two addresses and the picker
    // takes 504.
    QTest::newRow("unique") << "70001" << 0 << 0 << 501;
    QTest::newRow("unknown, picker cancelled") << "79999" << 0 << 1 << -1;
    QTest::newRow("duplicate, picker chooses") << "70003" << 504 << 1 << 504;
}

void TstErpLink::typedCustomerNumber()
{
    QFETCH(QString, number);
    QFETCH(int, pickAnswer);
    QFETCH(int, picks);
    QFETCH(int, addrId);
    openProject(m_project);
    // Read by the picker timer when the typed number opens the picker.
    m_pickAnswer = pickAnswer;
    typeCustomer(number);
    QCOMPARE(m_picks, picks);
    saveIfEditing();
    QCOMPARE(column("ADDR_ID", m_project).toInt(), addrId);
    QLineEdit* customer = field<QLineEdit>("CustomerEdit");
    if (picks == 1 && addrId < 0)
        QVERIFY(customer->text().isEmpty());
    // The number shown now is the last one: leaving the edit again asks nothing.
    customer->setFocus(Qt::MouseFocusReason);
    // Tab leaves the edit again; an unchanged pick count shows the shown number was not looked up
    // a second time.
    QTest::keyClick(customer, Qt::Key_Tab);
    QCOMPARE(m_picks, picks);
}

// The town is copied into a column of 100 characters; characters count as the
// column counts them, an emoji as one.
void TstErpLink::longTownIsCutAndCreationKept_data()
{
    // The address taken in the picker for this row.
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("town");
    // Address 502's town of 111 'x' becomes its first 100.
    QTest::newRow("111 letters") << 502 << "70002" << QString(100, QLatin1Char('x'));
    QTest::newRow("cut after two emoji") << 505 << "70005"
                                         << QString(98, QLatin1Char('a')) + QString::fromUtf8("🚀🚀");
    QTest::newRow("emoji as the 100th character")
        << 507 << "70007" << QString(99, QLatin1Char('a')) + QString::fromUtf8("🚀");
    QTest::newRow("100 characters with emoji")
        << 506 << "70006" << QString(90, QLatin1Char('a')) + QString::fromUtf8("🚀").repeated(10);
}

void TstErpLink::longTownIsCutAndCreationKept()
{
    QFETCH(int, address);
    QFETCH(QString, number);
    QFETCH(QString, town);
    // Creation stamp and author are set to old values, so the save afterwards can be checked for
    // keeping them.
    exec("UPDATE ZEITEN_PROJEKT SET ERSTELLT='2025-01-01 08:00:00', ERSTELLT_VON='Alt' WHERE ZP_ID=:ID", {{"ID", m_project}});
    refresh();
    openProject(m_project);
    m_pickAnswer = address;
    // The customer button opens the picker, which the timer answers with the row's address.
    QVERIFY(win::choose(m_window.get(), "CustomerButton"));
    saveIfEditing();
    QCOMPARE(column("KUN_ORT", m_project).toString(), town);
    // Picking a customer and saving does not touch the creation author.
    QCOMPARE(column("ERSTELLT_VON", m_project).toString(), QStringLiteral("Alt"));
    QCOMPARE(column("KUN_NUM", m_project).toString(), number);
}

// Country, postcode and town read as one line of the customer data, as the
// customer information shows them.
void TstErpLink::customerBlockShowsThePlaceOnOneLine()
{
    openProject(m_project);
    typeCustomer(QStringLiteral("70001"));
    saveIfEditing();
    auto* customerData = field("KundatGB");
    QVERIFY(customerData);
    auto* place = customerData->findChild<QLabel*>(QStringLiteral("KUN_ORT"));
    QVERIFY(place);
    // One label carries country, postcode and town; the separate postcode and country labels are
    // gone.
    QCOMPARE(place->text(), QStringLiteral("D 12345 Kleinstadt"));
    QVERIFY(!customerData->findChild<QLabel*>(QStringLiteral("KUN_PLZ")));
    QVERIFY(!customerData->findChild<QLabel*>(QStringLiteral("KUN_LAND")));
    // Worked: "DE" is shown as "D", "AT" stays as it is, and with neither country nor postcode
    // only the town is left.
    QCOMPARE(TJEXCustomerInfo::PlaceLine(QStringLiteral("DE"), QStringLiteral("70173"), QStringLiteral("Stuttgart")),
             QStringLiteral("D 70173 Stuttgart"));
    QCOMPARE(TJEXCustomerInfo::PlaceLine(QStringLiteral("AT"), QStringLiteral("1010"), QStringLiteral("Wien")),
             QStringLiteral("AT 1010 Wien"));
    QCOMPARE(TJEXCustomerInfo::PlaceLine(QString(), QString(), QStringLiteral("Berlin")), QStringLiteral("Berlin"));
}

// The customer picked in one project stays there: after the status bar's link
// leads to another project with the focus still in "Kunde", the edit shows that
// project's customer, and leaving it and going to the list writes nothing there.
void TstErpLink::customerNumberStaysWithItsRow()
{
    // The second project gets a running stamp (type 'P', no end), so the status bar shows its
    // number 000008 as a link.
    exec("INSERT INTO ZEITEN_PROJEKT (MA_ID, STATUS, NAME, PROJEKTNUMMER) VALUES (1, 0, 'Zweites', '000008')");
    const int second = scalar("SELECT MAX(ZP_ID) FROM ZEITEN_PROJEKT").toInt();
    exec("INSERT INTO ZEITEN_MITARBEITER (ZP_ID, MA_ID) VALUES (:ID, 1)", {{"ID", second}});
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, MA_ID, TYP, BEGINN, ERSTELLT) VALUES (:ID, 1, 'P', NOW(), NOW())",
         {{"ID", second}});
    // Reopened so the window reads the new project and its running stamp.
    openWindow();
    openProject(m_project);
    QLineEdit* customer = m_window->findChild<QLineEdit*>(QStringLiteral("CustomerEdit"));
    m_window->activateWindow();
    customer->setFocus();
    // Focus is only given once the window is active, so this waits for it.
    QTRY_VERIFY(customer->hasFocus());

    m_pickAnswer = 501;
    // F3 in the customer edit opens the picker; the timer takes address 501.
    QTest::keyClick(customer, Qt::Key_F3);
    // The picker closed: the main window is the active one again (as a window manager makes it).
    QApplication::setActiveWindow(m_window.get());
    QCOMPARE(customer->text(), QStringLiteral("70001"));
    QTest::mouseClick(m_window->findChild<TGUXToolbutton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QCOMPARE(column("KUN_NUM", m_project).toString(), QStringLiteral("70001"));
    // Saving does not move the focus out of the edit, so the project change below happens with the
    // focus still there.
    QVERIFY(customer->hasFocus());

    // The link of the running stamp, clicked where its text is.
    auto* panel = win::child<QLabel>(m_window.get(), "StatusPanel3");
    QVERIFY(panel);
    QVERIFY(panel->text().contains(QLatin1String("000008")));
    // The link's place in the label is not known, so clicks run from the right edge leftwards in
    // 3-pixel steps until the project changes; with a width of 200 they fall at x = 198, 195, 192
    // and so on.
    for (int x = panel->width() - 2; x > 0 && m_window->CurrentProjectId() != second; x -= 3)
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(x, panel->height() / 2));
    QCOMPARE(m_window->CurrentProjectId(), second);
    QVERIFY(customer->hasFocus());
    QCOMPARE(customer->text(), QString());

    // Tab out and go to the list: the focus leaving the empty edit must neither open the picker
    // nor store the first project's customer here.
    QTest::keyClick(customer, Qt::Key_Tab);
    QTest::mouseClick(m_window->findChild<TGUXToolbutton*>(QStringLiteral("btnToList")), Qt::LeftButton);
    // Still only the one pick made for the first project.
    QCOMPARE(m_picks, 1);
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QCOMPARE(column("ADDR_ID", second).toInt(), -1);
    QVERIFY(column("KUN_NUM", second).isNull());
    QCOMPARE(column("KUN_NUM", m_project).toString(), QStringLiteral("70001"));
}

// After "Speichern" the list shows the stored customer without a refresh (F5).
void TstErpLink::savedCustomerShowsInTheListAtOnce()
{
    // Same flow as above: F3 picks 501, then "Speichern".
    openProject(m_project);
    QLineEdit* customer = m_window->findChild<QLineEdit*>(QStringLiteral("CustomerEdit"));
    m_window->activateWindow();
    customer->setFocus();
    m_pickAnswer = 501;
    QTest::keyClick(customer, Qt::Key_F3);
    QTest::mouseClick(m_window->findChild<TGUXToolbutton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    QCOMPARE(column("KUN_NAME1", m_project).toString(), QStringLiteral("Krause"));
    QTest::mouseClick(m_window->findChild<TGUXToolbutton*>(QStringLiteral("btnToList")), Qt::LeftButton);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectList"));
    auto* grid = win::child<TDBJEXGrid>(m_window.get(), "grdProjects");
    // The list's customer column shows NAME1 and NAME2 of address 501, "Krause" and "Bau", without
    // a refresh.
    QCOMPARE(grid->GetValue(QStringLiteral("KUN_NAME"), grid->Row(), QString()), QStringLiteral("Krause Bau"));
    QCOMPARE(grid->GetValue(QStringLiteral("NAME"), grid->Row(), QString()), QStringLiteral("Bestand"));
}

void TstErpLink::removeCustomer()
{
    linkTo(m_project, m_order, 18, 0);
    openProject(m_project);
    // While a document is linked, removing the customer is refused with its own message.
    QVERIFY(win::click(m_window.get(), "btnDeleteAddress"));
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectErpLink::AddressLinkedText));
    QCOMPARE(column("ADDR_ID", m_project).toInt(), 501);
    // Unlinked in the database and re-read, so the second attempt reaches the confirmation.
    exec("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=-1, QUELLE=-1 WHERE ZP_ID=:ID", {{"ID", m_project}});
    refresh();
    openProject(m_project);
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(win::click(m_window.get(), "btnDeleteAddress"));
    // Two messages: the earlier refusal and the confirmation answered with Yes.
    QVERIFY2(m_script.count() == 2, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QCOMPARE(column("ADDR_ID", m_project).toInt(), -1);
    QVERIFY(column("KUN_NUM", m_project).isNull());
}

void TstErpLink::withoutEditRightNothingChanges()
{
    // Right value 1 leaves only bit 0, opening.
    exec("UPDATE BENUTZERRECHTE SET RECHTE=1 WHERE MODUL_ID=12010");
    linkTo(m_project, m_order, 18);
    addStamp(m_project, false);
    // Rebuilt so the window reads the lowered rights.
    openWindow();
    openProject(m_project);
    // "Abrechnen" is greyed and says why; billing itself refuses as well.
    auto* finish = win::onPage<TGUXToolbutton>(m_window.get(), "pArchive", "btnFinish");
    // The button is off, and its tooltip gives the reason.
    QVERIFY(finish && !finish->isEnabled());
    QVERIFY2(finish->toolTip().contains(QStringLiteral("keine Berechtigung")), qPrintable(finish->toolTip()));
    bool billingShown = false;
    m_dialogs->billing = [&](int) { return billingShown = true; };
    // Called directly, past the disabled button, to show that billing itself refuses as well.
    link().Finish();
    QVERIFY(!billingShown);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectErpLink::NoEditRightText));
    // The refusal leaves the status at 2.
    QCOMPARE(column("STATUS", m_project).toInt(), 2);
    // Without a document, on the project page: the customer's remove button stays off.
    exec("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=-1, STATUS=0 WHERE ZP_ID=:ID", {{"ID", m_project}});
    // Re-read so that the project opens on the project page.
    refresh();
    openProject(m_project);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    QWidget* removeAddress = field("btnDeleteAddress");
    QVERIFY(removeAddress->isVisible());
    QVERIFY(!removeAddress->isEnabled());
    // A click on the disabled button does nothing: no second message and the customer stays.
    QTest::mouseClick(removeAddress, Qt::LeftButton);
    QCOMPARE(m_script.count(), 1);
    QCOMPARE(column("ADDR_ID", m_project).toInt(), 501);
}

// Without the edit right the document's "Aktualisieren" and "Entfernen" are
// off, and the operations refuse as well: "Mit Aufgaben" would delete the
// project's tasks and their stamps.
void TstErpLink::documentCommandsNeedTheEditRight()
{
    // Only the opening right; the window is reopened below so it reads this.
    exec("UPDATE BENUTZERRECHTE SET RECHTE=1 WHERE MODUL_ID=12010");
    linkTo(m_project, m_order, 18, 0);
    const int task = addTask(m_project, m_order);
    exec("INSERT INTO ZEITEN_STEMPEL (ZP_ID, ZA_ID, MA_ID, POS_ID, TYP, BEGINN, ENDE, ABGERECHNET, DEL_FLAG, ERSTELLT) "
         "VALUES (:ID, :T, 1, 5, 'A', NOW(), NOW(), 0, 0, NOW())",
         {{"ID", m_project}, {"T", task}});
    openWindow();
    openProject(m_project);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    // Both document buttons are visible but disabled.
    for (const char* name : {"btnRefreshReceipt", "btnRemoveReceipt"}) {
        QWidget* button = field(name);
        QVERIFY2(button && button->isVisible(), name);
        QVERIFY2(!button->isEnabled(), name);
    }
    int selections = 0;
    m_dialogs->selection = [&](const TJEXProcessRequest&) {
        ++selections;
        return TJEXProcessChoice();
    };
    m_script.answerCaption(QStringLiteral("Mit Aufgaben"));
    // Called directly, past the disabled buttons; each call must refuse with the no-edit-right
    // text.
    link().RemoveReceipt();
    link().RefreshReceipt();
    // Two refusals; the selection never asked and the document, task and stamp all remain.
    QCOMPARE(m_script.contents(), QStringList(2, QString::fromUtf8(TJEXProjectErpLink::NoEditRightText)));
    QCOMPARE(selections, 0);
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ZEITEN_STEMPEL WHERE ZP_ID=:ID", {{"ID", m_project}}).toInt(), 1);
    // The scripted answer "Mit Aufgaben" was never used up.
    m_script.clear();
}

void TstErpLink::removeAddressNeedsAStoredProjectAndTheDeleteRight_data()
{
    QTest::addColumn<int>("rights");       // bits of module 12010: 0 open, 1 edit, 2 insert, 3 delete
    QTest::addColumn<bool>("newProject");  // the address typed into a project not yet saved
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all rights, stored") << 65535 << false << true;
    // Open, edit and insert without delete: removal stays off.
    QTest::newRow("edit right, no delete right") << 0b0111 << false << false;
    // Open and delete without edit: removal is on, so it depends on the delete right, not the edit
    // right.
    QTest::newRow("delete right, no edit right") << 0b1001 << false << true;
    // A project not yet stored has no customer to remove from the database, so the button stays
    // off even with every right.
    QTest::newRow("all rights, not yet saved") << 65535 << true << false;
}

void TstErpLink::removeAddressNeedsAStoredProjectAndTheDeleteRight()
{
    QFETCH(int, rights);
    QFETCH(bool, newProject);
    QFETCH(bool, enabled);
    exec("UPDATE BENUTZERRECHTE SET RECHTE=:R WHERE MODUL_ID=12010", {{"R", rights}});
    // The stored project gets a customer, so the remove button has something to act on.
    exec("UPDATE ZEITEN_PROJEKT SET ADDR_ID=501, KUN_NUM='70001' WHERE ZP_ID=:ID", {{"ID", m_project}});
    openWindow();
    if (newProject) {
        QVERIFY(win::click(m_window.get(), "btnAddProject"));
        typeCustomer(QStringLiteral("70001"));
        // The typed customer is in the row being edited, though that row is not stored yet.
        QCOMPARE(projectRow().value(QStringLiteral("ADDR_ID")).toInt(), 501);
    } else {
        openProject(m_project);
    }
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));
    QWidget* remove = field("btnDeleteAddress");
    QVERIFY(remove && remove->isVisible());
    QCOMPARE(remove->isEnabled(), enabled);
    // Only the button's state is checked; no message is raised.
    QCOMPARE(m_script.count(), 0);
}

// ---- billing entry ---------------------------------------------------------------------------------------

void TstErpLink::billingEntry_data()
{
    // When true, the scripted billing marks no stamp as billed.
    QTest::addColumn<bool>("leaveOpen");    // the billing dialog leaves a stamp unbilled
    QTest::addColumn<bool>("billedAll");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("listPage");
    QTest::newRow("time left, set active") << true << false << int(TGUXButtonId::Yes) << 1 << 0 << false;
    QTest::newRow("time left, stays") << true << false << int(TGUXButtonId::No) << 1 << 2 << false;
    // When the dialog reports everything billed, the project closes without a question.
    QTest::newRow("alles Abrechnen closes") << false << true << 0 << 0 << 3 << true;
    QTest::newRow("nothing open, close") << false << false << int(TGUXButtonId::Yes) << 1 << 3 << true;
    QTest::newRow("nothing open, keep") << false << false << int(TGUXButtonId::No) << 1 << 2 << true;
}

void TstErpLink::billingEntry()
{
    QFETCH(bool, leaveOpen);
    QFETCH(bool, billedAll);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(int, status);
    QFETCH(bool, listPage);
    // The time is fixed, so IST_ENDE can be compared exactly with TJEXClock::now().
    TJEXClock::setNow(QDateTime(QDate(2026, 6, 1), QTime(17, 0)));
    linkTo(m_project, m_order, 18);
    const int task = addTask(m_project, m_order);
    addStamp(m_project, false);
    refresh();  // the list shows the stamp written meanwhile
    openProject(m_project);
    int billedProject = 0;
    // Works like the billing dialog for the project asked for: it marks the stamps billed and
    // reports billedAll.
    m_dialogs->billing = [&](int projectId) {
        billedProject = projectId;
        // "AND 0=1" makes the condition false, so in the leave-open rows no stamp is marked.
        exec(QStringLiteral("UPDATE ZEITEN_STEMPEL SET ABGERECHNET=1 WHERE ZP_ID=:ID %1")
                 .arg(leaveOpen ? "AND 0=1" : ""),
             {{"ID", projectId}});
        return billedAll;
    };
    // Rows without a question leave 0 here, and no answer is scripted.
    if (answer)
        m_script.answer(answer);
    // Worked rows: a stamp left open with Yes makes the project active again (status 0) and No
    // keeps it at 2. Nothing open with Yes closes it (3) and shows the list page, while No keeps
    // it at 2.
    QVERIFY(win::click(m_window.get(), "btnFinish"));
    QCOMPARE(billedProject, m_project);
    QCOMPARE(m_script.count(), questions);
    QCOMPARE(column("STATUS", m_project).toInt(), status);
    // A closed project has progress 100, an actual end at the fixed time, its task at status 60
    // and the list page shown.
    const bool closed = status == 3;
    QCOMPARE(column("FORTSCHRITT", m_project).toInt() == 100, closed);
    QCOMPARE(column("IST_ENDE", m_project).toDateTime(), closed ? TJEXClock::now() : QDateTime());
    QCOMPARE(scalar("SELECT STATUS FROM ZEITEN_AUFGABEN WHERE ZA_ID=:ID", {{"ID", task}}).toInt(), closed ? 60 : 0);
    QCOMPARE(win::currentPage(m_window.get()) == QStringLiteral("pProjectList"), listPage);
    QVERIFY(!m_dm->IsUsedLock(12010, m_project));
}

// As the user does it: the status box of an active project with its order set
// to "Abrechnen" opens the archive page, whose "Abrechnen" button opens the
// billing dialog for the project.
void TstErpLink::billingReachedByMouseFromTheStatus()
{
    // The status is not set here, so it stays 0 from init; the test sets it through the combo box.
    exec("UPDATE ZEITEN_PROJEKT SET VORGANG_ID=:D, QUELLE=18, ADDR_ID=501, KUN_NUM='70001' WHERE ZP_ID=:ID",
         {{"D", m_order}, {"ID", m_project}});
    addStamp(m_project, false);
    refresh();
    openProject(m_project);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pProjectDetails"));

    auto* status = m_window->findChild<QComboBox*>(QStringLiteral("cbStatus"));
    QVERIFY(status && status->isVisible() && status->isEnabled());
    // The popup is opened and its third row is clicked, as with the mouse.
    status->showPopup();
    QAbstractItemView* items = status->view();
    QTRY_VERIFY(items->isVisible());
    // Index 2 is the "Abrechnen" entry.
    const QRect toBill = items->visualRect(items->model()->index(2, 0));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, toBill.center());
    // The status change is written through events, so the check polls for it.
    QTRY_COMPARE(column("STATUS", m_project).toInt(), 2);
    QCOMPARE(win::currentPage(m_window.get()), QStringLiteral("pArchive"));

    auto* finish = m_window->findChild<TGUXToolbutton*>(QStringLiteral("btnFinish"));
    QVERIFY(finish);
    QTRY_VERIFY(finish->isVisible() && finish->isEnabled());
    int billedProject = 0;
    // Runs inside the billing dialog's modal loop: it records the dialog's project and rejects it,
    // so nothing gets billed.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* billing = qobject_cast<TfrmFinish*>(QApplication::activeModalWidget())) {
            billedProject = billing->ProjectId();
            billing->reject();
        }
    });
    watch.start(20);
    m_script.answer(TGUXButtonId::No);  // the stamp stays open: the project keeps its status
    QTest::mouseClick(finish, Qt::LeftButton);
    watch.stop();
    QCOMPARE(billedProject, m_project);
    QCOMPARE(m_script.count(), 1);
    // The stamp is still unbilled, so the question about open times comes up and is answered No.
    QCOMPARE(m_script.last().content, QString::fromUtf8(TJEXProjectErpLink::OpenTimesText));
    QCOMPARE(column("STATUS", m_project).toInt(), 2);
}

// Nothing scripted: the window's own document selection and address picker are
// answered by clicks, and the link honours the stored settings "Termin aus
// Vorgang als geplanter Beginn" and the description article (not "Fälligkeit
// setzen" or the billing article).
void TstErpLink::linkThroughTheRealSelectionAndPicker()
{
    // The link must honour the first two values; the other two are given values it must not use in
    // their place.
    storeSettings(true, QStringLiteral("BESCHR"), false, QStringLiteral("STD"));
    // The description is emptied, so the text of the description-article position can fill it.
    exec("UPDATE ZEITEN_PROJEKT SET BESCHREIBUNG=NULL WHERE ZP_ID=:ID", {{"ID", m_project}});
    // Position 801 carries the description article and 802 the billing article "STD"; the user
    // below ticks only 802.
    exec("INSERT INTO JOURNALPOS (REC_ID, QUELLE, JOURNAL_ID, POSITION, ARTIKELTYP, ARTNUM, BEZEICHNUNG, MENGE) VALUES "
         "(801, 18, :D, 1, 'F', 'BESCHR', 'Umbau des Lagers', 0), (802, 18, :D, 2, 'L', 'STD', 'Montage', 2)",
         {{"D", m_order}});
    // Unscripted: the real selection and picker open and are answered by the timer below.
    openWindow(false);

    bool addressFound = false;
    int positionsListed = 0;
    QTimer user;
    // One timer plays the user in both dialogs, acting on whichever is the active modal widget.
    connect(&user, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* address = qobject_cast<TfrmAddress*>(modal)) {
            // The result is kept for a check after the dialog has closed.
            addressFound = win::clickRowOf(address, "grdAddress", "REC_ID", 501);
            QTest::keyClick(address->edFilter, Qt::Key_F12);
        } else if (auto* selection = qobject_cast<TfrmSelectProcess*>(modal)) {
            TJEXDataSet& positions = selection->Controller().qryOrderPos;
            positionsListed = positions.rowCount();
            // If position 802 is missing, the selection is rejected, so the checks below fail and
            // the test does not wait on an open dialog.
            if (!positions.locate("REC_ID", 802)) {
                selection->reject();
                return;
            }
            // The grid's row numbers are the data set's row plus one.
            selection->grdOrderPos->OnClickCell(positions.currentRow() + 1,
                                                selection->grdOrderPos->ColumnOfField(QStringLiteral("PROJEKT_ARTIKEL")));
            selection->btnOk->click();
        }
    });
    user.start(20);

    openProject(m_project);
    // A customer number nobody has opens the picker; the user takes Krause.
    typeCustomer(QStringLiteral("79999"));
    // The unknown number opened the real picker, and 501 was found in it.
    QVERIFY(addressFound);
    saveIfEditing();
    QCOMPARE(column("ADDR_ID", m_project).toInt(), 501);
    QCOMPARE(column("KUN_NAME1", m_project).toString(), QStringLiteral("Krause"));

    // The customer's order, its second position ticked and taken over.
    QVERIFY(win::choose(m_window.get(), "ReceiptButton"));
    // Stopped before the checks, so it cannot act on any later dialog.
    user.stop();
    // Both positions of the order were listed in the selection.
    QCOMPARE(positionsListed, 2);
    QVERIFY2(m_script.count() == 0, qPrintable(m_script.contents().join(QLatin1Char('|'))));
    QCOMPARE(column("VORGANG_ID", m_project).toInt(), m_order);
    QCOMPARE(column("QUELLE", m_project).toInt(), 18);
    // PLAN_START is the order's due date, 2026-05-04, because "Termin aus Vorgang als geplanter
    // Beginn" is on.
    QCOMPARE(column("PLAN_START", m_project).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    // The description is the text of position 801, whose article matches the description article,
    // followed by a line break.
    QCOMPARE(column("BESCHREIBUNG", m_project).toString(), QStringLiteral("Umbau des Lagers\r\n"));
    // Only the ticked position 802 became a task.
    QCOMPARE(scalar("SELECT GROUP_CONCAT(POS_ID) FROM ZEITEN_AUFGABEN WHERE ZP_ID=:ID", {{"ID", m_project}}).toString(),
             QStringLiteral("802"));
}

QTEST_MAIN(TstErpLink)
#include "tst_erplink.moc"
