#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>

class QListWidget;
class QTableWidget;
class TDBJEXGrid;
class TGUXInfoPanel;
class TGUXToolPanel;
class TGUXToolbutton;

// The column chooser ("sichtbare Spalten"): lists a grid's columns with check
// marks; applying shows and hides them and takes edited captions as headers.
// One instance serves the whole run; the grid service owns it.
class TfrmDbGridLayoutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ColumnRole = Qt::UserRole + 1;

    explicit TfrmDbGridLayoutDialog(QWidget* owner = nullptr);

    // Fills the list from the grid and shows the dialog modally.
    void UpdateTable(TDBJEXGrid* grid);
    void UpdateTable(QTableWidget*& grid);
    // The filling alone (UpdateTable's first steps).
    void Fill(TDBJEXGrid* grid);
    void Fill(QTableWidget* grid);
    // "Übernehmen": applies the choice and closes.
    void BitBtn1Click();

    QListWidget* List() const { return lv; }
    TGUXToolbutton* OkButton() const { return btnOk; }
    TGUXToolbutton* AbortButton() const { return btnAbort; }

private:
    void CenterOnOwner();
    void applyToDataGrid(TDBJEXGrid* grid);
    void applyToPlainGrid(QTableWidget* grid);

    TGUXInfoPanel* pnlMain;
    QListWidget* lv;
    TGUXToolPanel* Panel1;
    TGUXToolbutton* btnOk;
    TGUXToolbutton* btnAbort;
    QPointer<QTableWidget> g;
    QPointer<TDBJEXGrid> jexgrid;
};
