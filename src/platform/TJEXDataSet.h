#pragma once

// TJEXDataSet - the query-backed data set every list and editor works on.
//
// Reading
//   TJEXDataSet ds(db);                         // a QSqlDatabase (the program's connection)
//   ds.setSql("SELECT ... FROM ZEITEN_STEMPEL S ... WHERE ... GROUP BY ... ORDER BY ...");
//   ds.deleteWhere();                           // drops every condition, the base's WHERE too
//   ds.addWhere("S.ZP_ID = :ZP_ID");            // each condition in (), joined with AND,
//   ds.addWhere("S.DEL_FLAG=0");                //   placed before GROUP BY / ORDER BY / LIMIT
//   ds.setOrderBy("BEGINN DESC");               // "" removes the ORDER BY (also the base's)
//   ds.setParam("ZP_ID", 15);                   // ":ZP_ID"; values are always bound, never pasted
//   ds.open();                                  // all rows are read once into memory, kept as
//                                               //   the server's texts and converted cell by cell when used
//   for (ds.first(); !ds.eof(); ds.next()) ds.field("NAME").asString();
//   ds.refresh();                               // re-read, keeping the current row by key
//   ds.refreshRowByKey(id);                     // re-read one row under the conditions and order: it is
//                                               //   renewed, moved, added or taken out; the others stay
//   ds.locate("ZP_ID", 7); ds.moveTo(row); ds.currentRow(); ds.rowCount();
//   ds.setIndexFieldNames("NAME DESC");         // re-sorts the loaded rows on the client
//   ds.setMasterSource(&master, "ZP_ID", "ZP_ID");  // re-opens on the master's row change
//
// Writing (one table; statements generated with bound parameters)
//   ds.setUpdatingTable("ZEITEN_STEMPEL");      // key fields default to its primary key
//   ds.setKeyFields({"ZS_ID"});
//   ds.setDefaultValues(true);                  // new rows start with the server's column defaults
//   ds.insert()/append()/edit(); ds.setValue("BEGINN", now); ds.post(); ds.cancel(); ds.remove();
//   ds.lastInsertId();                          // auto-increment key of the last insert (also set in the row)
//   ds.setSqlInsert/Update/Delete/Refresh(...)  // own statements: ":F" new value, ":Old_F" old value,
//                                               //   other names from setParam
//   ds.refreshRecord();                         // re-reads the current row (refresh SQL); done after
//                                               //   every post, so server-computed columns (STEMPEL) stay current
//   ds.setReadOnly(true);                       // edit/insert/remove refused with EDatabaseError
//   Generated UPDATE writes only the fields whose value changed and finds its row by key AND each of
//   those columns as it was read (the server's own text of it, NULL-safe, byte for byte: texts in
//   any letter case, floating-point, decimal and fractional date-time columns alike; long texts by
//   their MD5). Nothing changed: no UPDATE at all. INSERT writes the assigned and non-NULL fields.
//   An UPDATE or DELETE (generated or own) that touches no row throws ERecordChanged: another
//   user changed or deleted the row meanwhile. The row stays in its edit state; nothing is saved.
//   Moving to another row posts a modified row (cancels an unmodified one), like the platform did;
//   a data set whose rows are written by rules of their own leaves that to them (settlePending).
//
// Fields
//   ds.fieldDef("BEGINN").displayFormat = "dd.MM.yyyy hh:mm";   // settings kept by name across opens
//   ds.fieldDef("STEMPEL").readOnly = true;
//   ds.fieldDef("NAME").required = true;     // post() refuses NULL or blank text, naming the field
//   post() also refuses a changed text its column cannot hold (too many characters, or a character
//   outside the column's character set), naming the field by its label and the limit.
//   ds.addCalculatedField("ZEIT_STD", TJEXFieldKind::String, "Stunden");
//   ds.onCalcFields = [](TJEXDataSet& d) { d.setValue("ZEIT_STD", ...d.field("ZEIT").asInteger()...); };
//   ds.displayText("BEGINN"); ds.value(row, column); ds.displayText(row, column)
//
// Events (std::function members, each gets the data set). A before-handler
// refuses the operation by throwing EAbort (platform/EAbort.h): the operation
// then returns false and nothing changes. Database failures throw
// EDatabaseError and leave the row in its state; a lost connection is never
// re-established silently.
//   beforeOpen afterOpen beforeClose afterClose beforeScroll afterScroll
//   beforeInsert onNewRecord afterInsert beforeEdit afterEdit beforePost afterPost
//   beforeCancel afterCancel beforeDelete afterDelete beforeRefresh afterRefresh onCalcFields
// Qt signals (for models and binders): see the signals section.
//
// Companions: TJEXDataSetModel (QAbstractTableModel for grids), TJEXFieldBinder
// (editor widgets <-> fields), TJEXField (field accessor).

#include "platform/TJEXField.h"
#include "platform/TJEXFieldDef.h"
#include "platform/TJEXRowStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSqlQuery;

enum class TJEXDataSetState { Inactive, Browse, Edit, Insert };

class TJEXDataSet : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(TJEXDataSet&)>;

    explicit TJEXDataSet(QObject* parent = nullptr);
    explicit TJEXDataSet(const QSqlDatabase& db, QObject* parent = nullptr);
    ~TJEXDataSet() override;

    void setConnection(const QSqlDatabase& db) { m_db = db; }
    QSqlDatabase connection() const { return m_db; }

    // --- SQL ---
    void setSql(const QString& sql);          // base statement; conditions and order return to the base's
    QString baseSql() const { return m_baseSql; }
    QString sql() const;                      // the statement open() runs
    void addWhere(const QString& condition);
    void deleteWhere();
    QStringList conditions() const { return m_conditions; }
    void setOrderBy(const QString& orderBy);
    QString orderBy() const { return m_orderBy; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name.toUpper()); }
    void clearParams() { m_params.clear(); }

    // --- writing set-up ---
    void setUpdatingTable(const QString& table);
    QString updatingTable() const { return m_updatingTable; }
    void setKeyFields(const QStringList& fields) { m_keyFields = fields; }
    QStringList keyFields() const;
    void setDefaultValues(bool on) { m_defaultValues = on; }
    void setRefreshAfterPost(bool on) { m_refreshAfterPost = on; }
    void setSqlInsert(const QString& sql) { m_sqlInsert = sql; }
    void setSqlUpdate(const QString& sql) { m_sqlUpdate = sql; }
    void setSqlDelete(const QString& sql) { m_sqlDelete = sql; }
    void setSqlRefresh(const QString& sql) { m_sqlRefresh = sql; }
    QString sqlRefresh() const;               // the own one or the generated one
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    qint64 lastInsertId() const { return m_lastInsertId; }

    // --- opening ---
    void open();
    // False when a row still being edited stays (settlePending refused): nothing was closed.
    bool close();
    bool isOpen() const { return m_state != TJEXDataSetState::Inactive; }
    void refresh();
    bool refreshRecord();                     // false when the row is no longer found
    // Re-reads the row of this key under the open statement's conditions and
    // puts it where the order puts it, without reading the other rows: it is
    // renewed, moved, added (it entered the view) or taken out (it no longer
    // matches the conditions). A shown row becomes the current row. Where the
    // client cannot keep the server's order (an order by text or by an
    // expression, GROUP BY, LIMIT) the whole result is read again instead.
    // Runs the refresh and scroll handlers like refresh(). True when shown.
    bool refreshRowByKey(const QVariantList& key);
    bool refreshRowByKey(const QVariant& key) { return refreshRowByKey(QVariantList{key}); }
    // A refresh of one loaded row with values the caller read itself (a total
    // it keeps current by the rows it changed); row == rowCount() adds a row.
    // Fields not named keep their values. Nothing is written.
    void refreshRowValues(int row, const QVariantMap& values);

    // --- rows ---
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int currentRow() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    // The loaded row of this key (of the key fields), -1 when none; the
    // current row does not move. A whole-number key is found through an
    // index kept as rows come and go, without walking the rows.
    int rowOfKey(const QVariantList& key) const;
    int rowOfKey(const QVariant& key) const { return rowOfKey(QVariantList{key}); }
    bool locate(const QString& fields, const QVariant& value);
    bool locate(const QStringList& fields, const QVariantList& values);
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void setMasterSource(TJEXDataSet* master, const QString& masterField, const QString& paramName);

    // --- states ---
    TJEXDataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == TJEXDataSetState::Edit || m_state == TJEXDataSetState::Insert; }
    bool isModified() const { return m_modified; }
    bool edit();
    bool insert();
    bool append();
    bool post();
    void cancel();
    bool remove();
    // Before a move, a read or a close: posts a modified row, cancels an unmodified one
    // (or asks settlePending); false when refused, the row stays as it is.
    bool checkBrowseMode();

    // --- fields ---
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;        // -1 when unknown
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const TJEXFieldDef& fieldAt(int index) const { return *m_fields.at(size_t(index)); }
    TJEXFieldDef& fieldDef(const QString& name);      // settings of a field, kept by name (created on demand)
    void setFieldKind(const QString& name, TJEXFieldKind kind);  // e.g. a CHAR(1) "Y"/"N" stays String
    void addCalculatedField(const QString& name, TJEXFieldKind kind, const QString& label = {});
    TJEXField field(const QString& name);             // throws EDatabaseError for an unknown name
    TJEXField fieldByName(const QString& name) { return field(name); }

    // Current row (the edit buffer while editing; the row being calculated inside onCalcFields).
    QVariant value(const QString& name) const;
    QVariant value(int fieldIndex) const;
    QString displayText(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);
    void setValue(int fieldIndex, const QVariant& value);
    QVariant oldValue(const QString& name) const;

    // Any row, for grids (row 'current' shows the edit buffer).
    QVariant value(int row, int fieldIndex) const;
    QString displayText(int row, int fieldIndex) const;

    // --- events ---
    Handler beforeOpen, afterOpen, beforeClose, afterClose, beforeScroll, afterScroll;
    Handler beforeInsert, onNewRecord, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;
    Handler beforeRefresh, afterRefresh, onCalcFields;
    // Set: a row still being edited when the data set is to move, be read
    // again, be sorted or closed is neither posted nor cancelled here; this
    // saves or cancels it (true), or keeps it (false: the step is refused).
    std::function<bool(TJEXDataSet&)> settlePending;

signals:
    void aboutToReset();                  // rows are about to be replaced (open, close, refresh, sort)
    void resetDone();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowValuesChanged(int row);       // values of a row changed (edit buffer, post, refresh)
    void currentRowChanged(int row);
    void stateChanged(TJEXDataSetState state);
    void readOnlyChanged(bool readOnly);

private:
    // A cell as the server sent it: what a save compares the column with, so
    // another user's change is found whatever the column's type.
    struct ReadText {
        bool known = false;               // false: not kept (values from elsewhere)
        bool null = true;
        QByteArray bytes;
    };
    using ReadTexts = std::vector<ReadText>;  // one per data field

    // A row of the open result stays compact in m_store (`stored`) until it
    // is edited, inserted or calculated: then `values` holds every field.
    struct Row {
        int stored = -1;                  // row of m_store; -1: `values` only
        QVariantList values;              // data fields, then calculated fields; empty while compact
        bool calcValid = false;
        // The texts of a row read on its own or saved; none: m_store's texts of `stored`, if any.
        std::shared_ptr<const ReadTexts> texts;
    };

    void runHandler(const Handler& h);
    bool runBefore(const Handler& h);     // false when the handler threw EAbort
    void runAfter(const Handler& h);      // an EAbort only ends the handler
    void loadRows();                      // runs the SELECT and reads its rows anew
    void readResult(QSqlQuery& q);
    void buildFields(const QSqlRecord& record);
    void buildFields(const QList<TJEXRowStore::Column>& columns);
    QString boundStatement(const QString& sql, const std::function<QVariant(const QString&)>& param) const;
    QVariantList& materialized(int row) const;        // the row's values, converted once
    QVariant storedValue(int storedRow, int index) const;
    QVariant cell(int row, int index) const;          // one value, converted on demand
    QVariant normalized(const QVariant& v, const TJEXFieldDef& f) const;
    QVariant converted(const QVariant& v, const TJEXFieldDef& f) const;
    void execQuery(QSqlQuery& q, const QString& sql, const std::function<QVariant(const QString&)>& param) const;
    QVariant resolveParam(const QString& name) const;
    QVariant resolveRowParam(const QString& name, const QVariantList& newValues, const QVariantList& oldValues) const;
    void reopen(bool keepPosition);
    bool insertRow(bool atEnd);
    void setCurrent(int row, bool fireScroll);
    void updateBofEof();
    void dropCurrentRow();
    void setState(TJEXDataSetState s);
    void ensureCalc(int row) const;
    void calculate(QVariantList& values, int row) const;
    QVariantList& rowValuesForRead(int row) const;
    void requireBrowsable(const char* what) const;
    void requireWritable() const;
    int requiredFieldIndex(const QString& name) const;  // throws when there is no such field
    void checkRequiredFields() const;     // at post: throws EDatabaseError naming the field
    void checkTextsFit() const;           // at post: throws EDatabaseError naming the field and its limit
    bool fieldChanged(int index) const;   // the edit buffer's value differs from the row's as read
    QStringList writableFields() const;
    void execInsert();
    void execUpdate();
    void execDelete();
    bool comparesExactly(const QString& name) const;  // old value can be compared on the server
    void requireRowTouched(const QSqlQuery& q) const;  // throws ERecordChanged
    QString keyCondition() const;         // "`KEY` = :Old_KEY AND ..." of the updating table
    void applyServerDefaults(QVariantList& values);
    bool fetchRowInto(QVariantList& values, ReadTexts* texts = nullptr);
    ReadText readText(int row, int index) const;
    ReadTexts rowTexts(int row) const;
    QString unchangedMeanwhile(int index, QVariantMap& params) const;  // the column as it was read, or ""
    void sortRows();
    QVariantList keyValues(int row) const;
    struct OrderKey {
        int index;
        bool descending;
    };
    bool clientOrder(QList<OrderKey>& keys) const;  // false: the loaded order can't be kept on the client
    int findRow(const QVariantList& key) const;      // -1 when not loaded
    // The index of a single whole-number key: key -> row + m_keyBase. A row
    // added or taken out near either end shifts only the entries on that
    // side (m_keyBase absorbs the shift of the other), like the deque.
    int keyIndexField() const;                       // the one whole-number key field; -1 when none
    bool rowKey(int row, int field, qint64& key) const;  // false: the row has no key (yet)
    int indexedRow(qint64 key) const;                // -2 when there is no index; builds it when stale
    bool buildKeyIndex() const;                      // false when a key is not unique
    void shiftKeyRows(int field, int first, int last, qint64 by) const;  // rows [first, last)
    void keyRowInserted(int row);
    void keyRowRemoving(int row);
    void keyRowRekeyed(int row, bool hadKey, qint64 oldKey);
    void dropKeyIndex() const { m_keyIndex = KeyIndex::Stale; }
    bool fetchRowInView(const QVariantList& key, QVariantList& values, ReadTexts& texts, bool& unique);
    int placeFor(const QVariantList& values, const QList<OrderKey>& keys, int skipRow) const;
    void placeRow(int oldRow, QVariantList* values, ReadTexts texts, const QList<OrderKey>& keys);
    void reopenAt(const QVariantList& key);
    void onMasterChanged();

    QSqlDatabase m_db;
    QString m_baseSql;
    QString m_head, m_groupTail, m_limitTail;
    QStringList m_conditions;
    QString m_orderBy;
    QVariantMap m_params;                 // upper-case names

    QString m_updatingTable;
    QStringList m_keyFields;
    bool m_defaultValues = false;
    bool m_refreshAfterPost = true;
    QString m_sqlInsert, m_sqlUpdate, m_sqlDelete, m_sqlRefresh;
    bool m_readOnly = false;
    qint64 m_lastInsertId = 0;

    std::vector<TJEXFieldDef*> m_fields;  // fields of the open result, then calculated fields
    QHash<QString, int> m_fieldIndex;     // upper-case name -> index
    std::map<QString, TJEXFieldDef> m_defs;  // upper-case name -> settings (stable addresses)
    QStringList m_calcOrder;              // calculated fields in the order added
    int m_dataFieldCount = 0;

    // A deque: a row added, moved or taken out near either end (a new stamp
    // at the top of a newest-first list) shifts only the rows on that side.
    mutable std::deque<Row> m_rows;
    TJEXRowStore m_store;                 // the texts of the open result (MariaDB)
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    TJEXDataSetState m_state = TJEXDataSetState::Inactive;
    mutable QVariantList m_buffer;        // edit buffer
    QVariantList m_oldValues;             // the row before editing (NULLs for a new row)
    std::vector<bool> m_assigned;
    bool m_modified = false;
    mutable int m_calcRow = -2;           // row being calculated; -1 = the edit buffer; -2 = none
    mutable QVariantList* m_calcValues = nullptr;

    enum class KeyIndex { Stale, Current, Unusable };  // Unusable: rows without a unique key; scanned
    mutable KeyIndex m_keyIndex = KeyIndex::Stale;
    mutable QHash<qint64, qint64> m_keyRows;
    mutable qint64 m_keyBase = 0;

    QString m_indexFieldNames;
    QPointer<TJEXDataSet> m_master;
    QString m_masterField, m_masterParam;
    QList<QMetaObject::Connection> m_masterConnections;
};
