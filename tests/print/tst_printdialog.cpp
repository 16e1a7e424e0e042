// The print dialog and the layout designer, headless: controls follow the
// controller, the designer's changes reach the stored layout and the PDF,
// and the designer's close question keeps or drops changes.
#include "TestDatabase.h"

#include "platform/SqlQuery.h"
#include "print/PrintSpooler.h"
#include "print/ReportKinds.h"
#include "print/TfrmPrint.h"
#include "print/TfrmReportDesigner.h"
#include "print/engine/ReportLayoutCodec.h"
#include "print/ReportDefaultLayouts.h"
#include "print/TfrmReportDesignerController.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "ui/TGUXScriptedPresenter.h"

#include "GUX/TGUXNavBar.h"
#include "GUX/TGUXPageControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kProject = 9401;

class NoPrinterSpooler : public PrintSpooler {
public:
    bool print(const Job&, QString*) override { return true; }
    QStringList trays(const QString&) override { return {"Default"}; }
};

QString pdfText(const QString& file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList columnHeaders(const ReportSection& section)
{
    QStringList headers;
    for (const ReportColumn& c : section.columns) headers << c.header;
    return headers;
}

}  // namespace

class TestPrintDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void dialogShowsTheControllersState();
    void sharedControlsMoveWithThePage();
    void sharedButtonsKeepTheirPlace();
    void oneWarningEscClosesAndTheSideBarFollows();
    void writtenPdfIsNamed();
    void previewOpensMaximisedAtFullSize();
    void designerChangesReachTheSavedLayoutAndThePdf();
    void designerFormEditsColumns();
    void designerRefusesAWidthThatIsNoNumber_data();
    void designerRefusesAWidthThatIsNoNumber();
    void closeQuestion_data();
    void closeQuestion();
    void firstSaveWithoutLayoutAsksForAName();
    void designerRefusesALayoutItsPageCannotHold();
    void storedLayoutThatDoesNotFitPrintsTheBuiltInOne();

private:
    std::unique_ptr<TfrmPrint> dialog();

    TestDatabase m_db;
    QSqlDatabase m_conn;
    std::unique_ptr<TJEXClients> m_clients;
    TGUXDialog m_dialog;
    TGUXScriptedPresenter m_script;
    std::unique_ptr<TGUXPresenterGuard> m_guard;
    NoPrinterSpooler m_spooler;
    QTemporaryDir m_dir;
};

void TestPrintDialog::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("printdialog"));
    m_conn = m_db.connect(QStringLiteral("printdialog"));
    m_clients = std::make_unique<TJEXClients>();
    m_clients->SetConnection(QStringLiteral("printdialog"));
    m_clients->Settings.ActiveUser = QStringLiteral("demo");
    m_clients->Settings.ActiveUserName = QStringLiteral("Dora Demo");
    m_guard = std::make_unique<TGUXPresenterGuard>(&m_script);
    PrintSpooler::setInstance(&m_spooler);
    SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_PROJEKT (ZP_ID, MA_ID, NAME, PROJEKTNUMMER) VALUES (9401, 1, 'Umzug', '000123')");
    SqlQuery::execute(m_conn, "INSERT INTO ZEITEN_AUFGABEN (ZA_ID, ZP_ID, STATUS, BETREFF) VALUES "
                              "(9501, 9401, 20, 'Kabel verlegen'), (9502, 9401, 60, 'Server umziehen')");
}

void TestPrintDialog::cleanup()
{
    SqlQuery::execute(m_conn, "DELETE FROM REGISTRY WHERE MAINKEY LIKE 'MAIN%' OR MAINKEY LIKE 'USERSETTINGS%'");
    m_script.clear();
}

std::unique_ptr<TfrmPrint> TestPrintDialog::dialog()
{
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR) VALUES ('MAIN\\\\PFADE', 'EXPORT_DIR', :D)",
                      {{"D", m_dir.path()}});
    auto form = std::make_unique<TfrmPrint>(*m_clients, m_dialog);
    form->controller().setRightCheck([](int) { return true; });
    form->controller().setPrinterNames({"Laser"});
    if (!form->prepare(ReportRequest::forProject(tpTodoList, kProject))) return nullptr;
    return form;
}

void TestPrintDialog::dialogShowsTheControllersState()
{
    auto form = dialog();
    QVERIFY(form);
    QCOMPARE(form->windowTitle().contains("Projekt Drucken"), true);
    QCOMPARE(form->cbForm->count(), 0);  // no stored layout: the built-in one prints
    QCOMPARE(form->cbPrinter->itemText(0), "Default");
    QCOMPARE(form->cbPrinter->currentText(), "Default");
    QCOMPARE(form->cbPrinterTrays->currentText(), "Default");
    QCOMPARE(form->edCopyCount->value(), 1);
    QVERIFY(form->btnEdit->isEnabled());
    QCOMPARE(QDir::fromNativeSeparators(form->PDFPath->text()), m_dir.path());

    form->show();
    form->edCopyCount->setValue(0);
    QVERIFY(!form->btnPrint->isEnabled());
    form->edCopyCount->setValue(2);
    QVERIFY(form->btnPrint->isEnabled());
    QCOMPARE(form->controller().copies(), 2);
    // Opening the set-up or a message does not reset the choices: activation runs once per showing.
    form->hide();
    form->show();
    QCOMPARE(form->edCopyCount->value(), 2);
    form->cbUserSettings->click();
    form->reject();
    QCOMPARE(m_clients->GetUserValue("ZEITEN_PROJEKT", "BENUTZER_EINSTELLUNG", false), true);
    QVERIFY(m_clients->GetUserValueLong("ZEITEN_PROJEKT", "E_AUFGABENLISTE", QString()).contains("COPYS=2\r\n"));
}

void TestPrintDialog::sharedControlsMoveWithThePage()
{
    auto form = dialog();
    form->showPage(2);
    QCOMPARE(form->Pagecontrol->currentWidget(), form->pPDF);
    for (QWidget* shared : std::initializer_list<QWidget*>{form->cbForm, form->btnEdit, form->btnPreview, form->btnClose})
        QVERIFY(form->pPDF->isAncestorOf(shared));
    form->showPage(1);
    QVERIFY(form->pPrinter->isAncestorOf(form->cbForm));
    QVERIFY(form->pPrinter->isAncestorOf(form->btnClose));
}

// "Bearbeiten" (and the other shared buttons) sit at one place on both
// pages, however often the user changes between them in the side bar.
void TestPrintDialog::sharedButtonsKeepTheirPlace()
{
    auto form = dialog();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* outputs = form->NavBar->findChild<QListWidget*>();
    QVERIFY(outputs);
    const auto choose = [&](int row) {
        QListWidgetItem* item = outputs->item(row);
        QTest::mouseClick(outputs->viewport(), Qt::LeftButton, {}, outputs->visualItemRect(item).center());
        QApplication::processEvents();
    };
    const auto places = [&] {
        QList<QPoint> result;
        for (const char* name : {"btnEdit", "btnPreview", "btnClose"})
            result << form->findChild<QPushButton*>(name)->mapTo(form.get(), QPoint(0, 0));
        return result;
    };
    const QList<QPoint> printer = places();
    for (int round = 0; round < 3; ++round) {
        choose(1);
        QCOMPARE(form->Pagecontrol->currentWidget(), form->pPDF);
        QCOMPARE(places(), printer);
        choose(0);
        QCOMPARE(form->Pagecontrol->currentWidget(), form->pPrinter);
        QCOMPARE(places(), printer);
    }
    form->reject();
}

// A stored form of the old kind warns once per opening; Esc closes the
// dialog; the next opening starts on the printer with "Drucker" chosen in
// the side bar, whatever page was shown before.
void TestPrintDialog::oneWarningEscClosesAndTheSideBarFollows()
{
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BLOB, VAL_TYP) VALUES "
                              "('MAIN\\\\REPORT\\\\ZEITEN_PROJEKT\\\\AUFGABENLISTE', 'Altes Formular', "
                              "'object ppReport: TppReport\\r\\nend', 5)");
    auto form = dialog();
    QVERIFY(form);
    QCOMPARE(form->cbForm->currentText(), QStringLiteral("Altes Formular"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(m_script.count(), 1);
    QVERIFY(m_script.last().content.startsWith(QStringLiteral("Das Formular \"Altes Formular\" kann nicht geladen werden")));
    QCOMPARE(form->NavBar->SelectedTag(), 1);
    form->showPage(2);
    QCOMPARE(form->NavBar->SelectedTag(), 2);
    QTest::keyClick(form->cbForm, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));

    QVERIFY(form->prepare(ReportRequest::forProject(tpTodoList, kProject)));
    form->show();
    QCOMPARE(m_script.count(), 2);  // one warning for the second opening
    QCOMPARE(form->Pagecontrol->currentWidget(), form->pPrinter);
    QCOMPARE(form->NavBar->SelectedTag(), 1);
    form->reject();
}

// After "Speichern" on the PDF page the user is told the file's path.
void TestPrintDialog::writtenPdfIsNamed()
{
    auto form = dialog();
    QVERIFY(form);
    form->show();
    form->showPage(2);
    form->cbOpenPDF->setChecked(false);
    form->btnPDF->click();
    QCOMPARE(m_script.count(), 1);
    const QString content = m_script.last().content;
    QVERIFY2(content.startsWith(QStringLiteral("Das PDF wurde gespeichert:")), qPrintable(content));
    const QString file = content.section(QStringLiteral("\r\n"), 1);
    QVERIFY2(QFileInfo::exists(QDir::fromNativeSeparators(file)), qPrintable(file));
    QVERIFY(QDir::fromNativeSeparators(file).startsWith(m_dir.path()));
    QFile::remove(QDir::fromNativeSeparators(file));
    form->reject();
}

void TestPrintDialog::previewOpensMaximisedAtFullSize()
{
    auto form = dialog();
    auto preview = form->createPreview();
    QVERIFY(preview->windowState() & Qt::WindowMaximized);
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    QVERIFY(widget);
    QCOMPARE(widget->zoomFactor(), 1.0);
}

// Drop a column, put another first, widen one, save under "Test": the row is
// a report template and the next PDF shows the change.
void TestPrintDialog::designerChangesReachTheSavedLayoutAndThePdf()
{
    auto form = dialog();
    TfrmReportDesignerController designer(form->controller());
    const QList<int> tasks{1};  // the default task list: project fields, then the task table
    QCOMPARE(designer.section(tasks).pipeline, "Aufgaben");
    QCOMPARE(columnHeaders(designer.section(tasks)), (QStringList{"Aufgabe", "Status", "Fällig", "Prio", "%"}));
    designer.removeColumn(tasks, 3);  // Prio
    designer.moveColumn(tasks, 1, 0);  // Status first
    ReportColumn status = designer.section(tasks).columns[0];
    status.width = 60;
    designer.setColumn(tasks, 0, status);
    QVERIFY(designer.isModified());
    QVERIFY(designer.saveAs("Test"));
    QVERIFY(!designer.isModified());

    QCOMPARE(SqlQuery::scalar(m_conn, "SELECT VAL_TYP FROM REGISTRY WHERE MAINKEY=:K AND NAME='Test'",
                              {{"K", ReportKinds::layoutKey(tpTodoList)}})
                 .toInt(),
             8);
    QCOMPARE(form->controller().forms(), QStringList{"Test"});
    QCOMPARE(form->controller().form(), "Test");
    const QString file = form->controller().savePdf();
    QCOMPARE(file, m_dir.filePath("JEX_Aufgabenliste_000123.pdf"));
    const QString text = pdfText(file);
    QVERIFY2(text.contains(QRegularExpression("Status\\s+Aufgabe\\s+Fällig")), qPrintable(text));
    QVERIFY(!text.contains("Prio"));
    QVERIFY(text.contains(QRegularExpression("In Bearbeitung\\s+Kabel verlegen")));
    QFile::remove(file);

    // "Speichern unter" an existing name asks first; "Nein" keeps the stored one.
    designer.removeColumn(tasks, 0);
    m_script.answer(TGUXButtonId::No);
    QVERIFY(!designer.saveAs("Test"));
    QCOMPARE(m_script.last().content, "Das Formular \"Test\" existiert bereits.\r\nSoll es ersetzt werden ?");
    QVERIFY(!designer.saveAs(QString(101, 'n')));
}

void TestPrintDialog::designerFormEditsColumns()
{
    auto form = dialog();
    TfrmReportDesigner designer(form->controller(), form.get());
    QCOMPARE(designer.lbSections->count(), 3);  // project, tasks, the tasks' stamps
    designer.lbSections->setCurrentRow(1);
    QCOMPARE(designer.grdColumns->rowCount(), 5);
    designer.grdColumns->selectRow(4);
    designer.removeColumnClicked();
    QCOMPARE(designer.grdColumns->rowCount(), 4);
    designer.cbNewField->setCurrentText("BETREFF");
    designer.addColumnClicked();
    QCOMPARE(designer.grdColumns->rowCount(), 5);
    designer.lbSections->item(2)->setCheckState(Qt::Unchecked);
    QVERIFY(!designer.controller().section({1, 0}).visible);
    QVERIFY(!designer.imgPreview->pixmap().isNull());
    designer.setNameAsker([] { return QStringLiteral("Formular aus dem Dialog"); });
    designer.saveClicked();  // no name yet: asks for one
    QCOMPARE(form->controller().forms(), QStringList{"Formular aus dem Dialog"});
}

void TestPrintDialog::designerRefusesAWidthThatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("width");
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("negative") << "-5" << false << 0.0;
    QTest::newRow("beyond any page") << "5000" << false << 0.0;
    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
}

// A width typed into the column grid that is no number of millimetres in
// range is refused with a message naming the field; the text stays in its
// cell, the layout keeps its width and cannot be saved until it is corrected.
void TestPrintDialog::designerRefusesAWidthThatIsNoNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(double, width);
    auto form = dialog();
    TfrmReportDesigner designer(form->controller(), form.get());
    designer.setNameAsker([] { return QStringLiteral("Breiten"); });
    designer.lbSections->setCurrentRow(1);
    const double before = designer.controller().section({1}).columns[0].width;
    designer.grdColumns->item(0, 2)->setText(typed);
    QCOMPARE(designer.grdColumns->item(0, 2)->text(), typed);
    designer.saveClicked();
    if (taken) {
        QCOMPARE(m_script.count(), 0);
        QCOMPARE(designer.controller().section({1}).columns[0].width, width);
        QCOMPARE(form->controller().forms(), QStringList{"Breiten"});
        return;
    }
    const QString message = QStringLiteral("Breite (mm): „%1“ ist keine Zahl von 0 bis 1000.").arg(typed);
    QCOMPARE(m_script.count(), 2);  // at the entry and at the refused save
    QCOMPARE(m_script.requests().at(0).content, message);
    QCOMPARE(m_script.last().content, message);
    QCOMPARE(designer.controller().section({1}).columns[0].width, before);
    QVERIFY(form->controller().forms().isEmpty());
}

void TestPrintDialog::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Ja saves and closes") << int(TGUXButtonId::Yes) << true << true;
    QTest::newRow("Nein drops the change and closes") << int(TGUXButtonId::No) << true << false;
    QTest::newRow("anything else stays open") << int(TGUXButtonId::Cancel) << false << false;
}

void TestPrintDialog::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    auto form = dialog();
    TfrmReportDesignerController designer(form->controller());
    QVERIFY(designer.closeQuery({}));  // unchanged: closes without asking
    QCOMPARE(m_script.count(), 0);
    designer.setTitle("Geändert");
    m_script.answer(answer);
    QCOMPARE(designer.closeQuery([] { return QStringLiteral("Neu"); }), closes);
    QCOMPARE(m_script.requests().first().content, "Formular wurde verändert.\r\nMöchten Sie die Änderungen speichern ?");
    QCOMPARE(form->controller().forms().contains("Neu"), saved);
    QCOMPARE(form->controller().layout().title == "Geändert", saved);
}

void TestPrintDialog::firstSaveWithoutLayoutAsksForAName()
{
    auto form = dialog();
    TfrmReportDesignerController designer(form->controller());
    QCOMPARE(designer.name(), QString());
    QVERIFY(!designer.save());
    designer.setTitle("x");
    m_script.answer(TGUXButtonId::Yes);
    QVERIFY(!designer.closeQuery([] { return QString(); }));  // no name given: stays open
    QVERIFY(form->controller().forms().isEmpty());
}

// Margins that leave no room for the title, the header row and one line:
// the designer says which value is at fault and saves nothing; the preview
// shows the reason instead of paginating.
void TestPrintDialog::designerRefusesALayoutItsPageCannotHold()
{
    auto form = dialog();
    TfrmReportDesignerController designer(form->controller());
    designer.setPageSize(ReportPageSize::A5);
    designer.setOrientation(ReportOrientation::Landscape);
    designer.setMargins({10, 20, 10, 100});
    QVERIFY(!designer.previewFirstPage(300).isNull());
    QVERIFY(!designer.saveAs("Eng"));
    QCOMPARE(m_script.count(), 1);
    QVERIFY2(m_script.last().content.startsWith("Das Formular passt nicht auf die Seite: Zwischen dem oberen Rand "
                                                "(20,0 mm) und dem unteren Rand (100,0 mm)"),
             qPrintable(m_script.last().content));
    QVERIFY(form->controller().forms().isEmpty());
    designer.setMargins({10, 10, 10, 10});
    // A title beyond what the codec reads back is cut, so the saved layout stays readable.
    designer.setTitle(QString(ReportLayoutCodec::kMaxTitle + 50, 'T'));
    QVERIFY(designer.saveAs("Eng"));
    QCOMPARE(form->controller().forms(), QStringList{"Eng"});
    form->controller().selectForm("Eng");
    QCOMPARE(form->controller().layout().title, QString(ReportLayoutCodec::kMaxTitle, 'T'));
}

// A stored layout whose page cannot hold its start (written by an older
// version or by hand) is not paginated: the user hears why and the built-in
// layout prints; saving a good layout under its name replaces it.
void TestPrintDialog::storedLayoutThatDoesNotFitPrintsTheBuiltInOne()
{
    ReportLayout tight = ReportDefaultLayouts::forKind(tpTodoList);
    tight.page.margins.top = 100;
    tight.page.margins.bottom = 100;
    tight.page.size = ReportPageSize::A5;
    tight.page.orientation = ReportOrientation::Landscape;
    SqlQuery::execute(m_conn, "INSERT INTO REGISTRY (MAINKEY, NAME, VAL_BLOB, VAL_TYP) VALUES (:K, 'Eng', :B, 8)",
                      {{"K", ReportKinds::layoutKey(tpTodoList)},
                       {"B", QString::fromLatin1(ReportLayoutCodec::write(tight))}});
    auto form = dialog();
    QVERIFY(form);
    form->controller().selectForm("Eng");
    QVERIFY2(m_script.contents().join('\n').contains("Das Formular \"Eng\" kann nicht gedruckt werden."),
             qPrintable(m_script.contents().join('\n')));
    QCOMPARE(form->controller().layout(), ReportDefaultLayouts::forKind(tpTodoList));
    QVERIFY(!form->controller().render().pages.isEmpty());
    QVERIFY(form->controller().saveLayout("Eng", ReportDefaultLayouts::forKind(tpTodoList)));
}

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
