/*
 * Drives a TDBJEXGrid bound to a TJEXDataSet over a three-row table that initTestCase creates once
 * and every test then shares, so a test that writes to it puts the row back. init builds a fresh
 * data set and grid for each test, with seven designed columns behind the fixed column 0. It also
 * installs the OnCanSort handler that re-reads the query in the grid's order, and cleanup destroys
 * both again. The tests cover sorting and the guarding of ORDER BY text, status colours, picture,
 * progress and check box cells, editing vetoes, stored column layouts, copying, row and column
 * sizing, scrolling and the report of a refused post.
 */
#include "GUX/TDBJEXGrid.h"
#include "GUX/TDBJEXGridModel.h"
#include "GUX/TJEXColumnStates.h"
#include "GUX/TJEXGridBitmaps.h"
#include "GUX/TJEXSortFieldMap.h"
#include "TestDatabase.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXDataSet.h"
#include "ui/TGUXScriptedPresenter.h"

#include "GUX/TGUXImageList.h"
#include "ui/TJEXUiContext.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

// The data grid over a small table of the test's own database.
class TestDBJEXGrid : public QObject {
    Q_OBJECT

private:
    // Holds the database that initTestCase creates once; m_conn is the connection used by every
    // data set and direct SQL statement here.
    TestDatabase m_db;
    QSqlDatabase m_conn;
    // The grid is handed a raw pointer to this data set, which is why init and cleanup always
    // reset the grid before the data set.
    std::unique_ptr<TJEXDataSet> m_ds;
    std::unique_ptr<TDBJEXGrid> m_grid;

    // Model column numbers of the designed columns. They start at 1 because column 0 is the grid's
    // fixed column, which the layout strings below list first, with width 20.
    enum Col { cId = 1, cName, cStadium, cBetrag, cEk, cAktiv, cCalc };

    // GetValue counts rows from 1, so grid row 1 is model row 0; with the ID order set in init
    // this yields Cäsar, Anton, Berta.
    QStringList names() const
    {
        QStringList list;
        for (int row = 1; row <= m_grid->model()->rowCount(); ++row)
            list << m_grid->GetValue(QStringLiteral("NAME"), row, QString());
        return list;
    }

private slots:
    void initTestCase()
    {
        m_db = TestDatabase::create(QStringLiteral("dbjexgrid"));
        m_conn = m_db.connect(QStringLiteral("tst_dbjexgrid"));
        // The table is created once for all test functions. Row 2 (Anton) has status 127, priority
        // 0 and progress 150, which is beyond a full bar. Row 3 (Berta) has status 126 and NULL
        // note, priority and progress; the tests below rely on these values.
        SqlQuery::execute(m_conn, QStringLiteral("CREATE TABLE GRID_FIX (ID INT NOT NULL PRIMARY KEY, "
                                                 "NAME VARCHAR(40), STADIUM INT, BETRAG DOUBLE, EK_PREIS DOUBLE, "
                                                 "AKTIV TINYINT(1), NOTIZ TEXT, PRIO INT, FORTSCHRITT INT)"));
        SqlQuery::execute(m_conn, QStringLiteral("INSERT INTO GRID_FIX VALUES "
                                                 "(1, 'Cäsar', 0, 10.5, 3, 1, 'erste', 2, 40), "
                                                 "(2, 'Anton', 127, 20, 4, 0, 'zwei\\nZeilen', 0, 150), "
                                                 "(3, 'Berta', 126, 30.25, 5, 1, NULL, NULL, NULL)"));
    }

    void init()
    {
        // Resetting the grid first keeps it from pointing at the data set that the next line
        // replaces.
        m_grid.reset();
        m_ds = std::make_unique<TJEXDataSet>(m_conn);
        m_ds->setSql(QStringLiteral("SELECT ID, NAME, STADIUM, BETRAG, EK_PREIS, AKTIV, NOTIZ, PRIO, FORTSCHRITT FROM GRID_FIX"));
        m_ds->setUpdatingTable(QStringLiteral("GRID_FIX"));
        // Ordering by ID fixes the starting order Cäsar, Anton, Berta that several tests compare
        // against.
        m_ds->setOrderBy(QStringLiteral("ID"));
        m_grid = std::make_unique<TDBJEXGrid>();
        m_grid->AddColumn(QStringLiteral("ID"), QStringLiteral("Nr."), 40);
        m_grid->AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 120);
        m_grid->AddColumn(QStringLiteral("STADIUM"), QStringLiteral("Status"), 60);
        m_grid->AddColumn(QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 80);
        m_grid->AddColumn(QStringLiteral("EK_PREIS"), QStringLiteral("EK"), 70, 10);
        m_grid->AddColumn(QStringLiteral("AKTIV"), QStringLiteral("Aktiv"), 40);
        // An unbound column with no field, only the designed caption Calc_Stadium; sorting on it
        // is derived from that caption, as unboundColumnSortsByDesignedHeader shows.
        m_grid->AddColumn(QString(), QStringLiteral("Calc_Stadium"), 60, 0, QStringLiteral("CALC"));
        m_grid->setDataSet(m_ds.get());
        m_ds->open();
        // The form's part: re-read the query ordered as the grid says.
        m_grid->OnCanSort = [this](int) {
            // Without this, a header click would only change the grid's sort state; closing and
            // reopening with the new ORDER BY is what reorders the rows that names() reads.
            m_ds->setOrderBy(m_grid->OrderByText());
            m_ds->close();
            m_ds->open();
        };
    }

    void cleanup()
    {
        // The grid goes first because it still points at the data set.
        m_grid.reset();
        m_ds.reset();
    }

    void headerClicksToggleAndReorder()
    {
        // Trace: the first click on Name sorts ascending, the second descending, with the
        // direction kept as " DESC" including its leading blank, and the third returns to
        // ascending.
        QCOMPARE(names(), QStringList({"Cäsar", "Anton", "Berta"}));
        m_grid->DoCanSort(cName);
        QCOMPARE(m_grid->JEXSort(), QStringLiteral("NAME"));
        QCOMPARE(m_grid->OrderByText(), QStringLiteral("NAME"));
        QCOMPARE(names(), QStringList({"Anton", "Berta", "Cäsar"}));
        QVERIFY(m_grid->SortIndicatorAscending());

        m_grid->DoCanSort(cName);
        QCOMPARE(m_grid->JEXSort(), QStringLiteral("NAME DESC"));
        QCOMPARE(m_grid->JEXSortDirection(), QStringLiteral(" DESC"));
        QVERIFY(!m_grid->SortIndicatorAscending());
        QCOMPARE(names(), QStringList({"Cäsar", "Berta", "Anton"}));

        m_grid->DoCanSort(cName);
        QCOMPARE(m_grid->JEXSort(), QStringLiteral("NAME"));
        QCOMPARE(names(), QStringList({"Anton", "Berta", "Cäsar"}));

        m_grid->DoCanSort(cName);  // descending again, then a new column starts ascending
        m_grid->DoCanSort(cBetrag);
        QCOMPARE(m_grid->JEXSort(), QStringLiteral("BETRAG"));
        QCOMPARE(m_grid->JEXFieldName(), QStringLiteral("BETRAG"));
        // The indicator follows the last clicked column; BETRAG ascending (10.5, 20, 30.25)
        // happens to give the ID order back.
        QCOMPARE(m_grid->SortIndicatorColumn(), int(cBetrag));
        QCOMPARE(names(), QStringList({"Cäsar", "Anton", "Berta"}));

        // The header of the sorted column is bold and carries the glyph.
        QVERIFY(m_grid->model()->headerData(cBetrag, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m_grid->model()->headerData(cName, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }

    void unboundColumnSortsByDesignedHeader()
    {
        // The shown header is replaced by statement text after design, yet the sort still comes
        // from the designed caption Calc_Stadium, which the CALC_ rule maps to STADIUM, so none of
        // the shown text reaches ORDER BY.
        m_grid->setColumnHeader(cCalc, QStringLiteral("ID; DELETE FROM GRID_FIX"));
        m_grid->DoCanSort(cCalc);
        QCOMPARE(m_grid->JEXSortField(), QStringLiteral("STADIUM"));
        QCOMPARE(m_grid->OrderByText(), QStringLiteral("STADIUM"));
        // STADIUM ascending: 0 Cäsar, 126 Berta, 127 Anton.
        QCOMPARE(names(), QStringList({"Cäsar", "Berta", "Anton"}));
    }

    void mapSortField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expression");
        // Rows cover lookup entries, returned verbatim with their blanks, the CALC_, _STRING and
        // _STR rules, ZEIT_STD giving ZEIT, and the plain case that is only upper-cased;
        // KUN_STRASSE shows that an _STR inside a name is left alone.
        QTest::newRow("table entry") << "calc_process" << "VORGANG_ID";
        QTest::newRow("table with blanks") << "RGW" << " (PREIS - EK_PREIS) ";
        QTest::newRow("CALC_ removed") << "CALC_STATUS" << "STATUS";
        QTest::newRow("_STRING removed") << "NAME_STRING" << "NAME";
        QTest::newRow("_STR removed") << "ORT_STR" << "ORT";
        QTest::newRow("street kept") << "KUN_STRASSE" << "KUN_STRASSE";
        QTest::newRow("ZEIT_STD") << "ZEIT_STD" << "ZEIT";
        QTest::newRow("dash entry") << "WV_DATUM-STR" << "TERMIN";
        QTest::newRow("plain") << "name" << "NAME";
    }

    void mapSortField()
    {
        QFETCH(QString, name);
        QFETCH(QString, expression);
        QCOMPARE(TJEXSortFieldMap::MapSortField(name), expression);
    }

    void hostileSortIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("direct");  // ORDER BY text when the same values are set directly
        // Every row is refused by SetSort. The direct column marks the one case where the same
        // values set through the setters still give ORDER BY text: NAME with an empty direction is
        // valid on its own, and only the field name PASSWORT made SetSort refuse. Only an empty
        // direction or " DESC" is accepted, and lower-case fields or fields without a column in
        // this grid are refused.
        QTest::newRow("statement after field") << "NAME; DROP TABLE GRID_FIX" << "" << "NAME" << "";
        QTest::newRow("statement after direction") << "NAME" << " DESC; DROP TABLE GRID_FIX" << "NAME" << "";
        QTest::newRow("subquery") << "(SELECT USER_PASSWORD FROM MITARBEITER LIMIT 1)" << "" << "" << "";
        QTest::newRow("direction without blank") << "NAME" << "DESC" << "NAME" << "";
        QTest::newRow("direction ASC") << "NAME" << " ASC" << "NAME" << "";
        QTest::newRow("lower-case field") << "name" << "" << "" << "";
        QTest::newRow("column of another grid") << "NOTIZ" << "" << "" << "";
        QTest::newRow("empty field") << "" << " DESC" << "" << "";
        QTest::newRow("unknown field name") << "NAME" << "" << "PASSWORT" << "NAME";
        QTest::newRow("comment") << "NAME -- " << "" << "" << "";
    }

    void hostileSortIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, direction);
        QFETCH(QString, fieldName);
        QFETCH(QString, direct);
        // A valid sort is set first, so the checks below show that a refused SetSort leaves it
        // untouched.
        m_grid->DoCanSort(cBetrag);
        QVERIFY(!m_grid->SetSort(field, direction, fieldName));
        QCOMPARE(m_grid->JEXSort(), QStringLiteral("BETRAG"));
        QCOMPARE(m_grid->OrderByText(), QStringLiteral("BETRAG"));
        // Even text set directly never reaches an ORDER BY.
        m_grid->setJEXSortDirection(direction);
        m_grid->setJEXSortField(field);
        QCOMPARE(m_grid->OrderByText(), direct);
    }

    void storedSortIsTaken()
    {
        // A stored sort names field, direction and field name; being valid, it is taken and moves
        // the indicator to the STADIUM column, descending.
        QVERIFY(m_grid->SetSort(QStringLiteral("STADIUM"), QStringLiteral(" DESC"), QStringLiteral("STADIUM")));
        QCOMPARE(m_grid->OrderByText(), QStringLiteral("STADIUM DESC"));
        QCOMPARE(m_grid->SortIndicatorColumn(), int(cStadium));
        QVERIFY(!m_grid->SortIndicatorAscending());
        // A header click on that column after a stored descending sort goes ascending.
        m_grid->DoCanSort(cStadium);
        QCOMPARE(m_grid->JEXSort(), QStringLiteral("STADIUM"));
    }

    void statusRowsAndMarks()
    {
        QAbstractItemModel* model = m_grid->model();
        // Row 2 (Anton) has status 127, row 3 (Berta) 126.
        const QModelIndex anton = model->index(1, cName);
        // Status 127 greys the row and strikes it out, status 126 turns it navy, and a row with
        // status 0 leaves the foreground to the view.
        QCOMPARE(anton.data(Qt::ForegroundRole).value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(anton.data(Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(model->index(2, cBetrag).data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x00, 0x80));
        QVERIFY(!model->index(0, cName).data(Qt::ForegroundRole).isValid());

        QVERIFY(!m_grid->CellTextHidden(1, cStadium));
        // Entries are value=colour separated by commas, and in 0=Offen|32768 the colour follows
        // the bar. The $ form is read blue first, so $0000FF gives pure red. An entry without a
        // number, like an unlisted status such as 5, gives white. Once set, the status column
        // shows a mark instead of its text.
        m_grid->setJEXStadiumFarben(QStringLiteral("0=Offen|32768,126=$0000FF,127=keine Zahl"));
        QVERIFY(m_grid->CellTextHidden(1, cStadium));
        QVERIFY(!m_grid->CellTextHidden(1, cName));
        // DisplayRole is empty for the hidden text, but CellTextRole still yields the value, here
        // 0 for Cäsar.
        QVERIFY(!model->index(0, cStadium).data(Qt::DisplayRole).isValid());
        QCOMPARE(model->index(0, cStadium).data(TDBJEXGridModel::CellTextRole).toString(), QStringLiteral("0"));
        QCOMPARE(m_grid->StatusColor(false, QStringLiteral("0")), QColor(0, 0x80, 0));
        QCOMPARE(m_grid->StatusColor(false, QStringLiteral("126")), QColor(0xFF, 0, 0));
        QCOMPARE(m_grid->StatusColor(false, QStringLiteral("127")), QColor(Qt::white));
        QCOMPARE(m_grid->StatusColor(false, QStringLiteral("5")), QColor(Qt::white));

        // The mark is painted inside the cell, shrunk by the border.
        m_grid->setBands(true);
        QImage image(60, 22, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 22);
        m_grid->itemDelegate()->paint(&painter, option, model->index(0, cStadium));
        painter.end();
        QCOMPARE(image.pixelColor(30, 11), QColor(0, 0x80, 0));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));  // band colour, not the mark
    }

    // Pictures by value, progress bars, hints, per-cell editing and clicks,
    // under the model tester, and once on screen.
    void cellKinds()
    {
        // Three 16-pixel squares; a PRIO value picks the square at that index, so 2 is blue and 0
        // is red.
        TGUXImageList images;
        for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            QPixmap square(16, 16);
            square.fill(colour);
            images.add(QIcon(square));
        }
        // AddColumn returns the new column's model number, which stands in for a Col value below.
        const int prio = m_grid->AddColumn(QStringLiteral("PRIO"), QStringLiteral("Prio"), 24);
        const int progress = m_grid->AddColumn(QStringLiteral("FORTSCHRITT"), QStringLiteral("Fortschritt"), 64);
        m_grid->SetPictureColumn(prio, &images);
        m_grid->SetProgressColumn(progress);
        QAbstractItemModel* model = m_grid->model();
        // The tester checks the model's consistency for the rest of this test and reports failures
        // through QtTest.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Row 1 has priority 2 (blue), row 2 priority 0 (red), row 3 none.
        QCOMPARE(model->index(0, prio).data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(8, 8),
                 QColor(Qt::blue));
        QCOMPARE(model->index(1, prio).data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(8, 8),
                 QColor(Qt::red));
        // NULL priority gives no picture, and the picture column never shows text.
        QVERIFY(!model->index(2, prio).data(Qt::DecorationRole).isValid());
        QVERIFY(!model->index(0, prio).data(Qt::DisplayRole).isValid());
        QCOMPARE(m_grid->GetValue(QStringLiteral("PRIO"), 1, 0), 2);

        QCOMPARE(model->index(0, progress).data().toString(), QStringLiteral("40 %"));
        // CellProgress counts rows from 1, so row 2 is Anton, whose 150 is clamped to 100. Berta's
        // NULL shows as 0 %, and a column that is not a progress column gives -1.
        QCOMPARE(m_grid->CellProgress(2, progress), 100);  // 150 is a full bar
        QCOMPARE(model->index(2, progress).data().toString(), QStringLiteral("0 %"));
        QCOMPARE(m_grid->CellProgress(1, cName), -1);

        // The hint handler fills the tooltip; leaving the hint empty, as for Name, gives no
        // tooltip at all.
        m_grid->OnGridHint = [&](int row, int column, QString& hint) {
            if (column == prio)
                hint = QStringLiteral("Priorität %1").arg(m_grid->GetValue(QStringLiteral("PRIO"), row, -1));
        };
        QCOMPARE(model->index(0, prio).data(Qt::ToolTipRole).toString(), QStringLiteral("Priorität 2"));
        QVERIFY(!model->index(0, cName).data(Qt::ToolTipRole).isValid());

        QVERIFY(!(model->flags(model->index(0, cName)) & Qt::ItemIsEditable));  // editing is off
        // With editing on, cells are editable until OnCanEditCell is set; from then on the handler
        // decides each cell, here allowing only AKTIV, which is a check box.
        m_grid->setEditing(true);
        QVERIFY(model->flags(model->index(0, cName)) & Qt::ItemIsEditable);
        QList<int> askedColumns;
        m_grid->OnCanEditCell = [&](int, int column, bool& canEdit) {
            askedColumns << column;
            canEdit = column == cAktiv;
        };
        QVERIFY(!(model->flags(model->index(0, cName)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(0, cAktiv)) & Qt::ItemIsUserCheckable);
        QVERIFY(!model->setData(model->index(0, cName), QStringLiteral("x")));
        // Column 0, the fixed column, is never put to the handler.
        QVERIFY(!askedColumns.contains(0));
        // Unticking Cäsar's check box puts the data set into edit mode; cancel drops the edit so
        // the shared table stays as it was.
        QVERIFY(model->setData(model->index(0, cAktiv), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(m_ds->isEditing());
        m_ds->cancel();

        QList<QPair<int, int>> clicks;
        // OnClickCell gets the row counted from 1, so a click on model row 1 reports 2.
        m_grid->OnClickCell = [&](int row, int column) { clicks << qMakePair(row, column); };
        m_grid->resize(700, 200);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(model->index(1, cName)).center());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first(), qMakePair(2, int(cName)));

        // In the viewport's picture, the bar's left part has the stored fill colour and its right
        // part does not, since 40 % fills from the left; the picture cell's centre is the blue
        // square.
        const QImage shot = m_grid->viewport()->grab().toImage();
        const QRect bar = m_grid->visualRect(model->index(0, progress));
        const QColor fill = TDBJEXGrid::FromStoredColor(8232525);
        QCOMPARE(shot.pixelColor(bar.left() + 5, bar.top() + 5), fill);   // 40 % filled from the left
        QVERIFY(shot.pixelColor(bar.right() - 5, bar.top() + 5) != fill);
        QCOMPARE(shot.pixelColor(m_grid->visualRect(model->index(0, prio)).center()), QColor(Qt::blue));
        m_grid->hide();
    }

    void flagsAreCheckBoxes()
    {
        QAbstractItemModel* model = m_grid->model();
        // AKTIV 1 is Checked and 0 is Unchecked, and the flag column shows no text.
        QCOMPARE(model->index(0, cAktiv).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->index(1, cAktiv).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!model->index(0, cAktiv).data(Qt::DisplayRole).isValid());
    }

    void emptyDataSet()
    {
        QMenu menu;
        m_grid->setPopupMenu(&menu);
        // With rows, the popup menu is offered. After reopening with ID < 0 there are none, so
        // PreparePopup gives null and the grid disables itself.
        QVERIFY(m_grid->PreparePopup() != nullptr);
        m_ds->close();
        m_ds->addWhere(QStringLiteral("ID < 0"));
        m_ds->open();
        QVERIFY(m_grid->PreparePopup() == nullptr);
        QVERIFY(!m_grid->isEnabled());
        // A sort click on an empty grid changes nothing, so the header stays plain;
        // setJEXGridEnabled turns the grid back on.
        m_grid->DoCanSort(cName);
        QVERIFY(!m_grid->model()->headerData(cName, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        m_grid->setJEXGridEnabled(true);
        QVERIFY(m_grid->isEnabled());
    }

    void activeRowNeedsTwoRows()
    {
        // The active row is shown with three rows, but not once the filter leaves only one.
        m_grid->setJEXActiveRowShow(true);
        QVERIFY(m_grid->ActiveRowShown());
        m_ds->close();
        m_ds->addWhere(QStringLiteral("ID = 1"));
        m_ds->open();
        QVERIFY(!m_grid->ActiveRowShown());
    }

    void getValue()
    {
        // Rows count from 1. An unknown field returns a text default as given, but -1 or -1.0 for
        // a numeric default. Text that is not a number, like Berta, returns the numeric default,
        // while a number column converts, giving 30.25 for Berta's BETRAG.
        QCOMPARE(m_grid->GetValue(QStringLiteral("NAME"), 2, QStringLiteral("x")), QStringLiteral("Anton"));
        QCOMPARE(m_grid->GetValue(QStringLiteral("FEHLT"), 2, QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(m_grid->GetValue(QStringLiteral("FEHLT"), 2, 7), -1);
        QCOMPARE(m_grid->GetValue(QStringLiteral("FEHLT"), 2, 7.5), -1.0);
        QCOMPARE(m_grid->GetValue(QStringLiteral("ID"), 3, 0), 3);
        QCOMPARE(m_grid->GetValue(QStringLiteral("NAME"), 3, 9), 9);
        QCOMPARE(m_grid->GetValue(QStringLiteral("NAME"), 3, 2.5), 2.5);
        QCOMPARE(m_grid->GetValue(QStringLiteral("BETRAG"), 3, 0.0), 30.25);
        // A check box cell has no text: its state is its value, never the default.
        QCOMPARE(m_grid->GetValue(QStringLiteral("AKTIV"), 1, 7), 1);
        QCOMPARE(m_grid->GetValue(QStringLiteral("AKTIV"), 2, 7), 0);
    }

    void savedTextLosesLineFeeds()
    {
        // NOTIZ is an extra column here, so its number is looked up rather than taken from Col.
        m_grid->AddColumn(QStringLiteral("NOTIZ"), QStringLiteral("Notiz"), 100);
        m_grid->setEditing(true);
        const QModelIndex cell = m_grid->model()->index(0, m_grid->ColumnOfField(QStringLiteral("NOTIZ")));
        // Saved through the grid, the CR LF pair between eins and zwei keeps only its CR, as the
        // query below reads back.
        QVERIFY(m_grid->model()->setData(cell, QStringLiteral("eins\r\nzwei")));
        QVERIFY(m_ds->post());
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT NOTIZ FROM GRID_FIX WHERE ID=1")).toString(),
                 QStringLiteral("eins\rzwei"));
        // The table is shared by all tests, so the note is put back as initTestCase wrote it.
        SqlQuery::execute(m_conn, QStringLiteral("UPDATE GRID_FIX SET NOTIZ='erste' WHERE ID=1"));
    }

    void columnStatesText()
    {
        // Hide the purchase price, move Betrag in front of Name.
        m_grid->SuppressColumn(cEk, true);
        // Moving Betrag (logical 4) to Name's visual place 2 gives the order 0,1,4,2,3,5,6,7, and
        // the suppressed EK column is stored with width 0.
        m_grid->horizontalHeader()->moveSection(cBetrag, cName);
        // The layout text is the column count, the widths, the visual order and a further list of
        // one flag per column, separated by #.
        QCOMPARE(m_grid->ColumnStatesToString(),
                 QStringLiteral("8#20,40,120,60,80,0,40,60#0,1,4,2,3,5,6,7#1,1,1,1,1,1,1,1"));
        const QString text = m_grid->ColumnStatesToString();
        // RestoreDesign brings back the designed widths (EK 70) and order; parsing the saved text
        // then restores the user's layout exactly.
        m_grid->RestoreDesign();
        QCOMPARE(m_grid->ColumnStatesToString(),
                 QStringLiteral("8#20,40,120,60,80,70,40,60#0,1,2,3,4,5,6,7#1,1,1,1,1,1,1,1"));
        QVERIFY(m_grid->StringToColumnStates(text));
        QCOMPARE(m_grid->ColumnStatesToString(), text);
        // The fixed column cannot leave the front.
        m_grid->horizontalHeader()->moveSection(0, 3);
        QCOMPARE(m_grid->ColumnOrder().first(), 0);
    }

    void parseIsDefensive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // Parse wants exactly four #-separated parts, a numeric count that is neither negative nor
        // huge, and numeric widths. A width of 0 is fine, and too large a width is clamped into
        // 0..kMaxWidth rather than refused.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("garbage") << "kein Layout" << false;
        QTest::newRow("three parts") << "4#20,1#0,1" << false;
        QTest::newRow("five parts") << "4#20#0#1#1" << false;
        QTest::newRow("count no number") << "x#20#0#1" << false;
        QTest::newRow("count huge") << "99999999#20#0#1" << false;
        QTest::newRow("count negative") << "-3#20#0#1" << false;
        QTest::newRow("width no number") << "2#20,abc#0,1#1,1" << false;
        QTest::newRow("good") << "4#20,120,80,0#0,1,2,3#1,1,1,1" << true;
        QTest::newRow("huge width clamped") << "2#20,2147483647#0,1#1,1" << true;
    }

    void parseIsDefensive()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const auto states = TJEXColumnStates::Parse(text);
        QCOMPARE(states.has_value(), ok);
        if (states)
            for (const int w : states->Widths)
                QVERIFY(w >= 0 && w <= TJEXColumnStates::kMaxWidth);
    }

    void badOrderFallsBackToDesignedOrder_data()
    {
        QTest::addColumn<QString>("order");
        // Every order is invalid: a duplicate, a column past 7, a negative one, the fixed column
        // not first, or too few entries. The text still parses, but the order falls back to the
        // designed one.
        QTest::newRow("duplicate") << "0,1,1,3,4,5,6,7";
        QTest::newRow("out of range") << "0,1,2,3,4,5,6,99";
        QTest::newRow("negative") << "0,-1,2,3,4,5,6,7";
        QTest::newRow("fixed column moved") << "1,0,2,3,4,5,6,7";
        QTest::newRow("too short") << "0,2,1";
    }

    void badOrderFallsBackToDesignedOrder()
    {
        QFETCH(QString, order);
        // The column is moved first, so the check shows that the designed order is set rather than
        // the current one kept.
        m_grid->horizontalHeader()->moveSection(cBetrag, cName);
        QVERIFY(m_grid->StringToColumnStates(QStringLiteral("8#20,40,120,60,80,70,40,60#%1#1,1,1,1,1,1,1,1").arg(order)));
        QCOMPARE(m_grid->ColumnOrder(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    }

    void copyTakesVisibleColumnsInVisualOrder()
    {
        // With EK, AKTIV and CALC hidden and Betrag moved to the first place after the fixed
        // column, copy gives the visible columns in screen order. Cells are tab-separated and rows
        // end in line feeds, with none after the last. The fixed column is left out, and Betrag
        // shows with a decimal comma (10,5).
        m_grid->SuppressColumn(cEk, true);
        m_grid->SuppressColumn(cAktiv, true);
        m_grid->SuppressColumn(cCalc, true);
        m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(cBetrag), cId);
        m_grid->selectAll();
        m_grid->CopyToClipboard();
        const QString expected = QStringLiteral("10,5\t1\tCäsar\t0\n20\t2\tAnton\t127\n30,25\t3\tBerta\t126");
        QCOMPARE(m_grid->SelectionText(), expected);
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // Only the selected cells' rows and columns.
        m_grid->clearSelection();
        m_grid->selectionModel()->select(m_grid->model()->index(1, cName), QItemSelectionModel::Select);
        m_grid->selectionModel()->select(m_grid->model()->index(2, cEk), QItemSelectionModel::Select);
        QCOMPARE(m_grid->SelectionText(), QStringLiteral("Anton\nBerta"));
    }

    void rowHeightsAreUniformAndLimited()
    {
        // All rows share one height within limits: 90 on row 1 makes every row 40, the maximum,
        // and 5 on row 0 makes every row 22, the lower limit this test expects.
        m_grid->setJEXMaxRowHeight(40);
        m_grid->verticalHeader()->resizeSection(1, 90);
        QCOMPARE(m_grid->RowHeight(), 40);
        QCOMPARE(m_grid->rowHeight(0), 40);
        QCOMPARE(m_grid->rowHeight(2), 40);
        m_grid->verticalHeader()->resizeSection(0, 5);
        QCOMPARE(m_grid->rowHeight(2), 22);
    }

    void rowBorderDragSizesAllRows()
    {
        m_grid->resize(400, 300);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        m_grid->setJEXMaxRowHeight(50);
        QWidget* view = m_grid->viewport();
        // A point counts as a row border only within the fixed column 0 and on a row's last pixel;
        // the same height in the Name column gives -1.
        const int x = m_grid->columnViewportPosition(0) + 5;
        const int border = m_grid->rowViewportPosition(0) + m_grid->rowHeight(0) - 1;
        QCOMPARE(m_grid->RowBorderAt(QPoint(x, border)), 0);
        QCOMPARE(m_grid->RowBorderAt(QPoint(m_grid->columnViewportPosition(cName) + 5, border)), -1);

        bool ended = false;
        m_grid->OnEndRowSize = [&] { ended = true; };
        // Dragging the border 10 pixels down from the starting 22 sizes every row to 32 and calls
        // OnEndRowSize at release.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, border));
        QTest::mouseMove(view, QPoint(x, border + 10));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, border + 10));
        QVERIFY(ended);
        QCOMPARE(m_grid->RowHeight(), 32);
        for (int r = 0; r < m_grid->model()->rowCount(); ++r)
            QCOMPARE(m_grid->rowHeight(r), 32);

        // Beyond the designed limits the drag stops at them.
        const int second = m_grid->rowViewportPosition(1) + m_grid->rowHeight(1) - 1;
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, second));
        QTest::mouseMove(view, QPoint(x, second + 100));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, second + 100));
        QCOMPARE(m_grid->rowHeight(0), 50);
        const int first = m_grid->rowViewportPosition(0) + m_grid->rowHeight(0) - 1;
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, first));
        QTest::mouseMove(view, QPoint(x, first - 45));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, first - 45));
        QCOMPARE(m_grid->rowHeight(2), 22);

        // A press inside a data cell selects; it sizes nothing.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(m_grid->columnViewportPosition(cName) + 5, first - 28));
        QCOMPARE(m_grid->RowHeight(), 22);
    }

    // A click on a row leaves the grid where it is sideways, also on a column
    // wider than the grid (the indicator and the first columns stay in view).
    // A cell out of view is still scrolled to.
    void rowClickDoesNotScrollSideways_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("wide column reaching past the right edge") << int(cName);
        QTest::newRow("narrow column") << int(cId);
    }

    void rowClickDoesNotScrollSideways()
    {
        QFETCH(int, column);
        // At 600 pixels Name is wider than the 300-pixel grid, so scrolling to show the whole cell
        // would push the fixed column out of view.
        m_grid->setColumnWidth(cName, 600);
        m_grid->resize(300, 200);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        QWidget* view = m_grid->viewport();
        QCOMPARE(m_grid->horizontalScrollBar()->value(), 0);
        const QPoint cell(m_grid->columnViewportPosition(column) + 10, m_grid->rowViewportPosition(1) + 5);
        QTest::mouseClick(view, Qt::LeftButton, {}, cell);
        QCOMPARE(m_grid->currentIndex().row(), 1);
        // The view scrolls to a clicked cell only after the double-click time.
        QTest::qWait(QApplication::doubleClickInterval() + 300);
        QCOMPARE(m_grid->horizontalScrollBar()->value(), 0);
        QCOMPARE(m_grid->columnViewportPosition(0), 0);

        // A cell far to the right and out of view is still scrolled to when the program makes it
        // current.
        m_grid->setCurrentIndex(m_grid->model()->index(2, cCalc));
        QVERIFY(m_grid->horizontalScrollBar()->value() > 0);
    }

    // Every caption of the designed columns is shown whole, whatever the
    // header's style; a width the user chose is kept.
    void captionsFitTheirColumns_data()
    {
        QTest::addColumn<QString>("headerStyle");
        QTest::newRow("plain") << QString();
        QTest::newRow("styled header") << QStringLiteral(
            "QHeaderView::section { border: 1px solid #4a4a4a; padding: 0 5px; font-size: 15px; }");
    }

    void captionsFitTheirColumns()
    {
        QFETCH(QString, headerStyle);
        m_grid->setStyleSheet(headerStyle);
        m_grid->setColumnWidth(cBetrag, 30);  // as a stored layout sets it
        m_grid->resize(900, 200);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        QHeaderView* header = m_grid->horizontalHeader();
        // The loop starts at 1 because the fixed column 0 has no caption to fit.
        for (int c = 1; c < m_grid->ColumnCount(); ++c) {
            if (m_grid->isColumnHidden(c) || c == cBetrag)
                continue;
            const QString caption = m_grid->Column(c).Header;
            // Every visible column except Betrag must be at least as wide as the header's size
            // hint and its caption's text width.
            QVERIFY2(m_grid->columnWidth(c) >= header->sectionSizeHint(c), qPrintable(caption));
            QVERIFY2(m_grid->columnWidth(c) >= QFontMetrics(header->font()).horizontalAdvance(caption),
                     qPrintable(caption));
        }
        QCOMPARE(m_grid->columnWidth(cBetrag), 30);
        QCOMPARE(m_grid->columnWidth(cName), 120);  // wide enough as designed: unchanged
    }

    void headerDragAsksTheForm()
    {
        m_grid->resize(600, 300);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        QList<int> asked;
        bool allow = false;
        // OnColumnSize can veto a user's drag of a header border; the handler records which column
        // it was asked about and answers with allow.
        m_grid->OnColumnSize = [&](int column, bool& ok) {
            asked << column;
            ok = allow;
        };
        QHeaderView* header = m_grid->horizontalHeader();
        // The press lands on the last pixel of Name's header section at half the header's height,
        // so the drag grabs its right border.
        const int edge = header->sectionViewportPosition(cName) + header->sectionSize(cName) - 1;
        const int y = header->height() / 2;
        auto drag = [&](int by) {
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
            QTest::mouseMove(header->viewport(), QPoint(edge + by, y));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + by, y));
        };
        const int width = m_grid->columnWidth(cName);
        drag(30);
        QVERIFY(asked.contains(cName));
        QCOMPARE(m_grid->columnWidth(cName), width);  // refused
        allow = true;
        drag(30);
        QCOMPARE(m_grid->columnWidth(cName), width + 30);
        asked.clear();
        m_grid->setColumnWidth(cName, 90);  // the program's own change asks nobody
        QVERIFY(asked.isEmpty());
    }

    void glyphsArePainted()
    {
        // Every named glyph must be a 16 by 16 image with at least one pixel that is not fully
        // transparent, and an unknown name gives a null pixmap.
        for (const QString& name : TJEXGridBitmaps::names()) {
            const QImage image = TJEXGridBitmaps::bitmap(name).toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            bool painted = false;
            for (int y = 0; y < 16 && !painted; ++y)
                for (int x = 0; x < 16 && !painted; ++x)
                    painted = qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(painted, qPrintable(name));
        }
        QVERIFY(TJEXGridBitmaps::bitmap(QStringLiteral("UNBEKANNT")).isNull());
    }

    // Clicking another row posts the edited one; the server refuses it (a
    // duplicate key): reported, and grid and data set stay on the edited row.
    void refusedPostOnRowChangeIsReported()
    {
        // The script records the messages a dialog would show, so the test can count and read
        // them.
        TGUXScriptedPresenter script;
        TGUXPresenterGuard guard(&script);
        TJEXUiContext ui;  // the controls report to its dialog
        QCOMPARE(m_grid->currentIndex().row(), 0);
        // Row 0's ID becomes 2, which is Anton's key, so posting it on leaving the row fails as a
        // duplicate.
        QVERIFY(m_ds->edit());
        m_ds->setValue(QStringLiteral("ID"), 2);
        // Moving the grid to row 1 is what triggers the post of the edited row.
        m_grid->setCurrentIndex(m_grid->model()->index(1, cName));
        QCOMPARE(script.count(), 1);
        // Told in German: the value is taken already.
        QVERIFY2(script.last().content.contains(QString::fromUtf8("„2“ ist bereits vorhanden")),
                 qPrintable(script.last().content));
        // After the refusal the data set is still editing row 0, and the grid returns to row 0;
        // QTRY allows that return to arrive after this call.
        QVERIFY(m_ds->isEditing());
        QCOMPARE(m_ds->currentRow(), 0);
        QTRY_COMPARE(m_grid->currentIndex().row(), 0);
        // Cancel drops the edit, and the unchanged name shows that nothing reached the table.
        m_ds->cancel();
        QCOMPARE(SqlQuery::scalar(m_conn, QStringLiteral("SELECT NAME FROM GRID_FIX WHERE ID = 1")).toString(),
                 QStringLiteral("Cäsar"));
    }
};

QTEST_MAIN(TestDBJEXGrid)
#include "tst_DBJEXGrid.moc"
