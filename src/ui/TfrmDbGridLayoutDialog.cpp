/*
 * Builds the modal column chooser: a header panel, a checkable list and a bar with the apply and
 * cancel buttons. Fill takes either a database grid or a plain table, remembers it in jexgrid or g
 * and clears the other one, then lists one item per offered column with the column index in
 * ColumnRole. BitBtn1Click hands the list back to the grid that Fill remembered, so each
 * UpdateTable call fills, centres and runs the dialog with one grid at a time.
 */
#include "ui/TfrmDbGridLayoutDialog.h"

#include "GUX/TDBJEXGrid.h"
#include "GUX/TGUXInfoPanel.h"
#include "GUX/TGUXScreenFit.h"
#include "GUX/TGUXToolPanel.h"
#include "GUX/TGUXToolbutton.h"
#include "GUX/TJEXColumnStates.h"
#include "GUX/TJEXGridBitmaps.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmDbGridLayoutDialog::TfrmDbGridLayoutDialog(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("sichtbare Spalten"));
    TGUXScreenFit::fitWhenShown(*this);
    setModal(true);
    setMinimumSize(245, 340);

    pnlMain = new TGUXInfoPanel(this);
    pnlMain->setHeadline(QStringLiteral("Sichtbare Spalten"));
    pnlMain->setHeadtext(QStringLiteral("Spalten anzeigen oder verbergen"));
    pnlMain->setHeaderHeight(60);
    pnlMain->setHeaderPicture(TJEXGridBitmaps::bitmap(QStringLiteral("SPALTEN")));
    pnlMain->setFixedHeight(60);

    lv = new QListWidget(this);
    lv->setFrameShape(QFrame::NoFrame);
    // Captions can be edited in place; the edited text becomes the column header when the choice
    // is applied.
    lv->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    Panel1 = new TGUXToolPanel(this);
    Panel1->setFixedHeight(28);
    btnOk = new TGUXToolbutton(QStringLiteral("Übernehmen"), Panel1);
    btnOk->setFixedWidth(100);
    btnAbort = new TGUXToolbutton(QStringLiteral("Abbrechen"), Panel1);
    btnAbort->setFixedWidth(100);
    // The bar panel brings its own row layout; the buttons sit at its right edge.
    auto* buttons = qobject_cast<QHBoxLayout*>(Panel1->layout());
    if (!buttons)
        buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAbort);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlMain);
    layout->addWidget(lv, 1);
    layout->addWidget(Panel1);
    // Opens wide enough for the header's caption: "Sichtbare Spalten" is read whole.
    resize(layout->minimumSize().expandedTo(QSize(247, 340)));

    connect(btnOk, &QAbstractButton::clicked, this, &TfrmDbGridLayoutDialog::BitBtn1Click);
    connect(btnAbort, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TfrmDbGridLayoutDialog::Fill(TDBJEXGrid* grid)
{
    jexgrid = grid;
    // The other grid is cleared so BitBtn1Click applies the choice only to the one just filled.
    g = nullptr;
    lv->clear();
    if (!grid)
        return;
    // Column 0 is never listed; the indexes stored in ColumnRole are the grid's own, so gaps left
    // by skipped columns do not matter.
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        const TDBJEXGridColumn& column = grid->Column(c);
        if (column.Tag < 0)
            continue;  // never offered
        QString caption = column.Header;
        // An empty header falls back to the label of the dataset field with that name, when a
        // dataset has that field.
        if (caption.isEmpty() && grid->DataSet() && grid->DataSet()->hasField(column.FieldName))
            caption = grid->DataSet()->fieldDef(column.FieldName).label();
        auto* item = new QListWidgetItem(caption, lv);
        item->setData(ColumnRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        // Checked only when the column is not suppressed and has a width, so a column of width 0
        // is listed as hidden.
        item->setCheckState(!grid->IsColumnSuppressed(c) && grid->columnWidth(c) > 0 ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmDbGridLayoutDialog::Fill(QTableWidget* grid)
{
    g = grid;
    jexgrid = nullptr;
    lv->clear();
    if (!grid)
        return;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* header = grid->horizontalHeaderItem(c);
        auto* item = new QListWidgetItem(header ? header->text() : QString(), lv);
        item->setData(ColumnRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setCheckState(grid->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
    }
}

void TfrmDbGridLayoutDialog::UpdateTable(TDBJEXGrid* grid)
{
    Fill(grid);
    CenterOnOwner();
    exec();
}

void TfrmDbGridLayoutDialog::UpdateTable(QTableWidget*& grid)
{
    Fill(grid);
    CenterOnOwner();
    exec();
}

void TfrmDbGridLayoutDialog::CenterOnOwner()
{
    // The owner's top-level window is used, so the dialog centres on the form and not on the
    // widget that owns it.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

void TfrmDbGridLayoutDialog::BitBtn1Click()
{
    if (jexgrid)
        applyToDataGrid(jexgrid);
    else if (g)
        applyToPlainGrid(g);
    accept();
}

void TfrmDbGridLayoutDialog::applyToDataGrid(TDBJEXGrid* grid)
{
    const auto states = TJEXColumnStates::Parse(grid->ColumnStatesToString());
    // The current widths are read before anything changes, so a column shown again gets its last
    // width back; widths.value returns 0 for a missing entry, which leaves the width as it is.
    const QList<int> widths = states ? states->Widths : QList<int>();
    for (int i = 0; i < lv->count(); ++i) {
        const QListWidgetItem* item = lv->item(i);
        const int c = item->data(ColumnRole).toInt();
        // Checked again at apply time, since the grid's columns may have changed after Fill.
        if (c <= 0 || c >= grid->ColumnCount() || grid->ColumnTag(c) < 0)
            continue;
        if (item->checkState() == Qt::Checked) {
            grid->SuppressColumn(c, false);
            if (widths.value(c) > 0)
                grid->setColumnWidth(c, widths.value(c));
        } else {
            grid->SuppressColumn(c, true);
        }
        // The header only; sorting keeps to the column's designed names.
        grid->setColumnHeader(c, item->text());
    }
    // Tags follow the new visibility: a shown column with tag 10 becomes 11, and a hidden column
    // with tag 11 goes back to 10, which resetToDesign in the grid service undoes.
    for (int c = 1; c < grid->ColumnCount(); ++c) {
        if (grid->ColumnTag(c) == 10 && !grid->IsColumnSuppressed(c))
            grid->setColumnTag(c, 11);
        else if (grid->ColumnTag(c) == 11 && grid->IsColumnSuppressed(c))
            grid->setColumnTag(c, 10);
    }
}

void TfrmDbGridLayoutDialog::applyToPlainGrid(QTableWidget* grid)
{
    for (int i = 0; i < lv->count(); ++i) {
        const QListWidgetItem* item = lv->item(i);
        const int c = item->data(ColumnRole).toInt();
        if (c < 0 || c >= grid->columnCount())
            continue;
        grid->setColumnHidden(c, item->checkState() != Qt::Checked);
        // A new header item replaces the old one, carrying only the edited caption.
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(item->text()));
    }
}
