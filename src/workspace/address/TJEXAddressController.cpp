/*
 * Builds and runs the address list on ADRESSEN for the picker, and checks an address before it is
 * saved. Static helpers split the salutation text, build the price level items and turn stored or
 * clicked fields into sort fields. The constructor sets up qryAddress with its refresh SQL and key
 * field, and hooks it so that every post first runs BeforePost and every post or cancel sets
 * read-only again from the edit right. SelectGroup stores the group's SQL fragment and calls
 * UpdateQuery, which runs PrepareQuery (search, group condition, order) and then opens the list,
 * with failures reported through the dialog. FilterTextChanged and Tick form a countdown, so
 * typing queries only after a pause; TakeOver posts pending edits and records the chosen id.
 */
#include "workspace/address/TJEXAddressController.h"

#include "crypto/TaaSearchParser.h"
#include "data/TDM1.h"
#include "platform/EAbort.h"
#include "platform/EDatabaseError.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXClock.h"
#include "signin/TJEXClients.h"
#include "ui/TGUXDialog.h"
#include "workspace/address/IJEXAddressInput.h"

#include <QLocale>
#include <cmath>

// Columns are named with their table: a group's fragment may join tables
// that have columns of the same names (NAME, LAND, PLZ, ORT, REC_ID ...).
const QString TJEXAddressController::BaseSql = QStringLiteral(
    "SELECT ADRESSEN.*, TRIM(CONCAT_WS(' ',TRIM(ADRESSEN.NAME1),TRIM(ADRESSEN.NAME2),TRIM(ADRESSEN.NAME3))) AS KUN_NAME,"
    "TRIM(CONCAT_WS(' ',TRIM(ADRESSEN.LAND),TRIM(ADRESSEN.PLZ),TRIM(ADRESSEN.ORT))) AS KUN_ADRESSE FROM ADRESSEN");
const QString TJEXAddressController::UserSection = QStringLiteral("TEMPALOEN");

namespace {
const QString kDefaultSalutations = QStringLiteral(
    "Bürgermeister\n\rDoktor\n\rFamilie\n\rFirma\n\rFrau\n\rHerr\n\rPfarrer\n\rProfessor");

// Blanks and all control characters count as separators, so the "\n\r" between the default
// salutations splits them just as blanks do.
bool isSeparatorSpace(QChar c)
{
    return c.unicode() <= ' ';
}
}  // namespace

const QList<TJEXAddressController::FilterField>& TJEXAddressController::FilterFields()
{
    // A function-local static, built on the first call. The order matters because m_filterField
    // and the stored ADDRESS_FILTERFIELD are indices into this list.
    static const QList<FilterField> fields{
        {QStringLiteral("Name"), {QStringLiteral("ADRESSEN.NAME1"), QStringLiteral("ADRESSEN.NAME2"), QStringLiteral("ADRESSEN.NAME3")}},
        {QStringLiteral("Suchbegriff"), {QStringLiteral("ADRESSEN.MATCHCODE")}},
        {QStringLiteral("Info"), {QStringLiteral("ADRESSEN.INFO")}},
        {QStringLiteral("Kundenr."), {QStringLiteral("ADRESSEN.KUNNUM1"), QStringLiteral("ADRESSEN.KUNNUM2")}},
        {QStringLiteral("PLZ"), {QStringLiteral("ADRESSEN.PLZ")}},
        {QStringLiteral("Ort"), {QStringLiteral("ADRESSEN.ORT")}},
        {QStringLiteral("Straße"), {QStringLiteral("ADRESSEN.STRASSE")}},
        {QStringLiteral("Selektion"), {QStringLiteral("ADRESSEN.GRUPPE")}},
        {QStringLiteral("Telefonnr."), {QStringLiteral("ADRESSEN.TELE1"), QStringLiteral("ADRESSEN.TELE2"), QStringLiteral("ADRESSEN.FAX"), QStringLiteral("ADRESSEN.FUNK")}},
        {QStringLiteral("EMail"), {QStringLiteral("ADRESSEN.EMAIL"), QStringLiteral("ADRESSEN.EMAIL2")}},
    };
    return fields;
}

const QStringList& TJEXAddressController::GridFields()
{
    // CheckedSortField accepts any of these fields as a stored sort field.
    static const QStringList fields{QStringLiteral("KUN_LIEFSPERRE"), QStringLiteral("KUNDENGRUPPE"),
                                    QStringLiteral("KUNNUM1"),        QStringLiteral("KUN_NAME"),
                                    QStringLiteral("STRASSE"),        QStringLiteral("KUN_ADRESSE"),
                                    QStringLiteral("KUN_KRDLIMIT"),   QStringLiteral("DIVERSES")};
    return fields;
}

QStringList TJEXAddressController::SplitSalutations(const QString& text)
{
    QStringList entries;
    int i = 0;
    const int n = int(text.size());
    // Moves i past separators. It runs before the first entry and after each entry, on both sides
    // of an optional comma.
    auto skipSpaces = [&] {
        while (i < n && isSeparatorSpace(text[i]))
            ++i;
    };
    skipSpaces();
    while (i < n) {
        QString entry;
        // A quoted entry runs to its closing quote and keeps blanks and commas. For example, Herr,
        // "Dr. med." Frau gives Herr, Dr. med. and Frau. A quote that is never closed takes the
        // rest of the text.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {  // "" is one quote
                        entry += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
        } else {
            // An unquoted entry ends at a comma or a separator. For example, "a,,b" gives a, an
            // empty entry and b, while a trailing comma as in "a," adds no empty entry.
            while (i < n && text[i] != QLatin1Char(',') && !isSeparatorSpace(text[i]))
                entry += text[i++];
        }
        entries << entry;
        skipSpaces();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            skipSpaces();
        }
    }
    return entries;
}

QStringList TJEXAddressController::PriceLevelItems(int count)
{
    QStringList items;
    // A count of 0 or less gives an empty list; a count of 3 gives VK1, VK2 and VK3.
    for (int level = 1; level <= count; ++level)
        items << QStringLiteral("VK") + QString::number(level);
    return items;
}

QString TJEXAddressController::SortFieldOf(const QString& columnField)
{
    if (columnField == QLatin1String("CALC_NAME"))
        return QStringLiteral("NAME1");
    if (columnField == QLatin1String("CALC_ORT"))
        return QStringLiteral("ORT");
    return columnField;
}

QString TJEXAddressController::CheckedSortField(const QString& stored)
{
    // For example, a stored "PLZ" or "CALC_NAME" is neither a grid field nor NAME1 or ORT, so the
    // list falls back to KUNNUM1.
    const QString field = stored == QLatin1String("NAME") ? QStringLiteral("NAME1") : stored;
    if (GridFields().contains(field) || field == QLatin1String("NAME1") || field == QLatin1String("ORT"))
        return field;
    return QStringLiteral("KUNNUM1");
}

TJEXAddressController::TJEXAddressController(TDM1& dm, TGUXDialog& dialog, const IJEXAddressInput* input)
    : qryAddress(dm.Connection()), m_dm(dm), m_dialog(dialog), m_input(input)
{
    // The refresh SQL uses the same column list but is limited to the one row's REC_ID.
    qryAddress.setSql(BaseSql);
    qryAddress.setUpdatingTable(QStringLiteral("ADRESSEN"));
    qryAddress.setKeyFields({QStringLiteral("REC_ID")});
    qryAddress.setDefaultValues(true);
    qryAddress.setSqlRefresh(BaseSql + QStringLiteral("\nWHERE ADRESSEN.REC_ID = :REC_ID"));
    // These flags hold "Y" or "N" and are compared as text, for example in DeliveryLock.
    qryAddress.setFieldKind(QStringLiteral("KUN_LIEFSPERRE"), TJEXFieldKind::String);
    qryAddress.setFieldKind(QStringLiteral("MWST_FREI_FLAG"), TJEXFieldKind::String);
    // KUN_NAME and KUN_ADRESSE are CONCAT_WS expressions, not columns of ADRESSEN, so they cannot
    // be written.
    qryAddress.fieldDef(QStringLiteral("KUN_NAME")).readOnly = true;
    qryAddress.fieldDef(QStringLiteral("KUN_ADRESSE")).readOnly = true;
    qryAddress.fieldDef(QStringLiteral("GRABATT")).displayFormat = QStringLiteral("0.0%");
    // BeforePost can throw EAbort to stop a post. After a post or a cancel the read-only flag is
    // set again from the edit right, because NewAddress clears it.
    qryAddress.beforePost = [this](TJEXDataSet& ds) { BeforePost(ds); };
    qryAddress.afterPost = [this](TJEXDataSet& ds) { FollowEditRight(ds); };
    qryAddress.afterCancel = [this](TJEXDataSet& ds) { FollowEditRight(ds); };
}

TJEXClients& TJEXAddressController::clients() const
{
    return *m_dm.Clients;
}

// ---- showing ---------------------------------------------------------------------

QStringList TJEXAddressController::Salutations()
{
    // An empty registry value falls back to the built-in list.
    QString text = clients().GetRegValueLong(QStringLiteral("MAIN\\ADRESSEN"), QStringLiteral("ANREDE"), QString());
    if (text.isEmpty())
        text = kDefaultSalutations;
    return SplitSalutations(text);
}

QStringList TJEXAddressController::PriceLevels()
{
    // Without the setting there are 5 levels, VK1 to VK5.
    return PriceLevelItems(clients().GetRegValue(QStringLiteral("MAIN\\ARTIKEL"), QStringLiteral("ANZPREIS"), 5));
}

void TJEXAddressController::PrepareShow()
{
    // Group 0 means that no group has been chosen yet: PrepareQuery adds no group condition, and
    // BeforePost refuses a row that has no group of its own.
    m_groupId = 0;
    if (!m_dm.qryCustomerGroups->isOpen())
        m_dm.qryCustomerGroups->open();
    FollowEditRight(qryAddress);
}

bool TJEXAddressController::CanCreate() const
{
    return clients().CanInsert(ModuleId);
}

QList<TJEXAddressController::Group> TJEXAddressController::LoadGroups()
{
    auto q = clients().GetQuery();
    q->exec(QStringLiteral("SELECT * FROM ADRESSGRUPPEN ORDER BY REC_ID ASC"));
    QList<Group> groups;
    for (; !q->eof(); q->next())
        if (q->asInt(QStringLiteral("REC_ID")) > 0)
            groups << Group{q->asInt(QStringLiteral("REC_ID")), q->asString(QStringLiteral("NAME"))};
    return groups;
}

void TJEXAddressController::SelectGroup(int groupId)
{
    QString customerSql;
    // For -1, 0 or an id with no ADRESSGRUPPEN row the fragment stays empty. PrepareQuery then
    // filters a positive id by KUNDENGRUPPE alone.
    if (groupId > 0) {
        auto q = clients().GetQuery();
        q->setSql(QStringLiteral("SELECT REC_ID AS GROUP_ID, NAME AS DESCRIPTION, SQL_TEXT AS SQL_STATEMENT "
                                 "FROM ADRESSGRUPPEN WHERE REC_ID=:ID"));
        q->bind(QStringLiteral("ID"), groupId);
        q->exec();
        if (!q->isEmpty())
            customerSql = q->asString(QStringLiteral("SQL_STATEMENT"));
    }
    SetGroup(groupId, customerSql);
    UpdateQuery();
}

void TJEXAddressController::SetGroup(int groupId, const QString& customerSql)
{
    m_groupId = groupId;
    m_customerSql = customerSql;
}

// ---- the list ------------------------------------------------------------------------

void TJEXAddressController::SetFilterField(int index)
{
    // An out-of-range index, such as -1 from a combo without a current item, falls back to the
    // first field, "Name".
    m_filterField = index >= 0 && index < FilterFields().size() ? index : 0;
}

void TJEXAddressController::SetSort(const QString& field, int direction)
{
    m_sortField = field;
    // Any direction other than 1 is taken as ascending.
    m_sortDirection = direction == 1 ? 1 : 0;
}

bool TJEXAddressController::NeedsOwnLine(const QString& customerSql)
{
    const QString upper = customerSql.toUpper();
    // This is an upper-case substring test: a fragment that joins or carries its own WHERE is put
    // after FROM ADRESSEN instead of being passed to addWhere.
    return upper.contains(QLatin1String("INNER JOIN")) || upper.contains(QLatin1String("WHERE"));
}

void TJEXAddressController::PrepareQuery()
{
    // Built first: a malformed filter text leaves the list as it is.
    const TJEXSearchCondition search = TDM1::GetSearchSQL(FilterFields().at(m_filterField).columns, m_filterText,
                                                          QStringLiteral("%"), QStringLiteral("%"));
    qryAddress.close();
    qryAddress.clearParams();
    // For example, in group 7 a fragment with INNER JOIN gives BaseSql, a line break and the
    // fragment; a plain condition such as NAME1 LIKE 'A%' goes to addWhere; an empty fragment
    // gives KUNDENGRUPPE = :KG with 7.
    const bool ownLine = m_groupId > 0 && !m_customerSql.trimmed().isEmpty() && NeedsOwnLine(m_customerSql);
    // A group's fragment is the ERP administrator's SQL: used as written.
    qryAddress.setSql(ownLine ? BaseSql + QLatin1Char('\n') + m_customerSql : BaseSql);
    if (m_groupId > 0 && !ownLine) {
        if (m_customerSql.trimmed().isEmpty()) {
            qryAddress.addWhere(QStringLiteral("KUNDENGRUPPE = :KG"));
            qryAddress.setParam(QStringLiteral("KG"), m_groupId);
        } else {
            qryAddress.addWhere(m_customerSql);
        }
    }
    // The search condition from GetSearchSQL is added after the group's condition.
    search.addTo(qryAddress);
    // An empty sort field gives no ORDER BY; direction 1 appends DESC.
    qryAddress.setOrderBy(m_sortField.isEmpty() ? QString()
                          : m_sortDirection == 1 ? m_sortField + QStringLiteral(" DESC")
                                                 : m_sortField);
}

bool TJEXAddressController::UpdateQuery()
{
    try {
        // GetSearchSQL throws before qryAddress.close, so a malformed filter leaves the open list
        // untouched.
        PrepareQuery();
    } catch (const ESearchPhrase& e) {
        m_dialog.Error(QString::fromUtf8(e.what()));
        return false;
    }
    try {
        qryAddress.open();
    } catch (const EDatabaseError&) {
        m_dialog.Error(QStringLiteral("Kundengruppe nicht aufrufbar!"));
        if (m_groupId > 0)
            SetGroup(-1, QString());
        return false;
    }
    return true;
}

void TJEXAddressController::SortBy(const QString& columnField)
{
    const QString field = SortFieldOf(columnField);
    // For example, when the list is sorted by KUNNUM1 ascending, clicking KUNNUM1 gives descending
    // and clicking it again gives ascending. Clicking CALC_NAME switches to NAME1 ascending.
    m_sortDirection = field == m_sortField ? 1 - m_sortDirection : 0;
    m_sortField = field;
    UpdateQuery();
}

// ---- search while typing -----------------------------------------------------------

void TJEXAddressController::FilterTextChanged(const QString& text)
{
    m_filterText = text;
    // Clearing the text starts no countdown. A countdown that is already running goes on and then
    // queries with the empty text.
    if (text.isEmpty())
        return;
    // Each keystroke restarts the full countdown.
    m_searchTime = SearchCountdown;
    m_searchPending = true;
}

bool TJEXAddressController::Tick()
{
    // A filter of just "%" is never run by the timer; the search simply stays pending.
    if (!m_searchPending || m_filterText == QLatin1String("%"))
        return false;
    // With SearchCountdown 15, ticks 1 to 15 count down to 0 and tick 16 runs the query, which is
    // 1.6 s at 100 ms.
    if (m_searchTime > 0) {
        --m_searchTime;
        return false;
    }
    // The pending flag is cleared before the query, so a failing query is not repeated on every
    // tick.
    m_searchPending = false;
    UpdateQuery();
    return true;
}

// ---- per-user values ----------------------------------------------------------------------

void TJEXAddressController::LoadUserValues()
{
    TJEXClients& c = clients();
    // The sort field goes through CheckedSortField, the direction is forced to 0 or 1 and the
    // filter index is bounded by SetFilterField, so edited or stale user values cannot pick a
    // missing column.
    m_sortField = CheckedSortField(c.GetUserValue(UserSection, QStringLiteral("ADDRESS_SORTFIELD"), "KUNNUM1"));
    const int direction = c.GetUserValue(UserSection, QStringLiteral("ADDRESS_SORTDIRECTION"), 0);
    m_sortDirection = direction == 1 ? 1 : 0;
    SetFilterField(c.GetUserValue(UserSection, QStringLiteral("ADDRESS_FILTERFIELD"), 0));
}

void TJEXAddressController::SaveUserValues()
{
    TJEXClients& c = clients();
    c.setUserValue(UserSection, QStringLiteral("ADDRESS_SORTFIELD"), m_sortField);
    c.setUserValue(UserSection, QStringLiteral("ADDRESS_SORTDIRECTION"), m_sortDirection);
    c.setUserValue(UserSection, QStringLiteral("ADDRESS_FILTERFIELD"), m_filterField);
}

// ---- editing ---------------------------------------------------------------------------------

bool TJEXAddressController::NewAddress()
{
    // It needs the insert right and an open list to insert into.
    if (!CanCreate() || !qryAddress.isOpen())
        return false;
    // The edit right may be missing and only the insert right present; FollowEditRight restores
    // read-only after the post or the cancel.
    qryAddress.setReadOnly(false);
    if (!qryAddress.insert())
        return false;
    // Price level 5 is the item VK5 in the editor.
    qryAddress.setValue(QStringLiteral("PR_EBENE"), 5);
    // A group of 0 or -1 here is replaced or refused by BeforePost.
    qryAddress.setValue(QStringLiteral("KUNDENGRUPPE"), m_groupId);
    return true;
}

bool TJEXAddressController::TakeOver()
{
    const TJEXDataSetState state = qryAddress.state();
    // The state is read before post() because the post changes it: an insert takes the database's
    // last insert id, and an edit takes the row's REC_ID.
    if (state == TJEXDataSetState::Edit || state == TJEXDataSetState::Insert) {
        if (!qryAddress.post())
            return false;
        m_customerId = state == TJEXDataSetState::Insert ? int(qryAddress.lastInsertId())
                                                          : qryAddress.field(QStringLiteral("REC_ID")).asInteger();
    } else {
        // While browsing, the current row is taken over, or 0 when the list is closed or empty.
        m_customerId = qryAddress.isOpen() && !qryAddress.isEmpty()
                           ? qryAddress.field(QStringLiteral("REC_ID")).asInteger()
                           : 0;
    }
    return true;
}

bool TJEXAddressController::DeliveryLock() const
{
    return qryAddress.isOpen() && !qryAddress.isEmpty()
           && qryAddress.value(QStringLiteral("KUN_LIEFSPERRE")).toString() == QLatin1String("Y");
}

bool TJEXAddressController::MayClose(bool accepted)
{
    // Cancel always closes. OK closes unless the current row has KUN_LIEFSPERRE "Y".
    if (!accepted || !DeliveryLock())
        return true;
    m_dialog.Error(QStringLiteral("Liefersperre"));
    return false;
}

void TJEXAddressController::BeforePost(TJEXDataSet& ds)
{
    // The creation stamp is written only on insert; the change stamp is written on every post.
    const QString user = clients().Settings.ActiveUserName;
    const QDate today = TJEXClock::today();
    if (ds.state() == TJEXDataSetState::Insert) {
        ds.setValue(QStringLiteral("ERSTELLT"), today);
        ds.setValue(QStringLiteral("ERST_NAME"), user);
    }
    ds.setValue(QStringLiteral("GEAEND"), today);
    ds.setValue(QStringLiteral("GEAEND_NAME"), user);
    // Shows the message and throws EAbort, which stops the post.
    auto refuse = [this](const QString& text) {
        m_dialog.Error(text);
        throw EAbort();
    };
    // The editor's refused input is checked first, so an invalid number is reported before a
    // missing group, country or postcode.
    if (m_input) {
        const QString error = m_input->inputError();
        if (!error.isEmpty())
            refuse(error);
    }
    // Only a real group is saved; "Alle Gruppen" (-1) is none.
    if (ds.value(QStringLiteral("KUNDENGRUPPE")).toInt() <= 0) {
        // A row without its own group takes the group selected in the tree. With "Alle Gruppen"
        // (-1) or no selection (0) the save is refused.
        if (m_groupId <= 0)
            refuse(QStringLiteral("Bitte erst Kundengruppe zuweisen !"));
        ds.setValue(QStringLiteral("KUNDENGRUPPE"), m_groupId);
    }
    // Exactly two characters are required, so an empty country is refused too.
    if (ds.value(QStringLiteral("LAND")).toString().size() != 2)
        refuse(QStringLiteral("Bitte einen Ländercode (2 Stellen) zuweisen !"));
    if (ds.value(QStringLiteral("PLZ")).toString().isEmpty())
        refuse(QStringLiteral("Bitte eine PLZ zuweisen !"));
}

bool TJEXAddressController::ParseNumber(const QString& text, double minimum, double maximum, double* value)
{
    const QString typed = text.trimmed();
    // Empty text is valid and gives 0, but the minimum is still checked. German parsing comes
    // first and C parsing second, so "1.500,50" and "1500.50" both give 1500.5.
    bool ok = typed.isEmpty();
    double number = 0;
    if (!ok)
        number = QLocale(QLocale::German, QLocale::Germany).toDouble(typed, &ok);
    if (!ok)
        number = QLocale::c().toDouble(typed, &ok);
    // NaN and infinity are refused, and *value is left unchanged on any failure.
    if (!ok || !std::isfinite(number) || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

void TJEXAddressController::FollowEditRight(TJEXDataSet& ds)
{
    // The query is read-only unless the user has the edit right of ModuleId.
    ds.setReadOnly(!clients().CanEdit(ModuleId));
}
