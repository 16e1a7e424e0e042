/*
 * Holds the rows of one SQL query in memory for browsing and editing, and writes changes back to
 * one updating table. setSql splits the statement so its conditions and order can change. loadRows
 * binds parameters as literals and reads the result either into a compact store, converted per
 * cell when used, or through a QSqlQuery. Edits live in a buffer with old values and assigned
 * flags until post writes an INSERT or a guarded UPDATE, or cancel drops them. A lazily built
 * index from whole-number keys to rows has to follow every row insertion, removal and rekeying.
 * Before-handlers can stop a step by throwing EAbort.
 */
#include "platform/TJEXDataSet.h"

#include "platform/EAbort.h"
#include "platform/EDatabaseError.h"
#include "platform/ERecordChanged.h"
#include "platform/SqlParameters.h"
#include "platform/SqlTrace.h"
#include "platform/TJEXDisplayFormat.h"
#include "platform/TJEXSqlText.h"
#include "platform/TJEXTableInfo.h"
#include "platform/TJEXTextFit.h"
#include "platform/TJEXWallClock.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <charconv>

namespace {

// Maps a driver field type to the program's field kind; text and any type not listed become
// String. Example: a one-character-wide char column becomes Boolean, and a wider one becomes
// Integer.
TJEXFieldKind kindOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool:
        return TJEXFieldKind::Boolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // TINYINT(1) is the server's boolean.
        return f.length() == 1 ? TJEXFieldKind::Boolean : TJEXFieldKind::Integer;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return TJEXFieldKind::Integer;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TJEXFieldKind::LargeInt;
    case QMetaType::Float:
    case QMetaType::Double:
        return TJEXFieldKind::Float;
    case QMetaType::QDateTime:
        return TJEXFieldKind::DateTime;
    case QMetaType::QDate:
        return TJEXFieldKind::Date;
    case QMetaType::QTime:
        return TJEXFieldKind::Time;
    case QMetaType::QByteArray:
        return TJEXFieldKind::Blob;
    default:
        return TJEXFieldKind::String;
    }
}

// The QVariant type a value of each kind has after conversion. readResult and normalized keep a
// value as read only when its type already matches this.
int storedTypeId(TJEXFieldKind kind)
{
    switch (kind) {
    case TJEXFieldKind::String: return QMetaType::QString;
    case TJEXFieldKind::Integer: return QMetaType::Int;
    case TJEXFieldKind::LargeInt: return QMetaType::LongLong;
    case TJEXFieldKind::Float: return QMetaType::Double;
    case TJEXFieldKind::Boolean: return QMetaType::Bool;
    case TJEXFieldKind::DateTime: return QMetaType::QDateTime;
    case TJEXFieldKind::Date: return QMetaType::QDate;
    case TJEXFieldKind::Time: return QMetaType::QTime;
    case TJEXFieldKind::Blob: return QMetaType::QByteArray;
    }
    return QMetaType::QString;
}

// Three-way order used for sorting and placing rows. A null sorts before every value and equals
// only another null. If either side is text, both compare as text ignoring letter case, so "abc"
// and "ABC" give 0. Otherwise QVariant ordering applies, and values it cannot order count as
// equal.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

// Equality for key search and locate. Unlike compareValues, text compares with letter case, so
// "abc" and "ABC" differ. Other values are the same when QVariant::compare calls them equivalent,
// as with an int 5 and a qint64 5.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

// Wraps an identifier in backticks and doubles any backtick inside it: a`b becomes `a``b`.
QString quoted(const QString& identifier)
{
    QString id = identifier;
    id.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + id + QLatin1Char('`');
}

EDatabaseError notFound(const QString& name)
{
    return EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
}

}  // namespace

// Takes the default connection without opening it.
TJEXDataSet::TJEXDataSet(QObject* parent) : QObject(parent), m_db(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false))
{
}

TJEXDataSet::TJEXDataSet(const QSqlDatabase& db, QObject* parent) : QObject(parent), m_db(db)
{
}

TJEXDataSet::~TJEXDataSet() = default;

// ---------------------------------------------------------------- SQL

void TJEXDataSet::setSql(const QString& sql)
{
    // The text is split once into head, WHERE, group tail, ORDER BY and limit tail, so addWhere
    // and setOrderBy change single parts and sql() puts them back together. Conditions and order
    // set earlier are replaced.
    m_baseSql = sql;
    const TJEXSqlText parts(sql);
    m_head = parts.head();
    m_groupTail = parts.groupTail();
    m_limitTail = parts.limitTail();
    m_conditions.clear();
    if (!parts.where().isEmpty())
        m_conditions << parts.where();
    m_orderBy = parts.orderBy();
}

QString TJEXDataSet::sql() const
{
    return TJEXSqlText::compose(m_head, m_conditions, m_groupTail, m_orderBy, m_limitTail);
}

void TJEXDataSet::addWhere(const QString& condition)
{
    // Blank conditions are ignored; others are added to the conditions taken from the statement's
    // own WHERE.
    if (!condition.trimmed().isEmpty())
        m_conditions << condition.trimmed();
}

void TJEXDataSet::deleteWhere()
{
    m_conditions.clear();
}

void TJEXDataSet::setOrderBy(const QString& orderBy)
{
    m_orderBy = orderBy.trimmed();
}

void TJEXDataSet::setParam(const QString& name, const QVariant& value)
{
    // Names are stored upper-case without a leading colon, so ":id" and "ID" name the same
    // parameter; resolveParam looks them up the same way.
    m_params.insert((name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper(), value);
}

// ---------------------------------------------------------------- set-up

void TJEXDataSet::setUpdatingTable(const QString& table)
{
    // Only letters, digits, _ and $ are accepted, since the name is placed into generated INSERT,
    // UPDATE and DELETE texts. An empty name clears the table.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!table.isEmpty() && !identifier.match(table).hasMatch())
        throw EDatabaseError(QStringLiteral("Ungültiger Tabellenname '%1'").arg(table));
    m_updatingTable = table;
    dropKeyIndex();  // the default key is the table's
}

QStringList TJEXDataSet::keyFields() const
{
    // Key fields set explicitly win. Otherwise the updating table's primary key is used, read only
    // while the connection is open; the result is an empty list otherwise.
    if (!m_keyFields.isEmpty() || m_updatingTable.isEmpty() || !m_db.isOpen())
        return m_keyFields;
    return TJEXTableInfo::of(m_db, m_updatingTable).primaryKey();
}

void TJEXDataSet::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    emit readOnlyChanged(on);
}

// Without an explicit statement, builds one that reads a single row by its key. It takes the
// query's head, compares each key column (qualified as the table appears in the head) with a
// parameter of the key's name, and keeps the group tail but no ORDER BY or limit. The result is
// empty without a table, a key or a qualifier.
QString TJEXDataSet::sqlRefresh() const
{
    if (!m_sqlRefresh.isEmpty())
        return m_sqlRefresh;
    const QStringList keys = keyFields();
    if (m_updatingTable.isEmpty() || keys.isEmpty())
        return {};
    const QString qualifier = TJEXSqlText::tableQualifier(m_head, m_updatingTable);
    if (qualifier.isEmpty())
        return {};
    QStringList conditions;
    for (const QString& k : keys)
        conditions << qualifier + QLatin1Char('.') + quoted(k) + QStringLiteral(" = :") + k;
    return TJEXSqlText::compose(m_head, {conditions.join(QStringLiteral(" AND "))}, m_groupTail, {}, {});
}

// ---------------------------------------------------------------- handlers

void TJEXDataSet::runHandler(const Handler& h)
{
    if (h)
        h(*this);
}

// An EAbort from a before-handler means the step is refused; any other exception passes on to the
// caller.
bool TJEXDataSet::runBefore(const Handler& h)
{
    try {
        runHandler(h);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

// The step has already happened when an after-handler runs, so an EAbort from it is dropped.
void TJEXDataSet::runAfter(const Handler& h)
{
    try {
        runHandler(h);
    } catch (const EAbort&) {
    }
}

// ---------------------------------------------------------------- running statements

QString TJEXDataSet::boundStatement(const QString& sql, const std::function<QVariant(const QString&)>& param) const
{
    // Every statement passes through here. It throws when the connection is closed, logs the text
    // without values, then replaces each named parameter with a literal from the given lookup. A
    // statement without parameters is sent as written.
    if (!m_db.isOpen())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"), 2006);
    qCDebug(lcSql).noquote() << sql;
    // Like every query of the program: parameters become literals escaped by
    // the connection's driver, so result columns read the same with or without them.
    const QStringList names = SqlParameters::names(sql);
    QVariantMap values;
    for (const QString& n : names)
        values.insert(n, param(n));
    return names.isEmpty() ? sql : SqlParameters::substitute(sql, values, m_db.driver());
}

// Runs the bound text on q, so the caller can read lastInsertId and the affected row count
// afterwards.
void TJEXDataSet::execQuery(QSqlQuery& q, const QString& sql, const std::function<QVariant(const QString&)>& param) const
{
    if (!q.exec(boundStatement(sql, param)))
        throw EDatabaseError::fromSqlError(q.lastError());
}

QVariant TJEXDataSet::resolveParam(const QString& name) const
{
    return m_params.value(name.toUpper());
}

// OLD_NAME gives the old value of field NAME and NAME gives its new value; any other name falls
// back to the values given with setParam. Example: for ":Old_ID" from keyCondition, the prefix
// matches in any case and ID's entry in oldValues is used. If no field X exists, OLD_X is looked
// up as a field name of its own.
QVariant TJEXDataSet::resolveRowParam(const QString& name, const QVariantList& newValues,
                                      const QVariantList& oldValues) const
{
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
        const int i = fieldIndex(name.mid(4));
        if (i >= 0)
            return oldValues.value(i);
    }
    const int i = fieldIndex(name);
    if (i >= 0)
        return newValues.value(i);
    return resolveParam(name);
}

// ---------------------------------------------------------------- fields

void TJEXDataSet::buildFields(const QSqlRecord& record)
{
    QList<TJEXRowStore::Column> columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append({record.fieldName(i), kindOf(record.field(i))});
    buildFields(columns);
}

// Rebuilds the field list from the result columns. Definitions in m_defs outlive a reopen, so
// labels, handlers and a kind fixed by setFieldKind stay; only name, position and an unfixed kind
// follow the result. Duplicate names get a numbered suffix: two columns NAME give NAME and NAME_1.
void TJEXDataSet::buildFields(const QList<TJEXRowStore::Column>& columns)
{
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < columns.size(); ++i) {
        QString name = columns.at(i).name;
        for (int n = 1; m_fieldIndex.contains(name.toUpper()); ++n)
            name = columns.at(i).name + QLatin1Char('_') + QString::number(n);
        TJEXFieldDef& def = m_defs[name.toUpper()];
        def.name = name;
        def.calculated = false;
        def.sqlIndex = i;
        if (!def.kindFixed)
            def.kind = columns.at(i).kind;
        m_fieldIndex.insert(name.toUpper(), int(m_fields.size()));
        m_fields.push_back(&def);
    }
    m_dataFieldCount = int(m_fields.size());
    // Calculated fields follow the data fields in the order they were added, so every index from
    // m_dataFieldCount on is calculated. A calculated name equal to a data column is skipped, and
    // the data column wins.
    for (const QString& calc : std::as_const(m_calcOrder)) {
        if (m_fieldIndex.contains(calc.toUpper()))
            continue;
        TJEXFieldDef& def = m_defs[calc.toUpper()];
        def.sqlIndex = -1;
        m_fieldIndex.insert(calc.toUpper(), int(m_fields.size()));
        m_fields.push_back(&def);
    }
}

QStringList TJEXDataSet::fieldNames() const
{
    QStringList names;
    for (const TJEXFieldDef* f : m_fields)
        names << f->name;
    return names;
}

int TJEXDataSet::fieldIndex(const QString& name) const
{
    return m_fieldIndex.value(name.toUpper(), -1);
}

int TJEXDataSet::requiredFieldIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw notFound(name);
    return i;
}

// Gets or creates the definition by upper-case name, so fields can be set up before the query is
// opened. The first spelling given becomes the field's name.
TJEXFieldDef& TJEXDataSet::fieldDef(const QString& name)
{
    TJEXFieldDef& def = m_defs[name.toUpper()];
    if (def.name.isEmpty())
        def.name = name;
    return def;
}

void TJEXDataSet::setFieldKind(const QString& name, TJEXFieldKind kind)
{
    TJEXFieldDef& def = fieldDef(name);
    def.kind = kind;
    def.kindFixed = true;
}

void TJEXDataSet::addCalculatedField(const QString& name, TJEXFieldKind kind, const QString& label)
{
    TJEXFieldDef& def = fieldDef(name);
    def.calculated = true;
    def.kind = kind;
    def.kindFixed = true;
    def.readOnly = false;
    if (!label.isEmpty())
        def.displayLabel = label;
    if (!m_calcOrder.contains(name, Qt::CaseInsensitive))
        m_calcOrder << name;
}

TJEXField TJEXDataSet::field(const QString& name)
{
    return TJEXField(this, requiredFieldIndex(name));
}

// A value already of the kind's type is kept. Date-times are the exception: they always go through
// converted, so their wall-clock fields are never shifted by a zone.
QVariant TJEXDataSet::normalized(const QVariant& v, const TJEXFieldDef& f) const
{
    if (v.isNull())
        return {};
    if (v.typeId() == storedTypeId(f.kind) && f.kind != TJEXFieldKind::DateTime)
        return v;
    return converted(v, f);
}

QVariant TJEXDataSet::converted(const QVariant& v, const TJEXFieldDef& f) const
{
    if (!v.isValid() || v.isNull())
        return {};
    // Empty text means no value for numbers and booleans: "" for an Integer field gives null, not
    // 0.
    const bool emptyText = v.typeId() == QMetaType::QString && v.toString().isEmpty();
    switch (f.kind) {
    case TJEXFieldKind::String:
        return v.toString();
    case TJEXFieldKind::Integer:
        return emptyText ? QVariant() : QVariant(v.toInt());
    case TJEXFieldKind::LargeInt:
        return emptyText ? QVariant() : QVariant(v.toLongLong());
    case TJEXFieldKind::Float:
        return emptyText ? QVariant() : QVariant(v.toDouble());
    case TJEXFieldKind::Boolean:
        if (emptyText)
            return {};
        if (v.typeId() == QMetaType::QString)
            return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return v.toLongLong() != 0 || v.toBool();
    case TJEXFieldKind::DateTime: {
        // The stored wall-clock fields, never shifted by a zone (see TJEXWallClock).
        const QDateTime dt = v.typeId() == QMetaType::QString ? TJEXWallClock::fromText(v.toString())
                                                              : TJEXWallClock::fromFields(v.toDateTime());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TJEXFieldKind::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TJEXFieldKind::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case TJEXFieldKind::Blob:
        return v.toByteArray();
    }
    return v;
}

// ---------------------------------------------------------------- opening

void TJEXDataSet::readResult(QSqlQuery& q)
{
    // Reads the whole forward-only result into rows of values. The target type of each data column
    // is looked up once, so a cell already of that type is kept without conversion. Calculated
    // cells start null and are filled on first use, because calcValid starts false.
    const int dataCount = m_dataFieldCount;
    const int total = fieldCount();
    std::vector<int> wanted(static_cast<size_t>(dataCount), 0);
    for (int i = 0; i < dataCount; ++i)
        wanted[size_t(i)] = storedTypeId(m_fields[size_t(i)]->kind);
    m_rows.clear();
    m_store.clear();
    while (q.next()) {
        Row row;
        row.values.reserve(total);
        for (int i = 0; i < dataCount; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                row.values.append(QVariant());
            else if (v.typeId() == wanted[size_t(i)] && wanted[size_t(i)] != QMetaType::QDateTime)
                row.values.append(v);
            else
                row.values.append(converted(v, *m_fields[size_t(i)]));
        }
        for (int i = dataCount; i < total; ++i)
            row.values.append(QVariant());
        m_rows.push_back(std::move(row));
    }
}

void TJEXDataSet::loadRows()
{
    // A MariaDB result is kept compact and converted cell by cell when used.
    const QString statement = boundStatement(sql(), [this](const QString& n) { return resolveParam(n); });
    // Row positions change wholesale, so the key index is dropped before anything is read.
    dropKeyIndex();
    // When the compact store takes the result, each row holds only its store position and an empty
    // value list, and is converted when first used. Otherwise the result is read through a
    // QSqlQuery. In both cases aboutToReset is emitted only after the statement has run.
    if (m_store.load(m_db, statement)) {
        emit aboutToReset();
        buildFields(m_store.columns());
        m_rows.clear();
        m_rows.resize(size_t(m_store.rowCount()));
        for (int r = 0; r < m_store.rowCount(); ++r)
            m_rows[size_t(r)].stored = r;
        sortRows();
        return;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(statement))
        throw EDatabaseError::fromSqlError(q.lastError());
    emit aboutToReset();
    buildFields(q.record());
    readResult(q);
    sortRows();
}

// Does nothing when the dataset is already open or beforeOpen aborts. The first row becomes
// current and bof is set; eof is set only when there are no rows.
void TJEXDataSet::open()
{
    if (isOpen())
        return;
    if (!runBefore(beforeOpen))
        return;
    loadRows();
    m_state = TJEXDataSetState::Browse;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit resetDone();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    runAfter(afterOpen);
    runAfter(afterScroll);
}

// beforeClose runs as an after-handler, so an EAbort from it cannot stop the close. Only
// settlePending can refuse the close, by leaving the row in edit mode, and then false is returned.
// Without settlePending, a pending edit is dropped without saving.
bool TJEXDataSet::close()
{
    if (!isOpen())
        return true;
    // Rows written by rules of their own are not dropped unasked.
    if (settlePending && !checkBrowseMode())
        return false;
    runAfter(beforeClose);
    emit aboutToReset();
    dropKeyIndex();
    m_rows.clear();
    m_store.clear();
    m_buffer.clear();
    m_oldValues.clear();
    m_modified = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_state = TJEXDataSetState::Inactive;
    emit resetDone();
    emit stateChanged(m_state);
    emit currentRowChanged(-1);
    runAfter(afterClose);
    return true;
}

// Reads the key values of a row through cell, so the current row being edited gives its buffer's
// values. The list is empty when the row is out of range or any key field is missing, and callers
// take that as "no key".
QVariantList TJEXDataSet::keyValues(int row) const
{
    QVariantList values;
    if (row < 0 || row >= rowCount())
        return values;
    for (const QString& k : keyFields()) {
        const int i = fieldIndex(k);
        if (i < 0)
            return {};
        values << cell(row, i);
    }
    return values;
}

// Reads the query again. With keepPosition, the row with the current row's key values becomes
// current. If none matches or there is no key, the old position clamped to the new row count is
// used. Example: on row 7 of 10 with the key gone and 5 rows left, row 4 becomes current.
void TJEXDataSet::reopen(bool keepPosition)
{
    const QStringList keys = keyFields();
    const QVariantList keep = keepPosition ? keyValues(m_current) : QVariantList();
    const int oldRow = m_current;
    loadRows();
    m_current = m_rows.empty() ? -1 : 0;
    if (keepPosition && !m_rows.empty()) {
        m_current = std::clamp(oldRow, 0, rowCount() - 1);
        if (!keep.isEmpty()) {
            for (int r = 0; r < rowCount(); ++r) {
                if (keyValues(r) == keep) {
                    m_current = r;
                    break;
                }
            }
        }
    }
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    emit resetDone();
    emit currentRowChanged(m_current);
}

void TJEXDataSet::refresh()
{
    // A pending edit is settled first; if that fails or beforeRefresh aborts, nothing is read.
    requireBrowsable("refresh");
    if (!checkBrowseMode())
        return;
    if (!runBefore(beforeRefresh))
        return;
    reopen(true);
    runAfter(afterRefresh);
    runAfter(afterScroll);
}

// Reads one row again with sqlRefresh and copies its columns, matched by name, into values.
// Calculated fields and unknown columns are left as they are. Returns false when there is no
// refresh statement or no row comes back. Parameters are bound before values change: OLD_ names
// read the copy, and plain names read the values passed in.
bool TJEXDataSet::fetchRowInto(QVariantList& values, ReadTexts* texts)
{
    const QString refreshSql = sqlRefresh();
    if (refreshSql.isEmpty())
        return false;
    const QVariantList old = values;
    const QString statement =
        boundStatement(refreshSql, [&](const QString& n) { return resolveRowParam(n, values, old); });
    // Read like the open result, so the row keeps the server's texts as well.
    TJEXRowStore one;
    if (one.load(m_db, statement)) {
        if (one.rowCount() == 0)
            return false;
        for (int c = 0; c < one.columnCount(); ++c) {
            const int i = fieldIndex(one.columns().at(c).name);
            if (i < 0 || i >= m_dataFieldCount)
                continue;
            values[i] = one.value(0, c, m_fields[size_t(i)]->kind);
            if (texts)
                (*texts)[size_t(i)] = ReadText{true, one.isNull(0, c), one.text(0, c).toByteArray()};
        }
        return true;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(statement))
        throw EDatabaseError::fromSqlError(q.lastError());
    if (!q.next())
        return false;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        const int i = fieldIndex(rec.fieldName(c));
        if (i < 0 || i >= m_dataFieldCount)
            continue;
        values[i] = normalized(q.value(c), *m_fields[size_t(i)]);
        // A row read through QSqlQuery brings no server texts, so the field's text becomes
        // unknown.
        if (texts)
            (*texts)[size_t(i)] = ReadText{};
    }
    return true;
}

bool TJEXDataSet::refreshRecord()
{
    requireBrowsable("refreshRecord");
    if (m_current < 0)
        return false;
    if (isEditing()) {
        // The row itself stays as read: the save compares with it.
        if (!fetchRowInto(m_buffer))
            return false;
        // Calculated fields are worked out again on the fresh buffer; row -1 marks the buffer
        // rather than a stored row as the row being calculated.
        calculate(m_buffer, -1);
    } else {
        // The row's server texts are copied first and only the columns read back are replaced, so
        // the other columns keep what was read before.
        ReadTexts texts = rowTexts(m_current);
        if (!fetchRowInto(materialized(m_current), &texts))
            return false;
        m_rows[size_t(m_current)].texts = std::make_shared<const ReadTexts>(std::move(texts));
    }
    m_rows[size_t(m_current)].calcValid = false;
    emit rowValuesChanged(m_current);
    return true;
}

// Returns the server's text of a cell. It comes from the row's own texts when the program wrote or
// refreshed the row, and otherwise from the compact store. It is unknown for calculated fields and
// for rows read without the store.
TJEXDataSet::ReadText TJEXDataSet::readText(int row, int index) const
{
    const Row& r = m_rows[size_t(row)];
    if (r.texts)
        return size_t(index) < r.texts->size() ? (*r.texts)[size_t(index)] : ReadText{};
    if (r.stored < 0 || index >= m_dataFieldCount)
        return {};
    const int column = m_fields[size_t(index)]->sqlIndex;
    return ReadText{true, m_store.isNull(r.stored, column), m_store.text(r.stored, column).toByteArray()};
}

TJEXDataSet::ReadTexts TJEXDataSet::rowTexts(int row) const
{
    ReadTexts texts = ReadTexts(size_t(m_dataFieldCount));
    if (row < 0 || row >= rowCount())
        return texts;
    for (int i = 0; i < m_dataFieldCount; ++i)
        texts[size_t(i)] = readText(row, i);
    return texts;
}

// ---------------------------------------------------------------- one row by key

bool TJEXDataSet::clientOrder(QList<OrderKey>& keys) const
{
    keys.clear();
    if (!m_groupTail.isEmpty() || !m_limitTail.isEmpty())
        return false;
    if (!m_indexFieldNames.isEmpty()) {
        // Sorted here: the same comparison places the row.
        for (const QString& part : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            const int i = fieldIndex(words.value(0));
            if (i < 0)
                continue;  // sortRows passes over it as well
            // A calculated sort field is not known for a row fetched on its own, so placing is
            // refused.
            if (i >= m_dataFieldCount)
                return false;
            keys << OrderKey{i, words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
        }
        return true;
    }
    // Sorted by the server: plain result columns whose values compare here as
    // there. Texts follow the column's collation, so they never qualify.
    static const QRegularExpression term(QStringLiteral("^([A-Za-z_][A-Za-z0-9_$]*)(?:\\s+(ASC|DESC))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Example: "ID DESC, CREATED" qualifies if both are non-text data columns. "UPPER(NAME)" or a
    // qualified "t.ID" does not match the pattern and forces a full reread.
    for (const QString& part : m_orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = term.match(part.trimmed());
        if (!m.hasMatch())
            return false;
        const int i = fieldIndex(m.captured(1));
        if (i < 0 || i >= m_dataFieldCount)
            return false;
        const TJEXFieldKind kind = m_fields[size_t(i)]->kind;
        if (kind == TJEXFieldKind::String || kind == TJEXFieldKind::Blob)
            return false;
        keys << OrderKey{i, m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
    }
    return true;
}

// Finds the row with the given key values in three steps: the current row first, then the key
// index when the key is a single whole number, and finally a walk over all rows. Returns -1 when
// no row matches or the key list differs in size from keyFields.
int TJEXDataSet::findRow(const QVariantList& key) const
{
    const QStringList names = keyFields();
    if (names.isEmpty() || names.size() != key.size())
        return -1;
    const auto sameKey = [&key](const QVariantList& values) {
        if (values.size() != key.size())
            return false;
        for (qsizetype k = 0; k < key.size(); ++k)
            if (!sameValue(values.at(k), key.at(k)))
                return false;
        return true;
    };
    if (m_current >= 0 && sameKey(keyValues(m_current)))
        return m_current;
    if (keyIndexField() >= 0 && !key.at(0).isNull()) {
        bool whole = false;
        const qint64 number = key.at(0).toLongLong(&whole);
        // A non-whole key gives -2, and so does an unusable index; in both cases the walk decides.
        // A -1 from the index is final.
        const int row = whole ? indexedRow(number) : -2;
        // The row being edited shows its edit buffer: the walk below decides.
        if (row == -1 || (row >= 0 && !(isEditing() && row == m_current)))
            return row;
    }
    // Whole-number keys are compared with the stored texts: no conversion per row.
    struct Part {
        int index;
        int sqlIndex;
        QByteArray text;  // null: compare values
    };
    std::vector<Part> parts;
    for (qsizetype k = 0; k < names.size(); ++k) {
        const int i = fieldIndex(names.at(k));
        if (i < 0 || i >= m_dataFieldCount)
            return -1;
        const TJEXFieldDef& f = *m_fields[size_t(i)];
        QByteArray text;
        bool whole = false;
        const qint64 number = key.at(k).toLongLong(&whole);
        // For an Integer or LargeInt key field with a whole-number key, the key becomes decimal
        // text once. Compact rows then compare store bytes without converting: key 42 matches a
        // stored "42".
        if ((f.kind == TJEXFieldKind::Integer || f.kind == TJEXFieldKind::LargeInt) && whole && !key.at(k).isNull())
            text = QByteArray::number(number);
        parts.push_back({i, f.sqlIndex, text});
    }
    for (int r = 0; r < rowCount(); ++r) {
        const Row& row = m_rows[size_t(r)];
        // A row that holds values, because it was written, edited or materialized, is compared by
        // value through cell; cell also returns the edit buffer for the current row.
        const bool compact = row.values.isEmpty() && row.stored >= 0;
        bool match = true;
        for (size_t k = 0; k < parts.size() && match; ++k) {
            const Part& p = parts[k];
            if (compact && !p.text.isNull())
                match = !m_store.isNull(row.stored, p.sqlIndex) && m_store.text(row.stored, p.sqlIndex) == p.text;
            else
                match = sameValue(cell(r, p.index), key.at(qsizetype(k)));
        }
        if (match)
            return r;
    }
    return -1;
}

int TJEXDataSet::rowOfKey(const QVariantList& key) const
{
    return isOpen() ? findRow(key) : -1;
}

// The index is used only for a single key field that is a data column of kind Integer or LargeInt.
// Returns that field's index, or -1.
int TJEXDataSet::keyIndexField() const
{
    const QStringList names = keyFields();
    if (names.size() != 1)
        return -1;
    const int i = fieldIndex(names.constFirst());
    if (i < 0 || i >= m_dataFieldCount)
        return -1;
    const TJEXFieldKind kind = m_fields[size_t(i)]->kind;
    return kind == TJEXFieldKind::Integer || kind == TJEXFieldKind::LargeInt ? i : -1;
}

// Reads a row's key as a whole number. For a compact row the stored text must be an integer from
// start to end: "42" gives 42, while "42.0" or empty text fail. A null also gives false, so rows
// without a key stay out of the index.
bool TJEXDataSet::rowKey(int row, int field, qint64& key) const
{
    const Row& r = m_rows[size_t(row)];
    if (r.values.isEmpty() && r.stored >= 0) {
        const int column = m_fields[size_t(field)]->sqlIndex;
        if (m_store.isNull(r.stored, column))
            return false;
        const QByteArrayView text = m_store.text(r.stored, column);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        return error == std::errc() && end == text.data() + text.size();
    }
    const QVariant& value = r.values.at(field);
    bool whole = false;
    key = value.toLongLong(&whole);
    return whole && !value.isNull();
}

// Maps each key to its row position plus m_keyBase, which is reset to 0 here. Rows without a key
// are skipped. A key found twice makes the index Unusable, and findRow then walks the rows.
bool TJEXDataSet::buildKeyIndex() const
{
    m_keyRows.clear();
    m_keyBase = 0;
    m_keyIndex = KeyIndex::Unusable;
    const int field = keyIndexField();
    if (field < 0)
        return false;
    m_keyRows.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        qint64 key = 0;
        if (!rowKey(r, field, key))
            continue;  // a new row, not saved yet
        if (m_keyRows.contains(key)) {
            m_keyRows.clear();  // one key on several rows (a join): the rows are walked
            return false;
        }
        m_keyRows.insert(key, r);
    }
    m_keyIndex = KeyIndex::Current;
    return true;
}

// Returns the row of key, -1 when the index has no such key, or -2 when the index cannot be used.
// An entry is checked against the row it points to. If they disagree, the index is rebuilt and
// looked up again; after two failed tries, -2 lets the walk decide.
int TJEXDataSet::indexedRow(qint64 key) const
{
    if (m_keyIndex == KeyIndex::Stale)
        buildKeyIndex();
    for (int attempt = 0; attempt < 2 && m_keyIndex == KeyIndex::Current; ++attempt) {
        const auto it = m_keyRows.constFind(key);
        if (it == m_keyRows.cend())
            return -1;
        const qint64 row = *it - m_keyBase;
        qint64 found = 0;
        if (row >= 0 && row < rowCount() && rowKey(int(row), keyIndexField(), found) && found == key)
            return int(row);
        buildKeyIndex();  // out of step with the rows: read anew once
    }
    return -2;
}

// Adds by to the stored position of each keyed row in [first, last). Insertion and removal use it
// so that only the shorter side of the list is adjusted.
void TJEXDataSet::shiftKeyRows(int field, int first, int last, qint64 by) const
{
    for (int r = first; r < last; ++r) {
        qint64 key = 0;
        if (!rowKey(r, field, key))
            continue;
        const auto it = m_keyRows.find(key);
        if (it != m_keyRows.end())
            *it += by;
    }
}

// Called once the row is in place.
void TJEXDataSet::keyRowInserted(int row)
{
    if (m_keyIndex != KeyIndex::Current)
        return;
    const int field = keyIndexField();
    // Entries hold position plus m_keyBase, so only the side of the new row with fewer rows is
    // adjusted. Example: inserting at 2 of 10 rows decrements m_keyBase, which moves every entry
    // one row on, then shifts rows 0 and 1 back by -1. Inserting at 8 shifts only rows 9 and 10 by
    // +1.
    if (row < rowCount() - 1 - row) {
        --m_keyBase;  // the rows after it keep their entries
        shiftKeyRows(field, 0, row, -1);
    } else {
        shiftKeyRows(field, row + 1, rowCount(), 1);
    }
    qint64 key = 0;
    if (!rowKey(row, field, key))
        return;
    // A key already in the index means two rows share it, so the index is given up.
    if (m_keyRows.contains(key))
        m_keyIndex = KeyIndex::Unusable;
    else
        m_keyRows.insert(key, row + m_keyBase);
}

// Called before the row is taken out.
void TJEXDataSet::keyRowRemoving(int row)
{
    if (m_keyIndex != KeyIndex::Current)
        return;
    const int field = keyIndexField();
    qint64 key = 0;
    if (rowKey(row, field, key))
        m_keyRows.remove(key);
    // Works as keyRowInserted does, in reverse, before the erase. Example: removing row 1 of 10
    // increments m_keyBase so rows 2 to 9 map one lower, and row 0 is shifted by +1 to stay in
    // place.
    if (row < rowCount() - 1 - row) {
        ++m_keyBase;  // the rows after it keep their entries
        shiftKeyRows(field, 0, row, 1);
    } else {
        shiftKeyRows(field, row + 1, rowCount(), -1);
    }
}

// A row saved with another key (a new row got its key).
void TJEXDataSet::keyRowRekeyed(int row, bool hadKey, qint64 oldKey)
{
    if (m_keyIndex != KeyIndex::Current)
        return;
    qint64 key = 0;
    const bool hasKey = rowKey(row, keyIndexField(), key);
    // Nothing changes when the row had no key and still has none, or kept the same key. Otherwise
    // the old entry goes and the new one is added. Example: a new row saved with id 31 had no key,
    // so 31 is inserted at its position.
    if (hadKey == hasKey && (!hasKey || key == oldKey))
        return;
    if (hadKey)
        m_keyRows.remove(oldKey);
    if (!hasKey)
        return;
    if (m_keyRows.contains(key))
        m_keyIndex = KeyIndex::Unusable;
    else
        m_keyRows.insert(key, row + m_keyBase);
}

// Reads the row with the given key through the query's own head and conditions, so a row that no
// longer fits the view comes back as not found. Key columns are compared with parameters
// TJEX_KEY_0, TJEX_KEY_1 and so on, bound from key by position. unique turns false when several
// rows match, or when the compact read's columns differ from the data fields; the caller then
// reads everything again.
bool TJEXDataSet::fetchRowInView(const QVariantList& key, QVariantList& values, ReadTexts& texts, bool& unique)
{
    const QStringList names = keyFields();
    const QString qualifier = TJEXSqlText::tableQualifier(m_head, m_updatingTable);
    if (names.isEmpty() || names.size() != key.size() || qualifier.isEmpty())
        throw EDatabaseError(QStringLiteral("Keine Schlüsselfelder für %1 angegeben").arg(m_updatingTable));
    static const QString keyParam = QStringLiteral("TJEX_KEY_");
    QStringList byKey;
    for (qsizetype k = 0; k < names.size(); ++k)
        byKey << qualifier + QLatin1Char('.') + quoted(names.at(k)) + QStringLiteral(" = :") + keyParam + QString::number(k);
    const QString statement = boundStatement(
        TJEXSqlText::compose(m_head, QStringList(m_conditions) << byKey.join(QStringLiteral(" AND ")), {}, {}, {}),
        [&](const QString& n) {
            if (n.startsWith(keyParam, Qt::CaseInsensitive))
                return key.value(n.mid(keyParam.size()).toInt());
            return resolveParam(n);
        });
    values = QVariantList(fieldCount());
    texts = ReadTexts(size_t(m_dataFieldCount));
    // Read like the open result, so the row holds the values a full read gives.
    TJEXRowStore one;
    if (one.load(m_db, statement)) {
        unique = one.rowCount() <= 1 && one.columnCount() == m_dataFieldCount;
        if (one.rowCount() == 0)
            return false;
        for (int i = 0; i < m_dataFieldCount && unique; ++i) {
            const int column = m_fields[size_t(i)]->sqlIndex;
            values[i] = one.value(0, column, m_fields[size_t(i)]->kind);
            texts[size_t(i)] = ReadText{true, one.isNull(0, column), one.text(0, column).toByteArray()};
        }
        return true;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(statement))
        throw EDatabaseError::fromSqlError(q.lastError());
    if (!q.next())
        return false;
    for (int i = 0; i < m_dataFieldCount; ++i)
        values[i] = normalized(q.value(m_fields[size_t(i)]->sqlIndex), *m_fields[size_t(i)]);
    unique = !q.next();
    return true;
}

// Binary search for the position of values among the rows ordered by keys, placed after rows that
// sort equal. skipRow, the row being replaced, is left out, so the result is a position in the
// list without it. Example: rows sorted 1,3,3,5 and value 3 give 3. With skipRow 1, the rows
// looked at are 1,3,5 and the result is 2.
int TJEXDataSet::placeFor(const QVariantList& values, const QList<OrderKey>& keys, int skipRow) const
{
    const auto compareTo = [&](int row) {
        for (const OrderKey& k : keys) {
            const int c = compareValues(values.at(k.index), cell(row, k.index));
            if (c != 0)
                return k.descending ? -c : c;
        }
        return 0;
    };
    // After the rows that sort equal, among the others without skipRow.
    int low = 0;
    int high = rowCount() - (skipRow >= 0 ? 1 : 0);
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int row = skipRow >= 0 && mid >= skipRow ? mid + 1 : mid;
        if (compareTo(row) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// Applies a row fetched on its own. Null values removes oldRow, oldRow -1 inserts, and both
// together move the row. A row that stays at its position is updated in place, with one
// rowValuesChanged instead of remove and insert signals. Without sort keys, a changed row keeps
// its place and a new one is appended.
void TJEXDataSet::placeRow(int oldRow, QVariantList* values, ReadTexts texts, const QList<OrderKey>& keys)
{
    const int current = m_current;
    int newRow = -1;
    if (values)
        newRow = keys.isEmpty() ? (oldRow >= 0 ? oldRow : rowCount()) : placeFor(*values, keys, oldRow);
    if (values && oldRow >= 0 && newRow == oldRow) {
        Row& row = m_rows[size_t(oldRow)];
        row.stored = -1;
        row.values = std::move(*values);
        row.calcValid = false;
        row.texts = std::make_shared<const ReadTexts>(std::move(texts));
        emit rowValuesChanged(oldRow);
    } else {
        if (oldRow >= 0) {
            emit rowAboutToBeRemoved(oldRow);
            keyRowRemoving(oldRow);
            m_rows.erase(m_rows.begin() + oldRow);
            emit rowRemoved(oldRow);
        }
        if (values) {
            emit rowAboutToBeInserted(newRow);
            m_rows.insert(m_rows.begin() + newRow, Row{-1, std::move(*values), false, std::make_shared<const ReadTexts>(std::move(texts))});
            keyRowInserted(newRow);
            emit rowInserted(newRow);
        }
    }
    // The current row follows a placed row. After a removal it stays on the same record, or moves
    // to the row that took the removed one's place (the last row if the removed one was at the
    // end). Example: current 5 with row 2 removed gives 4.
    if (values)
        m_current = newRow;
    else if (oldRow >= 0)
        m_current = current == oldRow ? std::min(oldRow, rowCount() - 1) : (current > oldRow ? current - 1 : current);
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    emit currentRowChanged(m_current);
}

// Reads everything again. The row with key then becomes current, or the old position clamped to
// the new row count when the key is gone.
void TJEXDataSet::reopenAt(const QVariantList& key)
{
    const int oldRow = m_current;
    loadRows();
    m_current = m_rows.empty() ? -1 : std::clamp(oldRow, 0, rowCount() - 1);
    const int found = findRow(key);
    if (found >= 0)
        m_current = found;
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    emit resetDone();
    emit currentRowChanged(m_current);
}

// Brings one row in line with the database and returns whether it is shown afterwards. When the
// order can be reproduced here, only that row is read and placed, or removed if it no longer
// matches. Otherwise, or when the key is not unique, the whole query is read again.
bool TJEXDataSet::refreshRowByKey(const QVariantList& key)
{
    requireBrowsable("refreshRowByKey");
    if (!checkBrowseMode())
        return false;
    if (!runBefore(beforeRefresh))
        return false;
    QList<OrderKey> order;
    bool shown = false;
    QVariantList values;
    ReadTexts texts;
    bool unique = true;
    if (!clientOrder(order)) {
        reopenAt(key);
        shown = findRow(key) >= 0;
    } else if (const bool found = fetchRowInView(key, values, texts, unique); !unique) {
        reopenAt(key);  // one key, several rows (a join): the full read decides
        shown = findRow(key) >= 0;
    } else {
        placeRow(findRow(key), found ? &values : nullptr, std::move(texts), order);
        shown = found;
    }
    runAfter(afterRefresh);
    runAfter(afterScroll);
    return shown;
}

// Puts values the caller already has into a row without reading the database; a row equal to
// rowCount appends a new row. Each value is converted to its field's kind, and an unknown field
// name throws.
void TJEXDataSet::refreshRowValues(int row, const QVariantMap& values)
{
    requireBrowsable("refreshRowValues");
    if (row < 0 || row > rowCount())
        throw EDatabaseError(QStringLiteral("Zeile %1 außerhalb des Bereichs").arg(row));
    if (!checkBrowseMode())
        return;
    if (!runBefore(beforeRefresh))
        return;
    const bool added = row == rowCount();
    QVariantList fresh = added ? QVariantList(fieldCount()) : materialized(row);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int i = requiredFieldIndex(it.key());
        fresh[i] = converted(it.value(), *m_fields[size_t(i)]);
    }
    if (added) {
        emit rowAboutToBeInserted(row);
        m_rows.push_back(Row{-1, fresh, false, nullptr});
        keyRowInserted(row);
        emit rowInserted(row);
        if (m_current < 0)
            m_current = row;
    } else {
        ReadTexts texts = rowTexts(row);
        for (auto it = values.begin(); it != values.end(); ++it)
            if (const int i = fieldIndex(it.key()); i >= 0 && i < m_dataFieldCount)
                texts[size_t(i)] = ReadText{};  // not as the server sent it
        // The row's key is read before and after the change, since the new values may change the
        // key the index holds.
        const int keyField = keyIndexField();
        qint64 oldKey = 0;
        const bool hadKey = keyField >= 0 && rowKey(row, keyField, oldKey);
        Row& r = m_rows[size_t(row)];
        r.values = fresh;
        r.calcValid = false;
        r.texts = std::make_shared<const ReadTexts>(std::move(texts));
        if (keyField >= 0)
            keyRowRekeyed(row, hadKey, oldKey);
        emit rowValuesChanged(row);
    }
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    emit currentRowChanged(m_current);
    runAfter(afterRefresh);
    runAfter(afterScroll);
}

// ---------------------------------------------------------------- navigation

void TJEXDataSet::requireBrowsable(const char* what) const
{
    if (!isOpen())
        throw EDatabaseError(QStringLiteral("Datenmenge ist geschlossen (%1)").arg(QLatin1String(what)));
}

void TJEXDataSet::requireWritable() const
{
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("Die Datenmenge ist schreibgeschützt"));
}

void TJEXDataSet::updateBofEof()
{
    m_bof = m_rows.empty();
    m_eof = m_rows.empty();
}

// With fireScroll, beforeScroll can refuse the move with EAbort, and the current row stays as it
// was.
void TJEXDataSet::setCurrent(int row, bool fireScroll)
{
    if (fireScroll && !runBefore(beforeScroll))
        return;
    m_current = row;
    updateBofEof();
    emit currentRowChanged(m_current);
    if (fireScroll)
        runAfter(afterScroll);
}

void TJEXDataSet::moveTo(int row)
{
    requireBrowsable("moveTo");
    if (m_rows.empty())
        return;
    row = std::clamp(row, 0, rowCount() - 1);
    if (row == m_current) {
        updateBofEof();
        return;
    }
    // A pending row saved or dropped on the way may move the others: the row asked for is found by its key.
    const QVariantList target = isEditing() ? keyValues(row) : QVariantList();
    // Settling the edit can remove a row (a cancelled insert) or empty the list, so the checks are
    // made again. Example: while inserting at 3 and moving to 6, the cancel removes row 3, so row
    // 6's record is now at 5 and is found by its key.
    if (!checkBrowseMode() || m_rows.empty())
        return;
    const int found = target.isEmpty() ? -1 : findRow(target);
    row = found >= 0 ? found : std::clamp(row, 0, rowCount() - 1);
    setCurrent(row, true);
}

void TJEXDataSet::first()
{
    moveTo(0);
    m_bof = true;
}

void TJEXDataSet::last()
{
    moveTo(rowCount() - 1);
    m_eof = true;
}

void TJEXDataSet::next()
{
    requireBrowsable("next");
    if (m_current >= rowCount() - 1) {
        // At the last row, eof is set only once a pending edit is settled, so a loop ends after
        // the last row's changes are saved.
        if (!checkBrowseMode())
            return;
        m_eof = true;
        return;
    }
    const int before = m_current;
    moveTo(m_current + 1);
    if (m_current == before)
        m_eof = true;  // the move was refused: end loops instead of spinning
}

void TJEXDataSet::prior()
{
    requireBrowsable("prior");
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
}

// Several names are separated by ';'. With more than one name the value has to be a QVariantList
// in the same order; otherwise the further fields are compared with no value.
bool TJEXDataSet::locate(const QString& fields, const QVariant& value)
{
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() > 1 && value.typeId() == QMetaType::QVariantList)
        return locate(names, value.toList());
    return locate(names, QVariantList{value});
}

// Field names are checked before any pending edit is settled, so an unknown name throws without
// saving. Matching uses sameValue, so text is compared with letter case. The first matching row
// becomes current, with scroll handlers, unless it already is current.
bool TJEXDataSet::locate(const QStringList& fields, const QVariantList& values)
{
    requireBrowsable("locate");
    QList<int> indexes;
    for (const QString& f : fields) {
        const int i = fieldIndex(f.trimmed());
        if (i < 0)
            throw notFound(f);
        indexes << i;
    }
    if (!checkBrowseMode())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        bool match = true;
        for (int k = 0; k < indexes.size() && match; ++k)
            match = sameValue(value(r, indexes[k]), values.value(k));
        if (match) {
            if (r != m_current)
                setCurrent(r, true);
            return true;
        }
    }
    return false;
}

void TJEXDataSet::setIndexFieldNames(const QString& fields)
{
    // An open dataset is sorted at once; a closed one is sorted on its next open. Example:
    // "NAME;CREATED DESC".
    m_indexFieldNames = fields.trimmed();
    if (!isOpen() || m_rows.empty())
        return;
    if (!checkBrowseMode())
        return;
    emit aboutToReset();
    sortRows();
    emit resetDone();
    emit currentRowChanged(m_current);
}

// Sorts the rows by m_indexFieldNames and skips unknown names. Calculated sort fields are
// calculated for every row first, and each sort value is read once. The sort is stable, so rows
// that compare equal keep the server's order, and the current row is followed to its new place.
// The key index is dropped, since positions change.
void TJEXDataSet::sortRows()
{
    if (m_indexFieldNames.isEmpty() || m_rows.size() < 2)
        return;
    struct Key {
        int index;
        bool descending;
    };
    QList<Key> keys;
    for (const QString& part : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int i = fieldIndex(words.value(0));
        if (i < 0)
            continue;
        keys << Key{i, words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
        if (i >= m_dataFieldCount)
            for (int r = 0; r < rowCount(); ++r)
                ensureCalc(r);
    }
    if (keys.isEmpty())
        return;
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Each sort value is converted once, not at every comparison.
    std::vector<std::vector<QVariant>> sortValues(size_t(keys.size()));
    for (int k = 0; k < keys.size(); ++k) {
        sortValues[size_t(k)].reserve(m_rows.size());
        for (int r = 0; r < rowCount(); ++r)
            sortValues[size_t(k)].push_back(cell(r, keys.at(k).index));
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < keys.size(); ++k) {
            const Key& key = keys.at(k);
            const int c = compareValues(sortValues[size_t(k)][size_t(a)], sortValues[size_t(k)][size_t(b)]);
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::deque<Row> sorted;
    int newCurrent = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == m_current)
            newCurrent = int(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    dropKeyIndex();
    if (m_current >= 0)
        m_current = newCurrent;
}

// Makes this dataset follow master's current row. Each change of master's row, reset or state
// hands the value of masterField to paramName, and the query is read again when that value
// differs. Earlier connections are cut first, so only one master is followed, and a null master
// just detaches. The parameter is set at once, but the dataset is not reopened here.
void TJEXDataSet::setMasterSource(TJEXDataSet* master, const QString& masterField, const QString& paramName)
{
    for (const auto& c : std::as_const(m_masterConnections))
        disconnect(c);
    m_masterConnections.clear();
    m_master = master;
    m_masterField = masterField;
    m_masterParam = paramName;
    if (!master)
        return;
    m_masterConnections << connect(master, &TJEXDataSet::currentRowChanged, this, &TJEXDataSet::onMasterChanged);
    m_masterConnections << connect(master, &TJEXDataSet::resetDone, this, &TJEXDataSet::onMasterChanged);
    m_masterConnections << connect(master, &TJEXDataSet::stateChanged, this, &TJEXDataSet::onMasterChanged);
    if (master->isOpen() && master->currentRow() >= 0 && master->hasField(masterField))
        setParam(paramName, master->value(masterField));
}

// A closed master closes this dataset. The parameter becomes null when the master has no current
// row or lacks the field. The query is read again only when the value changed and a pending edit
// could be settled.
void TJEXDataSet::onMasterChanged()
{
    if (!m_master)
        return;
    if (!m_master->isOpen()) {
        close();
        return;
    }
    QVariant key;
    if (m_master->currentRow() >= 0 && m_master->hasField(m_masterField))
        key = m_master->value(m_masterField);
    const QVariant before = param(m_masterParam);
    setParam(m_masterParam, key);
    if (!isOpen() || (sameValue(before, key) && before.isNull() == key.isNull()))
        return;
    if (!checkBrowseMode())
        return;
    reopen(false);
    runAfter(afterOpen);
    runAfter(afterScroll);
}

// ---------------------------------------------------------------- values

QVariantList& TJEXDataSet::rowValuesForRead(int row) const
{
    // The current row reads from the edit buffer while editing; any other row is materialized with
    // its calculated fields filled.
    if (isEditing() && row == m_current)
        return m_buffer;
    ensureCalc(row);
    return materialized(row);
}

// Turns a compact row into a full value list the first time it is needed, converting every data
// cell from the store; calculated cells start null. After that the row is read from its values
// alone.
QVariantList& TJEXDataSet::materialized(int row) const
{
    Row& r = m_rows[size_t(row)];
    if (r.values.isEmpty() && fieldCount() > 0) {
        r.values.reserve(fieldCount());
        for (int i = 0; i < fieldCount(); ++i)
            r.values.append(i < m_dataFieldCount && r.stored >= 0 ? storedValue(r.stored, i) : QVariant());
    }
    return r.values;
}

QVariant TJEXDataSet::storedValue(int storedRow, int index) const
{
    const TJEXFieldDef& f = *m_fields[size_t(index)];
    return m_store.value(storedRow, f.sqlIndex, f.kind);
}

QVariant TJEXDataSet::cell(int row, int index) const
{
    // The current row's edit buffer wins over the stored row, so views show unsaved values.
    if (isEditing() && row == m_current)
        return m_buffer.value(index);
    const Row& r = m_rows[size_t(row)];
    if (index < m_dataFieldCount && r.values.isEmpty() && r.stored >= 0)
        return storedValue(r.stored, index);  // no conversion of the rest of the row
    return rowValuesForRead(row).value(index);
}

void TJEXDataSet::ensureCalc(int row) const
{
    Row& r = m_rows[size_t(row)];
    if (r.calcValid)
        return;
    // The row is marked valid before calculating, so reading the same row from inside onCalcFields
    // does not start the calculation again. A change that sets calcValid false makes the next read
    // recalculate the row.
    r.calcValid = true;
    if (m_dataFieldCount < fieldCount())
        calculate(materialized(row), row);
}

// Clears all calculated cells and runs onCalcFields with m_calcRow and m_calcValues pointing at
// the values, so value() and setValue() inside the handler work on that list. Row -1 stands for
// the edit buffer. The previous pair is restored afterwards, also when the handler throws, so a
// nested calculation of another row leaves the outer one intact.
void TJEXDataSet::calculate(QVariantList& values, int row) const
{
    for (int i = m_dataFieldCount; i < fieldCount(); ++i)
        values[i] = QVariant();
    if (!onCalcFields)
        return;
    const int savedRow = m_calcRow;
    QVariantList* savedValues = m_calcValues;
    m_calcRow = row;
    m_calcValues = &values;
    try {
        onCalcFields(const_cast<TJEXDataSet&>(*this));
    } catch (...) {
        m_calcRow = savedRow;
        m_calcValues = savedValues;
        throw;
    }
    m_calcRow = savedRow;
    m_calcValues = savedValues;
}

QVariant TJEXDataSet::value(int index) const
{
    if (index < 0 || index >= fieldCount())
        return {};
    // Inside onCalcFields, value() reads the row being calculated rather than the current row.
    if (m_calcValues)
        return m_calcValues->value(index);
    if (m_current < 0)
        return {};
    return rowValuesForRead(m_current).value(index);
}

QVariant TJEXDataSet::value(const QString& name) const
{
    return value(requiredFieldIndex(name));
}

// While editing, returns the value the field had when editing began, which is null for every field
// of a new row; otherwise returns the current value.
QVariant TJEXDataSet::oldValue(const QString& name) const
{
    const int i = requiredFieldIndex(name);
    if (isEditing())
        return m_oldValues.value(i);
    return value(i);
}

QString TJEXDataSet::displayText(const QString& name) const
{
    const int i = requiredFieldIndex(name);
    const TJEXFieldDef& f = *m_fields[size_t(i)];
    const QVariant v = value(i);
    // A field's onGetText handler takes over formatting. Otherwise TJEXDisplayFormat formats the
    // value by kind and the field's display format.
    return f.onGetText ? f.onGetText(v) : TJEXDisplayFormat::text(v, f.kind, f.displayFormat);
}

QVariant TJEXDataSet::value(int row, int index) const
{
    if (row < 0 || row >= rowCount() || index < 0 || index >= fieldCount())
        return {};
    return cell(row, index);
}

QString TJEXDataSet::displayText(int row, int index) const
{
    if (index < 0 || index >= fieldCount())
        return {};
    const TJEXFieldDef& f = *m_fields[size_t(index)];
    const QVariant v = value(row, index);
    return f.onGetText ? f.onGetText(v) : TJEXDisplayFormat::text(v, f.kind, f.displayFormat);
}

void TJEXDataSet::setValue(const QString& name, const QVariant& v)
{
    setValue(requiredFieldIndex(name), v);
}

void TJEXDataSet::setValue(int index, const QVariant& v)
{
    if (index < 0 || index >= fieldCount())
        throw EDatabaseError(QStringLiteral("Feldindex %1 außerhalb des Bereichs").arg(index));
    const TJEXFieldDef& f = *m_fields[size_t(index)];
    if (m_calcValues) {
        // Inside onCalcFields only calculated fields take values.
        if (!f.calculated)
            throw EDatabaseError(QStringLiteral("Feld '%1' kann hier nicht geändert werden").arg(f.name));
        (*m_calcValues)[index] = converted(v, f);
        return;
    }
    if (!isEditing())
        throw EDatabaseError(QStringLiteral("Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus"));
    if (f.readOnly)
        throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(f.name));
    m_buffer[index] = converted(v, f);
    // Only data fields mark the row as changed and cause a recalculation. m_assigned records that
    // the field was set, even to null, for fieldChanged and execInsert.
    if (!f.calculated) {
        m_assigned[size_t(index)] = true;
        m_modified = true;
        calculate(m_buffer, -1);
    }
    emit rowValuesChanged(m_current);
}

// ---------------------------------------------------------------- states

void TJEXDataSet::setState(TJEXDataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

// Ends a pending edit so a step can go on, and returns whether the row is in browse mode
// afterwards. A settlePending handler decides when one is set. Otherwise a changed row is posted,
// and post can throw; an unchanged row is cancelled, which beforeCancel can refuse.
bool TJEXDataSet::checkBrowseMode()
{
    if (!isEditing())
        return true;
    if (settlePending)
        return settlePending(*this) && !isEditing();
    if (m_modified)
        return post();
    cancel();
    return !isEditing();
}

bool TJEXDataSet::edit()
{
    requireBrowsable("edit");
    if (isEditing())
        return true;
    requireWritable();
    // An empty dataset starts an insert instead. The buffer and old values are copies of the row
    // with calculated fields up to date; nothing is written until post.
    if (m_rows.empty())
        return insert();
    if (!runBefore(beforeEdit))
        return false;
    ensureCalc(m_current);
    m_buffer = materialized(m_current);
    m_oldValues = m_buffer;
    m_assigned.assign(size_t(fieldCount()), false);
    m_modified = false;
    setState(TJEXDataSetState::Edit);
    try {
        runHandler(afterEdit);
    } catch (const EAbort&) {
        if (m_state == TJEXDataSetState::Edit) {
            m_buffer.clear();
            m_modified = false;
            setState(TJEXDataSetState::Browse);
            emit rowValuesChanged(m_current);
        }
        return false;
    }
    return isEditing();
}

void TJEXDataSet::applyServerDefaults(QVariantList& values)
{
    // Works only when m_defaultValues is set. Each data field that is a column of the updating
    // table with a default gets that default, converted to the field's kind.
    if (!m_defaultValues || m_updatingTable.isEmpty())
        return;
    const TJEXTableInfo& info = TJEXTableInfo::of(m_db, m_updatingTable);
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const TJEXTableInfo::Column* c = info.column(m_fields[size_t(i)]->name);
        if (c && c->defaultValue.isValid())
            values[i] = converted(c->defaultValue, *m_fields[size_t(i)]);
    }
}

bool TJEXDataSet::insert()
{
    return insertRow(false);
}

bool TJEXDataSet::append()
{
    return insertRow(true);
}

// Inserts a blank row at the current position, or at the end for append, and puts it in insert
// mode. The listed row holds nulls, while the buffer starts with server defaults and then each
// field's own defaultValue on top. onNewRecord can set values, or abort, which cancels and removes
// the row.
bool TJEXDataSet::insertRow(bool atEnd)
{
    requireBrowsable("insert");
    requireWritable();
    if (!checkBrowseMode())
        return false;
    if (!runBefore(beforeInsert))
        return false;
    const int pos = atEnd ? rowCount() : std::max(m_current, 0);
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i)
        values.append(QVariant());
    m_oldValues = values;
    applyServerDefaults(values);
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields[size_t(i)]->defaultValue.isValid())
            values[i] = converted(m_fields[size_t(i)]->defaultValue, *m_fields[size_t(i)]);
    emit rowAboutToBeInserted(pos);
    // The row has no store position and null values, so rowKey finds no key and the key index
    // leaves it out until it is saved.
    m_rows.insert(m_rows.begin() + pos, Row{-1, m_oldValues, false, nullptr});
    keyRowInserted(pos);
    emit rowInserted(pos);
    m_current = pos;
    m_bof = m_eof = false;
    m_buffer = values;
    m_assigned.assign(size_t(fieldCount()), false);
    setState(TJEXDataSetState::Insert);
    calculate(m_buffer, -1);
    emit currentRowChanged(m_current);
    if (!runBefore(onNewRecord)) {
        cancel();
        return false;
    }
    m_modified = false;  // the values of a new row alone don't make it worth saving
    emit rowValuesChanged(m_current);
    runAfter(afterInsert);
    runAfter(afterScroll);
    return true;
}

// Returns data fields that are neither read-only nor calculated. When the table's column list is
// known, it also leaves out fields that are not columns of the updating table, so joined or
// computed columns are never written.
QStringList TJEXDataSet::writableFields() const
{
    QStringList names;
    const bool haveTable = !m_updatingTable.isEmpty();
    const TJEXTableInfo* info = haveTable ? &TJEXTableInfo::of(m_db, m_updatingTable) : nullptr;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const TJEXFieldDef& f = *m_fields[size_t(i)];
        if (f.readOnly || f.calculated)
            continue;
        if (info && !info->isEmpty() && !info->hasColumn(f.name))
            continue;
        names << f.name;
    }
    return names;
}

// Writes the new row with m_sqlInsert, or else with an INSERT of the changed writable fields. If
// the server reports an insert id, it goes into the auto-increment column (or else the single key
// field), but only when the buffer holds null or 0 there. Example: an insert returning 31 for an
// auto-increment ID sets ID to 31 in the buffer.
void TJEXDataSet::execInsert()
{
    QString statement = m_sqlInsert;
    if (statement.isEmpty()) {
        if (m_updatingTable.isEmpty())
            throw EDatabaseError(QStringLiteral("Keine Tabelle zum Speichern angegeben"));
        QStringList columns, params;
        for (const QString& name : writableFields()) {
            const int i = fieldIndex(name);
            if (m_buffer.at(i).isNull() && !m_assigned[size_t(i)])
                continue;  // the server's default applies
            columns << quoted(name);
            params << QLatin1Char(':') + name;
        }
        statement = columns.isEmpty()
                        ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quoted(m_updatingTable))
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(m_updatingTable), columns.join(QStringLiteral(", ")),
                                   params.join(QStringLiteral(", ")));
    }
    QSqlQuery q(m_db);
    execQuery(q, statement, [&](const QString& n) { return resolveRowParam(n, m_buffer, m_oldValues); });
    const QVariant id = q.lastInsertId();
    if (!id.isValid())
        return;
    m_lastInsertId = id.toLongLong();
    QString autoField;
    if (!m_updatingTable.isEmpty())
        autoField = TJEXTableInfo::of(m_db, m_updatingTable).autoIncrementColumn();
    if (autoField.isEmpty() && keyFields().size() == 1)
        autoField = keyFields().first();
    const int i = fieldIndex(autoField);
    if (i >= 0 && i < m_dataFieldCount && (m_buffer.at(i).isNull() || m_buffer.at(i).toLongLong() == 0))
        m_buffer[i] = converted(m_lastInsertId, *m_fields[size_t(i)]);
}

// Each key column is compared with :Old_<key>, which resolveRowParam takes from the old values, so
// a row whose key was edited is still found by its stored key. Throws when there are no key
// fields.
QString TJEXDataSet::keyCondition() const
{
    const QStringList keys = keyFields();
    if (keys.isEmpty())
        throw EDatabaseError(QStringLiteral("Keine Schlüsselfelder für %1 angegeben").arg(m_updatingTable));
    QStringList where;
    for (const QString& k : keys)
        where << quoted(k) + QStringLiteral(" = :Old_") + k;
    return where.join(QStringLiteral(" AND "));
}

bool TJEXDataSet::comparesExactly(const QString& name) const
{
    // Columns whose text form reads back equal: never FLOAT/DOUBLE (a value
    // need not print as stored), binary columns, nor times with fractions of
    // a second (values are written in whole seconds).
    static const QRegularExpression exact(QStringLiteral(
        "^(tinyint|smallint|mediumint|int|integer|bigint|decimal|numeric|char|varchar|tinytext|text|mediumtext|"
        "longtext|enum|set|date|datetime|timestamp|time|year)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fractional(QStringLiteral("^(datetime|timestamp|time)\\(\\s*[1-9]"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Without an updating table, or without column information, no value guard is made.
    if (m_updatingTable.isEmpty())
        return false;
    const TJEXTableInfo::Column* c = TJEXTableInfo::of(m_db, m_updatingTable).column(name);
    return c && exact.match(c->columnType).hasMatch() && !fractional.match(c->columnType).hasMatch();
}

// The column as this row read it, compared byte for byte with the server's
// own text of it now (so in any letter case, and floating-point, decimal and
// fractional date-time columns exactly); a long text by its MD5. Without the
// text (a row filled by the program) the value itself where it reads back equal.
QString TJEXDataSet::unchangedMeanwhile(int index, QVariantMap& params) const
{
    static constexpr qsizetype longText = 256;
    const QString name = m_fields[size_t(index)]->name;
    const ReadText read = readText(m_current, index);
    // An empty result adds no condition for this column.
    if (!read.known)
        return comparesExactly(name) ? quoted(name) + QStringLiteral(" <=> :Old_") + name : QString();
    const QString param = QStringLiteral("TJEX_READ_") + QString::number(index);
    const bool binary = m_fields[size_t(index)]->kind == TJEXFieldKind::Blob;
    const QString column = binary ? quoted(name) : QStringLiteral("CONVERT(%1 USING utf8mb4)").arg(quoted(name));
    // Example: a 1000-byte text is compared by its 32-character hex MD5 digest instead of by the
    // text.
    if (read.bytes.size() > longText) {
        params.insert(param, QString::fromLatin1(QCryptographicHash::hash(read.bytes, QCryptographicHash::Md5).toHex()));
        return QStringLiteral("MD5(%1) <=> :%2").arg(column, param);
    }
    // <=> is null-safe equality, so a column read as null matches only a column that is still
    // null.
    params.insert(param, read.null ? QVariant() : QVariant(read.bytes));
    return QStringLiteral("CAST(%1 AS BINARY) <=> :%2").arg(column, param);
}

// Sets only the fields changed in this edit, each guarded by unchangedMeanwhile. A column changed
// in the database since the read makes the WHERE miss, and requireRowTouched then throws. With
// nothing changed, no statement runs.
void TJEXDataSet::execUpdate()
{
    QString statement = m_sqlUpdate;
    QVariantMap readParams;
    if (statement.isEmpty()) {
        if (m_updatingTable.isEmpty())
            throw EDatabaseError(QStringLiteral("Keine Tabelle zum Speichern angegeben"));
        QStringList sets;
        QStringList where{keyCondition()};
        for (const QString& name : writableFields()) {
            const int i = fieldIndex(name);
            if (!fieldChanged(i))
                continue;  // another user's change of it stays
            sets << quoted(name) + QStringLiteral(" = :") + name;
            const QString guard = unchangedMeanwhile(i, readParams);
            if (!guard.isEmpty())
                where << guard;
        }
        if (sets.isEmpty())
            return;
        statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(quoted(m_updatingTable), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    }
    QSqlQuery q(m_db);
    execQuery(q, statement, [&](const QString& n) {
        // Guard parameters take precedence over row values; they are looked up by upper-case name,
        // matching the upper-case names unchangedMeanwhile gives them.
        const auto read = readParams.constFind(n.toUpper());
        return read != readParams.cend() ? *read : resolveRowParam(n, m_buffer, m_oldValues);
    });
    requireRowTouched(q);
}

void TJEXDataSet::execDelete()
{
    QString statement = m_sqlDelete;
    if (statement.isEmpty()) {
        if (m_updatingTable.isEmpty())
            throw EDatabaseError(QStringLiteral("Keine Tabelle zum Löschen angegeben"));
        statement = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_updatingTable), keyCondition());
    }
    // Deletes by the row's values as stored: old and new parameters both resolve to the same
    // materialized row.
    const QVariantList& values = materialized(m_current);
    QSqlQuery q(m_db);
    execQuery(q, statement, [&](const QString& n) { return resolveRowParam(n, values, values); });
    requireRowTouched(q);
}

void TJEXDataSet::requireRowTouched(const QSqlQuery& q) const
{
    // The connection counts found rows, so an UPDATE writing equal values
    // still reports its row; none means the row is gone or was changed.
    if (q.numRowsAffected() == 0)
        throw ERecordChanged(m_updatingTable);
}

// Writes the pending row and returns to browse mode. The checks run first and throw, so a failing
// post keeps the edit. An unchanged edit writes nothing but still ends, while an insert is always
// written. With m_refreshAfterPost the row is read back, picking up server-set values and texts.
bool TJEXDataSet::post()
{
    if (!isEditing())
        return true;
    if (!runBefore(beforePost))
        return false;
    checkRequiredFields();
    checkTextsFit();
    // What the row will hold as the server sent it: the fields written now
    // are not known that way until the row is read again.
    ReadTexts texts = m_state == TJEXDataSetState::Edit ? rowTexts(m_current) : ReadTexts(size_t(m_dataFieldCount));
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (fieldChanged(i))
            texts[size_t(i)] = ReadText{};
    if (m_state == TJEXDataSetState::Insert)
        execInsert();
    else if (m_modified)
        execUpdate();
    if (m_refreshAfterPost)
        fetchRowInto(m_buffer, &texts);
    const int keyField = keyIndexField();
    qint64 oldKey = 0;
    // The key is read before the row is replaced, so the key index can move the row to its new key
    // (a new row that just got its id).
    const bool hadKey = keyField >= 0 && rowKey(m_current, keyField, oldKey);
    Row& row = m_rows[size_t(m_current)];
    row.values = m_buffer;
    row.calcValid = false;
    row.texts = std::make_shared<const ReadTexts>(std::move(texts));
    if (keyField >= 0)
        keyRowRekeyed(m_current, hadKey, oldKey);
    m_buffer.clear();
    m_oldValues.clear();
    m_modified = false;
    setState(TJEXDataSetState::Browse);
    emit rowValuesChanged(m_current);
    runAfter(afterPost);
    return true;
}

// A required field needs a value; an empty text counts as none.
void TJEXDataSet::checkRequiredFields() const
{
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const TJEXFieldDef& def = *m_fields[size_t(i)];
        if (!def.required)
            continue;
        const QVariant& v = m_buffer.at(i);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            throw EDatabaseError::forField(QStringLiteral("Das Feld \"%1\" muss ausgefüllt werden.").arg(def.label()),
                                           def.name);
    }
}

// In insert mode a field counts as changed when it has a value or was set, so defaults are
// written. In edit mode it counts only when set and different from its value at the start.
// Example: setting NAME from "A" to "B" and back to "A" counts as unchanged.
bool TJEXDataSet::fieldChanged(int index) const
{
    if (m_state == TJEXDataSetState::Insert)
        return !m_buffer.at(index).isNull() || m_assigned[size_t(index)];
    return m_assigned[size_t(index)] && !sameValue(m_buffer.at(index), m_oldValues.at(index));
}

// Texts the user typed that their column cannot hold are refused here, with
// the field's caption and its limit, before anything is written.
void TJEXDataSet::checkTextsFit() const
{
    if (m_updatingTable.isEmpty() || !m_db.isOpen())
        return;
    const TJEXTableInfo& info = TJEXTableInfo::of(m_db, m_updatingTable);
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const TJEXFieldDef& def = *m_fields[size_t(i)];
        const QVariant& v = m_buffer.at(i);
        if (def.calculated || v.typeId() != QMetaType::QString || !fieldChanged(i))
            continue;
        const TJEXTableInfo::Column* column = info.column(def.name);
        if (!column)
            continue;
        const QString problem = TJEXTextFit::problem(*column, def.label(), v.toString());
        if (!problem.isEmpty())
            throw EDatabaseError::forField(problem, def.name);
    }
}

// beforeCancel can refuse with EAbort, leaving the edit in place. A cancelled insert removes its
// row. A cancelled edit leaves the row as it was, since only the buffer held the changes.
void TJEXDataSet::cancel()
{
    if (!isEditing())
        return;
    if (!runBefore(beforeCancel))
        return;
    const bool wasInsert = m_state == TJEXDataSetState::Insert;
    m_buffer.clear();
    m_oldValues.clear();
    m_modified = false;
    // Browsing before the new row goes: a grid that moves its current row
    // off the row being removed finds nothing to cancel a second time.
    setState(TJEXDataSetState::Browse);
    if (wasInsert)
        dropCurrentRow();
    if (m_current >= 0)
        emit rowValuesChanged(m_current);
    emit currentRowChanged(m_current);
    runAfter(afterCancel);
    if (wasInsert)
        runAfter(afterScroll);
}

// Takes the current row out of the buffer; the next row (or the last) becomes current.
void TJEXDataSet::dropCurrentRow()
{
    const int pos = m_current;
    emit rowAboutToBeRemoved(pos);
    // The key index is adjusted before the erase, while the row's key can still be read.
    keyRowRemoving(pos);
    m_rows.erase(m_rows.begin() + pos);
    emit rowRemoved(pos);
    m_current = std::min(pos, rowCount() - 1);
    updateBofEof();
}

// In insert mode, remove only cancels the new row. In edit mode the changes are dropped first;
// then the row is deleted in the database by its stored key and taken out of the list. A delete
// that finds no row throws ERecordChanged, and the row stays.
bool TJEXDataSet::remove()
{
    requireBrowsable("remove");
    requireWritable();
    if (m_state == TJEXDataSetState::Insert) {
        cancel();
        return true;
    }
    if (m_state == TJEXDataSetState::Edit)
        cancel();
    if (m_rows.empty())
        return false;
    if (!runBefore(beforeDelete))
        return false;
    execDelete();
    dropCurrentRow();
    emit currentRowChanged(m_current);
    runAfter(afterDelete);
    runAfter(afterScroll);
    return true;
}
