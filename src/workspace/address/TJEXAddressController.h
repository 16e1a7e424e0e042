#pragma once

#include "platform/TJEXDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class IJEXAddressInput;
class TDM1;
class TGUXDialog;
class TJEXClients;

// What the address picker does, without its widgets: the address query on the
// ERP's ADRESSEN with its group, filter and sort, the search countdown, the
// checks before an address is saved, "Übernehmen" and the delivery lock, and
// the user's stored sort and filter field. Messages go through the dialog
// service; database errors other than the list's own pass to the form.
class TJEXAddressController {
public:
    static constexpr int ModuleId = 10300;       // rights of the ERP's address module
    static constexpr int SearchCountdown = 15;   // ticks of 100 ms after the last key, plus the one that runs
    static const QString BaseSql;
    static const QString UserSection;            // "TEMPALOEN"

    struct FilterField {
        QString caption;
        QStringList columns;
    };
    // The items of "Filterfeld" in their order, with the columns each searches.
    static const QList<FilterField>& FilterFields();
    // The fields of the address grid's columns, in their order.
    static const QStringList& GridFields();
    // Splits a list of salutations like the ERP's comma text: entries end at
    // commas, blanks and line breaks; entries in double quotes stay whole.
    static QStringList SplitSalutations(const QString& text);
    // "VK1" .. "VK<count>"; item i stands for price level i + 1.
    static QStringList PriceLevelItems(int count);
    // The sort field of a grid column's field ("CALC_NAME" sorts by NAME1, "CALC_ORT" by ORT).
    static QString SortFieldOf(const QString& columnField);
    // A stored sort field as used: "NAME" is NAME1; anything but a grid field,
    // NAME1 or ORT gives KUNNUM1.
    static QString CheckedSortField(const QString& stored);

    // input: the editor's input not yet in the row (none: everything typed is in the row).
    TJEXAddressController(TDM1& dm, TGUXDialog& dialog, const IJEXAddressInput* input = nullptr);

    TJEXDataSet qryAddress;

    // ---- showing ----------------------------------------------------------------
    QStringList Salutations();             // from "MAIN\ADRESSEN" / "ANREDE"
    QStringList PriceLevels();             // from "MAIN\ARTIKEL" / "ANZPREIS"
    // Group none, customer groups open, the address query read-only without the edit right.
    void PrepareShow();
    bool CanCreate() const;                // the insert right on addresses

    struct Group {
        int id = 0;
        QString name;
    };
    QList<Group> LoadGroups();             // the groups of ADRESSGRUPPEN with an id above 0
    // A group chosen in the tree (-1 all groups): reads its SQL fragment, then UpdateQuery.
    void SelectGroup(int groupId);
    int GroupId() const { return m_groupId; }
    QString CustomerSql() const { return m_customerSql; }
    void SetGroup(int groupId, const QString& customerSql);  // without reading or querying

    // ---- the list --------------------------------------------------------------------
    void SetFilterText(const QString& text) { m_filterText = text; }
    QString FilterText() const { return m_filterText; }
    void SetFilterField(int index);
    int FilterFieldIndex() const { return m_filterField; }
    QString SortField() const { return m_sortField; }
    int SortDirection() const { return m_sortDirection; }  // 0 ascending, 1 descending
    void SetSort(const QString& field, int direction);
    // Sets the query's SQL, conditions and values without opening it; throws
    // ESearchPhrase for a malformed filter text before anything changed.
    void PrepareQuery();
    // Rebuilds and opens the list. False after a reported failure: a malformed
    // filter text keeps the list as it was; a failing query closes it and
    // falls back to all groups for the next query.
    bool UpdateQuery();
    // A header click: a new field sorts ascending, the same field again reverses.
    void SortBy(const QString& columnField);

    // ---- search while typing -------------------------------------------------------
    void FilterTextChanged(const QString& text);  // a non-empty text restarts the countdown
    bool SearchPending() const { return m_searchPending; }
    // One tick of the 100-ms timer; true when it ran the query.
    bool Tick();

    // ---- per-user values ------------------------------------------------------------------
    void LoadUserValues();
    void SaveUserValues();

    // ---- editing ----------------------------------------------------------------------------
    // "Neu erstellen": a new row (price level 5, the selected group); false without the right.
    bool NewAddress();
    // "Übernehmen": posts a row being edited and keeps its id; false when the save was refused.
    bool TakeOver();
    int CustomerId() const { return m_customerId; }
    bool DeliveryLock() const;
    // Closing: cancel always closes; OK is refused with "Liefersperre" for a locked address.
    bool MayClose(bool accepted);

    // A number as typed (German "1.500,50" or "1500.50"; empty is 0) within
    // minimum..maximum; false for anything else.
    static bool ParseNumber(const QString& text, double minimum, double maximum, double* value);

private:
    void BeforePost(TJEXDataSet& ds);
    void FollowEditRight(TJEXDataSet& ds);
    static bool NeedsOwnLine(const QString& customerSql);
    TJEXClients& clients() const;

    TDM1& m_dm;
    TGUXDialog& m_dialog;
    const IJEXAddressInput* m_input;
    int m_customerId = 0;
    int m_searchTime = 0;
    bool m_searchPending = false;
    int m_groupId = 0;
    QString m_sortField = QStringLiteral("KUNNUM1");
    int m_sortDirection = 0;
    int m_filterField = 0;
    QString m_filterText;
    QString m_customerSql;
};
