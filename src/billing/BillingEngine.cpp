/*
 * Bills a project's ticked time stamps into positions of the project's document. Run checks the
 * user's right and the document, confirms the tables are transactional, takes a server lock on the
 * document and then calls billInTransaction. Inside one transaction, billInTransaction loads
 * settings, tax, header and billing article and reads and locks the ticked stamps. It groups them
 * by position and task and either updates imported positions or queues new ones. The queued
 * positions are inserted in slices, their ids are read back, stamps and tasks are pointed at them,
 * the totals are recalculated, the stamps are marked billed and the transaction commits. Per-run
 * result lists live in members, and a Refusal rolls everything back with a user message.
 */
#include "billing/BillingEngine.h"

#include "billing/BillingText.h"
#include "billing/PositionCalc.h"
#include "billing/TJEXArticle.h"
#include "billing/TJEXTax.h"
#include "data/TDM1.h"
#include "platform/EDatabaseError.h"
#include "platform/RtfPlainText.h"
#include "platform/SqlParameters.h"
#include "platform/SqlQuery.h"
#include "platform/TJEXTransaction.h"
#include "signin/TJEXClients.h"

#include <QLocale>
#include <QSqlDriver>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <cstdlib>
#include <map>

// Used only for the warning when releasing locks fails after the commit.
Q_LOGGING_CATEGORY(lcBilling, "tempalo.billing")

namespace {

// Separates a stamp's comment from the next stamp's line in a position text.
const QString CrLf = QStringLiteral("\r\n");
// Appended to every refusal message.
const QString NotPossible = QStringLiteral("\nAbrechnen nicht möglich!");

bool isTaxCode(int code)
{
    // The codes index the four rates MWST_0..MWST_3 and the header's tax array.
    return code >= 0 && code <= 3;
}

// The first number of a row beyond the decimal range, as "column = value"; empty when none.
QString outOfRangeValue(const QSqlRecord& row)
{
    // Null values and types other than double, float, 64-bit integers and strings are skipped.
    // Decimal::fromVariant is used only as a range probe: an EDecimalOverflow marks the column,
    // and an invalid_argument marks a non-numeric string, which is skipped.
    for (int i = 0; i < row.count(); ++i) {
        const QVariant value = row.value(i);
        if (value.isNull())
            continue;
        const int type = value.typeId();
        if (type != QMetaType::Double && type != QMetaType::Float && type != QMetaType::LongLong &&
            type != QMetaType::ULongLong && type != QMetaType::QString)
            continue;
        try {
            Decimal::fromVariant(value);
        } catch (const EDecimalOverflow&) {
            bool number = false;
            // Numbers are shown with German grouping and two decimals, for example 1234.5 becomes
            // 1.234,50. A string that overflows but does not parse as a double is shown as it is.
            const double asDouble = value.toDouble(&number);
            return row.fieldName(i) + QStringLiteral(" = ") +
                   (number ? QLocale(QLocale::German).toString(asDouble, 'f', 2) : value.toString());
        } catch (const std::invalid_argument&) {
            // a text column, not a number
        }
    }
    return {};
}

Decimal dec(const QSqlRecord& row, const char* name)
{
    // An overflow propagates; newPosition and updatePosition catch it and name the column through
    // outOfRangeValue.
    return Decimal::fromVariant(row.value(QLatin1String(name)));
}

QString idList(const QVector<qint64>& ids)
{
    // Builds the id list placed inside IN(...) clauses, for stamp ids and task ids alike.
    QString list;
    for (qint64 id : ids)
        BillingText::addStampId(list, id);
    return list;
}

// New positions and what refers to them are written this many to a statement:
// statements of a few ten kilobytes, and the server's CASE (which tries its
// branches one after the other for every row) stays short.
constexpr size_t PositionsPerStatement = 250;

// Stamps with POS_ID 0 or below -1 are not on a position: they count as -1.
int normalizedPosition(int posId)
{
    // For example, 0 and -5 become -1, -1 stays -1, and 42 stays 42.
    return (posId == 0 || posId < -1) ? -1 : posId;
}

}  // namespace

// One ticked stamp as read by readTickedStamps. taskId is -1 when ZA_ID is null, and minutes comes
// from TIMESTAMPDIFF, which is negative when the end lies before the start.
struct BillingEngine::Stamp {
    qint64 id = 0;
    int positionId = -1;
    int taskId = -1;
    QString kind;
    qint64 minutes = 0;
    QString startDate, endDate;
    QString startTime, endTime;  // "dd.mm.yyyy hh:mm", for messages
    QString comment;  // plain text
    QString subject;  // the task's BETREFF
};

// The stamps of one position being built.
struct BillingEngine::Group {
    QString text;
    Decimal hours;
    QString subject;
    QVector<qint64> stamps;

    // Hours add up stamp by stamp, each stamp adds a line and its comment to the text, and its id
    // is kept for assignStamps and markBilled.
    void add(const Stamp& stamp, int dateTimeMode)
    {
        hours += BillingText::stampHours(stamp.minutes);
        // Only task stamps set the subject; the last one read wins, and all stamps in a task group
        // share one task.
        if (stamp.kind == QLatin1String("A"))
            subject = stamp.subject;
        text += BillingText::stampLine(stamp.minutes, dateTimeMode, stamp.startDate, stamp.endDate);
        text += stamp.comment + CrLf;
        stamps.append(stamp.id);
    }
};

// The billing article; id -99 and kind "F" for free-text positions.
struct BillingEngine::Article {
    // These defaults remain when no article is configured or the configured one is rejected. row
    // is set only when the full article record is found, and newPosition uses it to decide between
    // a priced line and free text.
    int id = -99;
    QString kind = QStringLiteral("F");
    std::optional<QSqlRecord> row;  // the article with ME_EINHEIT, when there is one
};

// Something the run must not bill: it stops, rolls back and tells the user why.
struct BillingEngine::Refusal {
    // Not derived from std::exception: only Run's catch for Refusal turns it into
    // Outcome::Refused, while catch(...) elsewhere would treat it as any other error.
    QString message;
};

// The connection is taken once; every query of the engine runs on it, inside the transaction
// during a run.
BillingEngine::BillingEngine(TDM1& dm) : m_dm(dm), m_db(dm.Connection()) {}

BillingEngine::~BillingEngine() = default;

BillingContext BillingEngine::ReadContext(int projectId) const
{
    // When the project row is missing, the context keeps only the project id and its defaults, and
    // Run refuses it through lockModule().
    BillingContext context;
    context.projectId = projectId;
    SqlQuery q(m_db);
    // The LEFT JOIN keeps the project row when its VORGANG_ID points at no journal row. documentId
    // is then positive while documentExists is false, and Run refuses that case.
    q.setSql(QStringLiteral("SELECT P.NAME, P.QUELLE, P.VORGANG_ID, P.ADDR_ID, J.VRENUM, J.REC_ID AS DOC_ID "
                            "FROM ZEITEN_PROJEKT P LEFT JOIN JOURNAL J ON J.REC_ID = P.VORGANG_ID WHERE P.ZP_ID = :ID"));
    q.bind(QStringLiteral("ID"), projectId);
    q.open();
    if (q.eof())
        return context;
    context.name = q.asString(QStringLiteral("NAME"));
    context.source = q.asInt(QStringLiteral("QUELLE"));
    context.documentId = q.isNull(QStringLiteral("VORGANG_ID")) ? -1 : q.asInt(QStringLiteral("VORGANG_ID"));
    context.addressId = q.isNull(QStringLiteral("ADDR_ID")) ? -1 : q.asInt(QStringLiteral("ADDR_ID"));
    context.documentNumber = q.asString(QStringLiteral("VRENUM"));
    context.documentExists = !q.isNull(QStringLiteral("DOC_ID"));
    return context;
}

bool BillingEngine::HasBilledTaskStamps(const QSqlDatabase& db, int projectId)
{
    // Any already billed task stamp of the project is enough; scalar yields an invalid QVariant
    // when no row matches. billInTransaction uses this to stop updating imported positions once
    // task stamps have been billed.
    return SqlQuery::scalar(db,
                            QStringLiteral("SELECT S.ZS_ID FROM ZEITEN_STEMPEL S LEFT JOIN ZEITEN_AUFGABEN A ON S.ZA_ID = "
                                           "A.ZA_ID WHERE S.TYP = 'A' AND S.ABGERECHNET > 0 AND S.ZP_ID = :ID"),
                            {{QStringLiteral("ID"), projectId}})
        .isValid();
}

BillingEngine::Outcome BillingEngine::Run(int projectId)
{
    // Results of an earlier run are dropped before any check, so a refused or failed run leaves
    // the lists empty.
    m_message.clear();
    clearResults();
    if (!m_dm.Clients->CanEdit(ProjectModule)) {
        m_message = QStringLiteral("Sie haben keine Berechtigung, Zeitstempel abzurechnen.");
        return Outcome::NoRight;
    }
    const BillingContext context = ReadContext(projectId);
    const int module = context.lockModule();
    // A module of 0 means the document is neither an order nor an invoice, as the message says. A
    // positive document id without its row is refused as well.
    if (module == 0 || (context.documentId > 0 && !context.documentExists)) {
        m_message = QStringLiteral("Der Vorgang ist entweder nicht mehr verfügbar oder weder Auftrag noch Rechnung.\n"
                                   "Abrechnen nicht möglich!");
        return Outcome::WrongDocument;
    }
    // Checked before the lock is taken; the message is set inside tablesAreTransactional.
    if (!tablesAreTransactional())
        return Outcome::NotTransactional;
    // Held to the end of the run; every way out before the commit gives it
    // back with the lock object (a failing release there must not hide the
    // first error: a lost connection frees the lock anyway).
    TJEXServerLock documentLock = m_dm.Lock(module, context.documentId);
    if (!documentLock) {
        m_message = QStringLiteral("Der Vorgang ist zur Zeit von einem anderen Benutzer gesperrt.\n"
                                   "Abrechnen nicht möglich!");
        return Outcome::Locked;
    }
    // The locks of the stamps billed, given back once the transaction has
    // ended (committed or rolled back), like the document's.
    TJEXServerLockSet stampLocks;
    try {
        reach(Checkpoint::AfterLock);
        billInTransaction(context, stampLocks);
    } catch (const Refusal& refusal) {
        // Rolled back by the transaction guard: nothing was written.
        clearResults();
        m_message = refusal.message;
        return Outcome::Refused;
    } catch (...) {
        // Any other error, such as an EDatabaseError from a count check, also clears the results
        // and goes to the caller unchanged.
        clearResults();
        throw;
    }
    // The billing is committed: a failure from here on must not read as a failed billing.
    try {
        reach(Checkpoint::AfterCommit);
        // The stamp locks are given back before the document lock.
        stampLocks.release();
        documentLock.release();
    } catch (const EDatabaseError& e) {
        qCWarning(lcBilling).noquote() << "Abrechnung von Projekt" << projectId << "geschrieben, Freigabe der Sperre"
                                       << module << context.documentId << "fehlgeschlagen:" << e.message();
        m_message = QStringLiteral("Die Abrechnung wurde vollständig geschrieben. Danach ist die Verbindung zum "
                                   "Datenbankserver verloren gegangen (%1).\nDer Server gibt die Sperre des Belegs "
                                   "mit der Verbindung frei. Bitte starten Sie das Programm neu.")
                        .arg(e.message());
        return Outcome::BilledConnectionLost;
    }
    return Outcome::Billed;
}

QString BillingEngine::BillingArticleWarning(const QSqlDatabase& db, const QString& articleNumber)
{
    // An empty number means free text was chosen, so there is nothing to warn about.
    if (articleNumber.isEmpty())
        return {};  // free text was chosen deliberately
    // Runs the same query and applies the same rejections as loadBillingArticle. The user can thus
    // confirm a free-text billing before the run makes one.
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT REC_ID, ARTIKELTYP, SN_FLAG  FROM ARTIKEL WHERE ARTNUM=:ARTNUM"));
    q.bind(QStringLiteral("ARTNUM"), articleNumber);
    q.open();
    QString reason;
    if (q.eof())
        reason = QStringLiteral("Es gibt keinen Artikel mit dieser Nummer.");
    else if (q.asString(QStringLiteral("ARTIKELTYP")) == QLatin1String("S"))
        reason = QStringLiteral("Der Artikel ist eine Stückliste.");
    else if (q.asString(QStringLiteral("SN_FLAG")) == QLatin1String("Y"))
        reason = QStringLiteral("Der Artikel wird mit Seriennummern geführt.");
    else
        return {};
    return QStringLiteral("Abrechnungsartikel %1 nicht gefunden: die Zeiten werden als Freitext ohne Preis übernommen.")
               .arg(articleNumber) +
           u'\n' + reason + QStringLiteral("\nTrotzdem abrechnen?");
}

void BillingEngine::clearResults()
{
    m_billed.clear();
    m_positions.clear();
    m_leftIds.clear();
    m_leftLines.clear();
    m_editedLines.clear();
    m_pending.clear();
    m_pendingSlots.clear();
}

QString BillingEngine::leftStampsText() const
{
    // Each non-empty list becomes its own section, and sections are separated by a blank line. The
    // result is empty when no stamp was left out.
    QStringList parts;
    if (!m_leftLines.isEmpty())
        parts << QStringLiteral("Nicht abgerechnet: Diese markierten Projektzeitstempel stehen bereits auf einer "
                                "Belegposition und bleiben markiert:\n") +
                     m_leftLines.join(u'\n');
    if (!m_editedLines.isEmpty())
        parts << QStringLiteral("Nicht abgerechnet: Diese markierten Zeitstempel werden zur Zeit von einem anderen "
                                "Benutzer bearbeitet und bleiben markiert:\n") +
                     m_editedLines.join(u'\n');
    return parts.join(QStringLiteral("\n\n"));
}

// The result is cached per connection name and database name in a process-wide set guarded by the
// mutex. Only a passing check is stored, so a failing one runs the query again on the next run.
// Two threads may both query before either stores the key, which only repeats the check.
bool BillingEngine::tablesAreTransactional()
{
    static QMutex mutex;
    static QSet<QString> checked;
    const QString key = m_db.connectionName() + u'/' + m_db.databaseName();
    {
        QMutexLocker lock(&mutex);
        if (checked.contains(key))
            return true;
    }
    SqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT UPPER(TABLE_NAME) AS NAME, UPPER(ENGINE) AS ENGINE FROM information_schema.TABLES "
                          "WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) IN "
                          "('JOURNAL','JOURNALPOS','ZEITEN_STEMPEL','ZEITEN_AUFGABEN')"));
    QSet<QString> transactional;
    // The loop reads the first row while not at eof, then advances with next() until it returns
    // false.
    for (bool row = !q.eof(); row; row = q.next()) {
        if (q.asString(QStringLiteral("ENGINE")) == QLatin1String("INNODB"))
            transactional.insert(q.asString(QStringLiteral("NAME")));
    }
    // A table that is missing from the schema counts like a non-InnoDB one. For example, if
    // ZEITEN_AUFGABEN uses another engine, the message names it and the check is not cached.
    for (const char* table : {"JOURNAL", "JOURNALPOS", "ZEITEN_STEMPEL", "ZEITEN_AUFGABEN"}) {
        if (!transactional.contains(QLatin1String(table))) {
            m_message = QStringLiteral("Abrechnen nicht möglich: Die Tabelle %1 unterstützt keine Transaktionen.")
                            .arg(QLatin1String(table));
            return false;
        }
    }
    QMutexLocker lock(&mutex);
    checked.insert(key);
    return true;
}

void BillingEngine::reach(Checkpoint point)
{
    if (checkpointHook)
        checkpointHook(point);
}

std::vector<BillingEngine::Stamp> BillingEngine::readTickedStamps(int projectId)
{
    // Running and soft-deleted stamps are never billed, ticked or not.
    SqlQuery q(m_db);
    // FOR UPDATE locks the selected rows until the surrounding transaction ends, because
    // billInTransaction calls this after opening it. The sort by ZA_ID, BEGINN and ZS_ID puts each
    // task's stamps together in time order.
    q.setSql(QStringLiteral(
        "SELECT S.ZS_ID, S.POS_ID, S.ZA_ID, S.TYP, S.KOMMENTAR, A.BETREFF, "
        "DATE_FORMAT(S.BEGINN, '%d.%m.%Y') AS BEGINN_DATUM, DATE_FORMAT(S.ENDE, '%d.%m.%Y') AS ENDE_DATUM, "
        "DATE_FORMAT(S.BEGINN, '%d.%m.%Y %H:%i') AS BEGINN_ZEIT, DATE_FORMAT(S.ENDE, '%d.%m.%Y %H:%i') AS ENDE_ZEIT, "
        "TIMESTAMPDIFF(MINUTE, S.BEGINN, S.ENDE) AS ZEIT "
        "FROM ZEITEN_STEMPEL S LEFT JOIN ZEITEN_AUFGABEN A ON S.ZA_ID = A.ZA_ID "
        "WHERE S.ZP_ID = :ZP_ID AND S.ABRECHNEN = 1 AND S.ABGERECHNET = 0 AND S.DEL_FLAG = 0 "
        "AND S.BEGINN IS NOT NULL AND S.ENDE IS NOT NULL "
        "ORDER BY S.ZA_ID, S.BEGINN, S.ZS_ID FOR UPDATE"));
    q.bind(QStringLiteral("ZP_ID"), projectId);
    q.open();
    // Columns by their place in the select list: a name would be looked up in
    // the result's description again for every cell.
    enum Column { Id, Position, Task, Kind, Comment, Subject, StartDate, EndDate, StartTime, EndTime, Minutes };
    // A null cell gives an empty string or 0.
    const auto text = [&q](Column c) { return q.value(c).isNull() ? QString() : q.value(c).toString(); };
    const auto number = [&q](Column c) { return q.value(c).isNull() ? 0 : q.value(c).toLongLong(); };
    std::vector<Stamp> stamps;
    for (bool row = !q.eof(); row; row = q.next()) {
        Stamp s;
        s.id = number(Id);
        s.positionId = normalizedPosition(int(number(Position)));
        // Checked separately because number() would turn a null ZA_ID into 0 instead of -1.
        s.taskId = q.value(Task).isNull() ? -1 : int(number(Task));
        s.kind = text(Kind);
        s.minutes = number(Minutes);
        s.startDate = text(StartDate);
        s.endDate = text(EndDate);
        s.startTime = text(StartTime);
        s.endTime = text(EndTime);
        // The stored comment is converted to plain text before it goes into a position text.
        s.comment = RtfPlainText::fromStoredText(text(Comment));
        s.subject = text(Subject);
        stamps.push_back(std::move(s));
    }
    return stamps;
}

// Takes the record locks of the stamps (a few statements for any number); a
// stamp whose lock another session holds is open in an editor there: its save
// is not to be refused, so the stamp stays out of this run, ticked, and is
// named after it.
std::vector<BillingEngine::Stamp> BillingEngine::lockStamps(std::vector<Stamp> stamps, TJEXServerLockSet& stampLocks)
{
    QStringList names;
    names.reserve(qsizetype(stamps.size()));
    for (const Stamp& s : stamps)
        names << m_dm.LockName(StampModule, int(s.id));
    // The lock set goes back to Run through the reference and is held until after the commit or
    // rollback.
    stampLocks = TJEXServerLockSet::tryTake(m_db, names);
    std::vector<Stamp> free;
    free.reserve(stamps.size());
    for (size_t i = 0; i < stamps.size(); ++i) {
        Stamp& s = stamps[i];
        if (!stampLocks.took(qsizetype(i))) {
            m_editedLines << QStringLiteral("Zeitstempel %1 (%2 bis %3)").arg(s.id).arg(s.startTime, s.endTime);
            continue;
        }
        free.push_back(std::move(s));
    }
    return free;
}

void BillingEngine::refuseOverlongStamps(const std::vector<Stamp>& stamps)
{
    // The absolute value is compared, so a stamp ending long before its start is refused too. The
    // check runs before anything is written in the transaction.
    for (const Stamp& s : stamps)
        if (std::llabs(s.minutes) > MaxStampMinutes)
            throw Refusal{QStringLiteral("Der Zeitstempel %1 (%2 bis %3) ist länger als 31 Tage (%4 Minuten). Bitte "
                                         "korrigieren Sie ihn im Zeitstempel-Editor.")
                              .arg(s.id)
                              .arg(s.startTime, s.endTime)
                              .arg(s.minutes) +
                          NotPossible};
}

// A position updated by the run must have one of the document's four tax codes.
void BillingEngine::refuseBadTaxCodesOfImportedPositions(const BillingContext& context, const QVector<int>& positionIds)
{
    // Runs before any position is written, so one bad code refuses the whole run instead of
    // failing part way.
    for (int positionId : positionIds) {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("SELECT POSITION, ARTNUM, STEUER_CODE FROM JOURNALPOS WHERE REC_ID=:REC_ID AND "
                                "JOURNAL_ID=:JOURNAL_ID"));
        q.bind(QStringLiteral("REC_ID"), positionId);
        q.bind(QStringLiteral("JOURNAL_ID"), context.documentId);
        q.open();
        // A position that is not on this document is skipped, because updatePosition writes such
        // positions anew.
        if (q.eof() || isTaxCode(q.asInt(QStringLiteral("STEUER_CODE"))))
            continue;
        throw Refusal{QStringLiteral("Die Position %1 (Artikel %2) des Belegs %3 hat den Steuercode %4; gültig sind "
                                     "die Steuercodes 0 bis 3.")
                          .arg(q.asInt(QStringLiteral("POSITION")))
                          .arg(q.asString(QStringLiteral("ARTNUM")), context.documentNumber)
                          .arg(q.asInt(QStringLiteral("STEUER_CODE"))) +
                      NotPossible};
    }
}

void BillingEngine::loadBillingArticle()
{
    // A fresh Article each run, so a setting changed since the last run takes effect.
    m_article = std::make_unique<Article>();
    if (m_settings.defaultInvoiceArticle.isEmpty())
        return;
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("SELECT REC_ID, ARTIKELTYP, SN_FLAG  FROM ARTIKEL WHERE ARTNUM=:ARTNUM"));
    q.bind(QStringLiteral("ARTNUM"), m_settings.defaultInvoiceArticle);
    q.open();
    // For either rejection the article keeps id -99 and kind "F", which bills the time as free
    // text without a price.
    if (q.eof() || q.asString(QStringLiteral("ARTIKELTYP")) == QLatin1String("S") ||
        q.asString(QStringLiteral("SN_FLAG")) == QLatin1String("Y"))
        return;  // part lists and serial-number articles bill as free text
    m_article->id = q.asInt(QStringLiteral("REC_ID"));
    m_article->kind = q.asString(QStringLiteral("ARTIKELTYP"));
    q.close();
    // The second read fetches the full article with its unit's name as ME_EINHEIT. If it finds
    // nothing, id and kind are already set but row stays empty, so positions carry the article id
    // without price columns.
    q.setSql(QStringLiteral("SELECT A.*, M.BEZEICHNUNG AS ME_EINHEIT FROM ARTIKEL A LEFT OUTER JOIN MENGENEINHEIT M "
                            "ON M.REC_ID = A.ME_ID WHERE A.REC_ID=:REC_ID"));
    q.bind(QStringLiteral("REC_ID"), m_article->id);
    q.open();
    if (q.eof())
        return;
    m_article->row = q.record();
    const int taxCode = q.asInt(QStringLiteral("STEUER_CODE"));
    // Checked here, before any stamp is read or written, so a bad article refuses the run up
    // front.
    if (!isTaxCode(taxCode))
        throw Refusal{QStringLiteral("Der Abrechnungsartikel %1 hat den Steuercode %2; gültig sind die Steuercodes 0 "
                                     "bis 3.")
                          .arg(m_settings.defaultInvoiceArticle)
                          .arg(taxCode) +
                      NotPossible};
}

void BillingEngine::billInTransaction(const BillingContext& context, TJEXServerLockSet& stampLocks)
{
    // Nothing is committed unless commit() is reached; every exception leaving this method rolls
    // back, as Run relies on.
    TJEXTransaction transaction(m_db);
    TJEXClients& clients = *m_dm.Clients;
    // The settings in effect for this run, as the session holds them (also
    // values changed in the settings form and not yet saved).
    m_settings = clients.GlobalSettings().values();
    m_tax = std::make_unique<TJEXTax>(clients);
    std::array<Decimal, 4> clientVat;
    // The client's rates are passed to LoadDocumentHeader as a fallback for a document row that
    // cannot be read.
    for (int k = 0; k < 4; ++k)
        clientVat[k] = Decimal::fromDouble(clients.Settings.VatTable[k]);
    m_header = BillingDocument::LoadDocumentHeader(m_db, context.documentId, clientVat);
    loadBillingArticle();
    // The price object is built for the article id, which is -99 when billing free text.
    m_prices = std::make_unique<TJEXArticle>(clients, m_article->id);
    m_prices->SetSQL(TJEXArticle::PriceQuerySql);

    const std::vector<Stamp> stamps = lockStamps(readTickedStamps(context.projectId), stampLocks);
    // Nothing to bill, possibly because every ticked stamp is locked elsewhere: the transaction
    // ends without writes, and the lists still name the locked stamps.
    if (stamps.empty()) {
        transaction.commit();
        return;
    }
    refuseOverlongStamps(stamps);
    const bool billedTasks = HasBilledTaskStamps(m_db, context.projectId);
    const QVariant next = SqlQuery::scalar(
        m_db, QStringLiteral("SELECT MAX(POSITION)+1 AS POS FROM JOURNALPOS WHERE JOURNAL_ID = :ID"),
        {{QStringLiteral("ID"), context.documentId}});
    // A document without positions gives NULL for MAX+1, and numbering then starts at 1.
    m_nextPosition = next.isNull() ? 1 : next.toInt();

    std::map<int, std::vector<const Stamp*>> byPosition;  // ascending POS_ID, -1 first
    for (const Stamp& s : stamps)
        byPosition[s.positionId].push_back(&s);
    // Imported positions are updated only while no task stamp has been billed yet, so only then
    // are their tax codes checked. The checked positions are those that carry at least one task
    // stamp.
    if (!billedTasks) {
        QVector<int> imported;
        for (const auto& [positionId, list] : byPosition)
            if (positionId > 0 && std::any_of(list.begin(), list.end(),
                                              [](const Stamp* s) { return s->kind == QLatin1String("A"); }))
                imported.append(positionId);
        refuseBadTaxCodesOfImportedPositions(context, imported);
    }

    const int nameMode = m_settings.setProjectNameMode;
    const QString header = BillingText::projectHeader(context.name, nameMode);
    for (const auto& [positionId, list] : byPosition) {
        // All unpositioned project stamps ("P") go into one position whose text starts with the
        // project header. When the header is empty, the text starts with the project subject
        // instead.
        if (positionId == -1) {
            Group project;
            project.text = header.isEmpty() ? BillingText::projectSubject(QString(), context.name, nameMode) : header;
            for (const Stamp* s : list)
                if (s->kind == QLatin1String("P"))
                    project.add(*s, m_settings.setDateTimeMode);
            if (!project.stamps.isEmpty())
                writeGroup(context, -1, project, QStringLiteral("P"), QString(), -1);
        }
        // Task stamps, one position per task in ascending ZA_ID (the read order).
        // Several tasks on one imported position: the first updates it, the rest are new.
        bool firstOnImported = positionId > 0 && !billedTasks;
        std::map<int, Group> tasks;
        for (const Stamp* s : list)
            if (s->kind == QLatin1String("A")) {
                Group& g = tasks[s->taskId];
                // The header opens each task group's text before the task's first stamp line.
                if (g.stamps.isEmpty())
                    g.text = header;
                g.add(*s, m_settings.setDateTimeMode);
            }
        for (const auto& [taskId, group] : tasks) {
            const QString subject = BillingText::projectSubject(group.subject, context.name, nameMode);
            if (positionId == -1) {
                // Only unpositioned task groups pass their task id, so linkTasks moves only those
                // tasks onto their new positions.
                writeGroup(context, -1, group, QStringLiteral("A"), subject, taskId);
            } else {
                writeGroup(context, firstOnImported ? positionId : -1, group, QStringLiteral("A"), subject, -1);
                firstOnImported = false;
            }
        }
        // Project stamps on a document position ("P" with a POS_ID) stay unbilled and
        // listed; the user is told which.
        if (positionId > 0)
            for (const Stamp* s : list)
                if (s->kind == QLatin1String("P")) {
                    m_leftIds.append(s->id);
                    m_leftLines << QStringLiteral("Zeitstempel %1 (%2 bis %3) auf Position %4")
                                       .arg(s->id)
                                       .arg(s->startTime, s->endTime)
                                       .arg(positionId);
                }
    }
    // New positions are inserted and linked before the totals are recalculated, so the totals
    // include them. markBilled runs last of the writes and checks its count against m_billed.
    writeNewPositions(context);
    reach(Checkpoint::AfterLastPosition);
    // The rounding unit comes from the price object; the returned totals are not used here.
    BillingDocument::UpdateDocumentTotals(m_db, context.documentId, *m_tax, m_prices->RoundUnit());
    reach(Checkpoint::BeforeFinalUpdate);
    markBilled();
    // The project's lists show the billed stamps (and the tasks linked to new positions).
    m_dm.Changes.stampWritten(m_db, TJEXDataChanges::Several, context.projectId);
    m_dm.Changes.todoWritten(m_db, TJEXDataChanges::Several, context.projectId);
    reach(Checkpoint::BeforeCommit);
    transaction.commit();
}

void BillingEngine::writeGroup(const BillingContext& context, int positionId, const Group& group, const QString& kind,
                               const QString& subject, int taskId)
{
    const QString description = BillingText::description(kind, subject, group.text);
    // If updatePosition finds no position of this id on the document, the group falls back to a
    // new position.
    if (positionId > 0 && updatePosition(context, positionId, description, group.hours)) {
        m_positions.append(positionId);
        // m_positions and m_pendingSlots stay parallel. An updated position stores its id and -1,
        // and a new one stores -1 and its index in m_pending. For example, updating 42 and then
        // adding two new positions gives m_positions [42,-1,-1] and slots [-1,0,1].
        // writeNewPositions then fills in [42,idA,idB].
        m_pendingSlots.append(-1);
    } else {
        PendingPosition pending = newPosition(context, description, group.hours);
        pending.stamps = group.stamps;
        pending.taskId = taskId;
        m_positions.append(-1);  // known after writeNewPositions
        m_pendingSlots.append(int(m_pending.size()));
        m_pending.push_back(std::move(pending));
    }
    // The stamps count as billed whether the position was updated or created.
    m_billed += group.stamps;
}

BillingEngine::PendingPosition BillingEngine::newPosition(const BillingContext& context, const QString& description,
                                                          const Decimal& quantity)
{
    PendingPosition p;
    // Position numbers are consecutive from m_nextPosition in the order of writeGroup calls, which
    // readBackPositionIds relies on.
    p.position = m_nextPosition++;
    QVariantMap& v = p.values;
    // All new positions of a run get the same set of keys because the article is fixed for the
    // run, and writeNewPositions takes its column list from the first one.
    v.insert(QStringLiteral("QUELLE"), context.source);
    v.insert(QStringLiteral("JOURNAL_ID"), context.documentId);
    v.insert(QStringLiteral("ARTIKELTYP"), m_article->kind);
    v.insert(QStringLiteral("ARTIKEL_ID"), m_article->id);
    v.insert(QStringLiteral("ADDR_ID"), context.addressId);
    v.insert(QStringLiteral("VRENUM"), context.documentNumber);
    v.insert(QStringLiteral("POSITION"), p.position);
    v.insert(QStringLiteral("MENGE"), quantity.toVariant());
    v.insert(QStringLiteral("BEZEICHNUNG"), description);
    v.insert(QStringLiteral("BRUTTO_FLAG"), m_header.grossEnum);
    if (!m_article->row)
        return p;  // a free-text line: no price or article columns
    try {
        addArticleColumns(context, quantity, v);
    } catch (const EDecimalOverflow&) {
        const QString value = outOfRangeArticleValue();
        throw Refusal{(value.isEmpty()
                           ? QStringLiteral("Beim Abrechnungsartikel %1 liegt ein Preis oder Betrag für %2 Stunden "
                                            "außerhalb des Zahlenbereichs.")
                                 .arg(m_settings.defaultInvoiceArticle, quantity.toString())
                           : QStringLiteral("Beim Abrechnungsartikel %1 liegt ein Wert außerhalb des Zahlenbereichs: "
                                            "%2.")
                                 .arg(m_settings.defaultInvoiceArticle, value)) +
                      NotPossible};
    }
    return p;
}

// The article's value beyond the decimal range: a column of the article or of one of its price rows.
QString BillingEngine::outOfRangeArticleValue()
{
    // The article row is checked first; only then are its price rows checked in REC_ID order. A
    // hit there is prefixed with "Preiszeile" and the row's REC_ID.
    QString value = outOfRangeValue(*m_article->row);
    if (!value.isEmpty())
        return value;
    SqlQuery prices(m_db);
    prices.setSql(QStringLiteral("SELECT * FROM ARTIKEL_PREIS WHERE ARTIKEL_ID=:ID ORDER BY REC_ID"));
    prices.bind(QStringLiteral("ID"), m_article->id);
    prices.open();
    for (bool row = !prices.eof(); row && value.isEmpty(); row = prices.next()) {
        value = outOfRangeValue(prices.record());
        if (!value.isEmpty())
            value = QStringLiteral("Preiszeile %1, ").arg(prices.asInt64(QStringLiteral("REC_ID"))) + value;
    }
    return value;
}

void BillingEngine::addArticleColumns(const BillingContext& context, const Decimal& quantity, QVariantMap& v)
{
    const QSqlRecord& a = *m_article->row;
    v.insert(QStringLiteral("GEBUCHT"), QStringLiteral("N"));
    for (const char* column : {"ARTNUM", "BARCODE", "LAENGE", "BREITE", "HOEHE", "GROESSE", "DIMENSION",
                               "NO_RABATT_FLAG", "ME_EINHEIT"})
        v.insert(QLatin1String(column), a.value(QLatin1String(column)).toString());
    // MATCHCODE is cut to its first 20 characters.
    v.insert(QStringLiteral("MATCHCODE"), a.value(QStringLiteral("MATCHCODE")).toString().left(20));
    for (const char* column : {"GEWICHT", "PR_EINHEIT", "VPE"})
        v.insert(QLatin1String(column), dec(a, column).toVariant());
    v.insert(QStringLiteral("WARENGRUPPE"), a.value(QStringLiteral("WARENGRUPPE")).toInt());
    v.insert(QStringLiteral("GEGENKTO"), a.value(QStringLiteral("ERLOES_KTO")).toInt());

    Decimal price;
    // If GetPrice reports no price, a default Decimal is used.
    if (!m_prices->GetPrice(context.addressId, m_header.priceLevel, m_header.gross(), quantity, price))
        price = Decimal();
    const int taxCode = a.value(QStringLiteral("STEUER_CODE")).toInt();
    PositionInput in;
    in.price = price;
    in.quantity = quantity;
    // The discount comes from the document's global discount and the article's NO_RABATT_FLAG
    // through PositionCalc::writtenDiscount, and it is stored as RABATT below.
    in.discount = PositionCalc::writtenDiscount(m_header.globalDiscount, a.value(QStringLiteral("NO_RABATT_FLAG")).toString());
    in.gross = m_header.gross();
    // The rate is taken from the document's tax table at the article's code; loadBillingArticle
    // has already refused codes outside 0 to 3.
    in.rate = PositionCalc::rateOf(taxCode, m_header.tax);
    in.purchasePrice = dec(a, "EK_PREIS");
    in.priceUnit = dec(a, "PR_EINHEIT");
    const PositionValues values = PositionCalc::calculate(in);
    v.insert(QStringLiteral("RABATT"), in.discount.toVariant());
    v.insert(QStringLiteral("EPREIS"), price.toVariant());
    v.insert(QStringLiteral("EK_PREIS"), in.purchasePrice.toVariant());
    v.insert(QStringLiteral("STEUER_CODE"), taxCode);
    v.insert(QStringLiteral("G_RGEWINN"), values.margin.toVariant());
    v.insert(QStringLiteral("E_RGEWINN"), values.unitMargin.toVariant());
    v.insert(QStringLiteral("GPREIS"), values.lineTotal.toVariant());
    v.insert(QStringLiteral("G_RABATT_BETRAG"), values.discountAmount.toVariant());
    v.insert(QStringLiteral("E_RABATT_BETRAG"), values.unitDiscount.toVariant());
    v.insert(QStringLiteral("CALC_FAKTOR"), values.calcFactor.toVariant());
}

void BillingEngine::writeNewPositions(const BillingContext& context)
{
    if (m_pending.empty())
        return;
    // Every new position of a run has the same columns (one billing article).
    const QStringList columns = m_pending.front().values.keys();
    const QSqlDriver* driver = m_db.driver();
    // For example, 600 new positions give statements of 250, 250 and 100 rows.
    for (size_t first = 0; first < m_pending.size(); first += PositionsPerStatement) {
        const size_t last = std::min(m_pending.size(), first + PositionsPerStatement);
        // Each value in the very text the connection's driver gives a bound
        // parameter (SqlParameters::literal), without naming some 7,000 of them.
        QString sql = QStringLiteral("INSERT INTO JOURNALPOS (") + columns.join(u',') + QStringLiteral(") VALUES ");
        for (size_t i = first; i < last; ++i) {
            sql += i == first ? QStringLiteral("(") : QStringLiteral(",(");
            const QVariantMap& values = m_pending[i].values;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    sql += u',';
                // A key missing from a position's map would be given as an invalid QVariant, but
                // every position has the same keys.
                sql += SqlParameters::literal(values.value(columns.at(c)), driver);
            }
            sql += u')';
        }
        SqlQuery::execute(m_db, sql);
        // The hook fires once, after the first slice, while further slices are still unwritten.
        if (first == 0)
            reach(Checkpoint::AfterFirstPosition);
    }
    // Ids are read back only after all slices, then copied into the placeholders of m_positions
    // through the slot indexes.
    readBackPositionIds(context.documentId);
    for (int i = 0; i < m_positions.size(); ++i)
        if (m_pendingSlots[i] >= 0)
            m_positions[i] = m_pending[size_t(m_pendingSlots[i])].recordId;
    // Both statements need the record ids just read back, so they must run after
    // readBackPositionIds.
    assignStamps();
    linkTasks(context.documentId);
}

void BillingEngine::readBackPositionIds(int documentId)
{
    // The ids are read back by document and position number, never assumed consecutive.
    SqlQuery q(m_db);
    // The new numbers are consecutive, so this range covers exactly them plus any other row of the
    // document that holds one of those numbers.
    q.setSql(QStringLiteral("SELECT REC_ID, POSITION FROM JOURNALPOS WHERE JOURNAL_ID=:ID AND POSITION BETWEEN :FIRST "
                            "AND :LAST"));
    q.bind(QStringLiteral("ID"), documentId);
    q.bind(QStringLiteral("FIRST"), m_pending.front().position);
    q.bind(QStringLiteral("LAST"), m_pending.back().position);
    q.open();
    QHash<int, qint64> byPosition;
    for (bool row = !q.eof(); row; row = q.next()) {
        const int position = q.asInt(QStringLiteral("POSITION"));
        // A number found twice means another row shares a new position's number. This throws
        // EDatabaseError rather than Refusal, so Run clears the results, rethrows, and the
        // transaction rolls back.
        if (byPosition.contains(position))
            throw EDatabaseError(QStringLiteral("Abrechnen abgebrochen: Die Position %1 ist im Beleg doppelt vorhanden.")
                                     .arg(position));
        byPosition.insert(position, q.asInt64(QStringLiteral("REC_ID")));
    }
    for (PendingPosition& p : m_pending) {
        // Every queued position must be found; a missing one aborts the run the same way.
        if (!byPosition.contains(p.position))
            throw EDatabaseError(QStringLiteral("Abrechnen abgebrochen: Die Position %1 wurde nicht geschrieben.").arg(p.position));
        p.recordId = byPosition.value(p.position);
    }
}

bool BillingEngine::updatePosition(const BillingContext& context, int positionId, const QString& description,
                                   const Decimal& quantity)
{
    // Only a position of the project's own document is updated; any other is written anew.
    SqlQuery read(m_db);
    read.setSql(QStringLiteral("SELECT * FROM JOURNALPOS WHERE REC_ID=:REC_ID AND JOURNAL_ID=:JOURNAL_ID"));
    read.bind(QStringLiteral("REC_ID"), positionId);
    read.bind(QStringLiteral("JOURNAL_ID"), context.documentId);
    read.open();
    // Not on this document: the caller writes the group as a new position.
    if (read.eof())
        return false;
    const QSqlRecord row = read.record();
    try {
        writeUpdatedPosition(row, positionId, description, quantity);
    } catch (const EDecimalOverflow&) {
        // The message names the position and article and the first out-of-range stored value, or,
        // if none is found, the amount for the group's hours.
        const QString value = outOfRangeValue(row);
        throw Refusal{QStringLiteral("Bei der Position %1 (Artikel %2) liegt %3 außerhalb des Zahlenbereichs.")
                          .arg(row.value(QStringLiteral("POSITION")).toString(),
                               row.value(QStringLiteral("ARTNUM")).toString(),
                               value.isEmpty() ? QStringLiteral("der Betrag für %1 Stunden").arg(quantity.toString())
                                               : QStringLiteral("der Wert ") + value) +
                      NotPossible};
    }
    return true;
}

void BillingEngine::writeUpdatedPosition(const QSqlRecord& row, int positionId, const QString& description,
                                         const Decimal& quantity)
{
    PositionInput in;
    // The stored price, purchase price and price unit are kept; only the quantity becomes the
    // group's hours, and the line values are recomputed from it.
    in.price = dec(row, "EPREIS");
    in.quantity = quantity;
    in.discount = dec(row, "RABATT");  // the discount the position was written with
    in.gross = m_header.gross();
    // The rate is looked up in the document header's tax table at the position's own code, which
    // refuseBadTaxCodesOfImportedPositions has checked when this update is reached.
    in.rate = PositionCalc::rateOf(row.value(QStringLiteral("STEUER_CODE")).toInt(), m_header.tax);
    in.purchasePrice = dec(row, "EK_PREIS");
    in.priceUnit = dec(row, "PR_EINHEIT");
    const PositionValues v = PositionCalc::calculate(in);
    // MENGE and BEZEICHNUNG are replaced, not added to; price, discount and tax code columns stay
    // as stored.
    SqlQuery::execute(m_db,
                      QStringLiteral("UPDATE JOURNALPOS SET BEZEICHNUNG=:BEZEICHNUNG,MENGE=:MENGE,G_RGEWINN=:G_RGEWINN,"
                                     "E_RGEWINN=:E_RGEWINN,GPREIS=:GPREIS,G_RABATT_BETRAG=:G_RABATT_BETRAG,"
                                     "E_RABATT_BETRAG=:E_RABATT_BETRAG,CALC_FAKTOR=:CALC_FAKTOR WHERE REC_ID=:ID"),
                      {{QStringLiteral("BEZEICHNUNG"), description},
                       {QStringLiteral("MENGE"), quantity.toVariant()},
                       {QStringLiteral("G_RGEWINN"), v.margin.toVariant()},
                       {QStringLiteral("E_RGEWINN"), v.unitMargin.toVariant()},
                       {QStringLiteral("GPREIS"), v.lineTotal.toVariant()},
                       {QStringLiteral("G_RABATT_BETRAG"), v.discountAmount.toVariant()},
                       {QStringLiteral("E_RABATT_BETRAG"), v.unitDiscount.toVariant()},
                       {QStringLiteral("CALC_FAKTOR"), v.calcFactor.toVariant()},
                       {QStringLiteral("ID"), positionId}});
}

// The stamps of every new position point at it (one statement for each slice of positions).
void BillingEngine::assignStamps()
{
    for (size_t first = 0; first < m_pending.size(); first += PositionsPerStatement) {
        const size_t last = std::min(m_pending.size(), first + PositionsPerStatement);
        QString cases;
        QVector<qint64> stamps;
        for (size_t i = first; i < last; ++i)
            for (qint64 stamp : m_pending[i].stamps) {
                // Each stamp gets a branch mapping its id to the record id of its new position,
                // for example " WHEN 15 THEN 9001".
                cases += QStringLiteral(" WHEN %1 THEN %2").arg(stamp).arg(m_pending[i].recordId);
                stamps.append(stamp);
            }
        if (stamps.isEmpty())
            continue;
        const int changed = SqlQuery::execute(m_db, QStringLiteral("UPDATE ZEITEN_STEMPEL SET POS_ID=CASE ZS_ID") +
                                                        cases + QStringLiteral(" END WHERE ZS_ID IN(") + idList(stamps) +
                                                        u')');
        // The number of rows changed must equal the number of stamps in the slice. Any difference
        // throws EDatabaseError, which rolls back the whole run.
        if (changed != stamps.size())
            throw EDatabaseError(QStringLiteral("Abrechnen abgebrochen: Die Zeitstempel wurden inzwischen geändert."));
    }
}

// A task billed into a new position refers to it like a task imported from the document.
void BillingEngine::linkTasks(int documentId)
{
    for (size_t first = 0; first < m_pending.size(); first += PositionsPerStatement) {
        const size_t last = std::min(m_pending.size(), first + PositionsPerStatement);
        QString cases;
        QVector<qint64> tasks;
        for (size_t i = first; i < last; ++i)
            if (m_pending[i].taskId > 0) {
                cases += QStringLiteral(" WHEN %1 THEN %2").arg(m_pending[i].taskId).arg(m_pending[i].recordId);
                tasks.append(m_pending[i].taskId);
            }
        if (tasks.isEmpty())
            continue;
        // Each task gets its new position through the CASE and the document through VORGANG_ID,
        // like a task imported from it.
        const int changed = SqlQuery::execute(
            m_db, QStringLiteral("UPDATE ZEITEN_AUFGABEN SET POS_ID=CASE ZA_ID") + cases +
                      QStringLiteral(" END, VORGANG_ID=:VID WHERE ZA_ID IN(") + idList(tasks) + u')',
            {{QStringLiteral("VID"), documentId}});
        // A count below the number of tasks aborts the run with EDatabaseError, which rolls it
        // back.
        if (changed != tasks.size())
            throw EDatabaseError(QStringLiteral("Abrechnen abgebrochen: Eine Aufgabe ist nicht mehr vorhanden."));
    }
}

void BillingEngine::markBilled()
{
    // With nothing billed there is nothing to mark.
    if (m_billed.isEmpty())
        return;
    // Exactly the stamps written in this run; anything else means a concurrent change.
    const int changed = SqlQuery::execute(
        m_db, QStringLiteral("UPDATE ZEITEN_STEMPEL SET ABRECHNEN=0, ABGERECHNET=1 WHERE ZS_ID IN (") + idList(m_billed) +
                  QStringLiteral(") AND ABGERECHNET=0"));
    if (changed != m_billed.size())
        throw EDatabaseError(QStringLiteral("Abrechnen abgebrochen: Die Zeitstempel wurden inzwischen geändert."));
}
