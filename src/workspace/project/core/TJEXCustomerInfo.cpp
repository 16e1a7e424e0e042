/*
 * Holds the three read-only queries behind the customer info dialog: customer, contacts and linked
 * documents. Opens the contacts from the customer row just read. It also builds mailto targets
 * from stored addresses and hands them to an IJEXDocumentOpener, or to OpenDocument when none was
 * given. PlaceLine and MailTarget are static helpers that use none of the queries.
 */
#include "workspace/project/core/TJEXCustomerInfo.h"

#include "platform/JexFunctions.h"
#include "platform/TJEXDataSet.h"
#include "workspace/project/core/IJEXDocumentOpener.h"

#include <QStringList>
#include <QUrl>

namespace {

// CONCAT_WS skips NULL parts, and the country code DE is shortened to D, as in PlaceLine. The '-'
// is always placed between the street and the place.
const char* const CustomerSql =
    "SELECT "
    "REC_ID, "
    "CONCAT_WS(' ',TRIM(NAME1),TRIM(NAME2),TRIM(NAME3)) AS KUNNAME, "
    "CONCAT_WS(' ',TRIM(STRASSE),'-',IF(LAND='DE','D',TRIM(LAND)),TRIM(PLZ),TRIM(ORT)) AS ADRESSE, "
    "TELE1,TELE2,FAX,FUNK,EMAIL,EMAIL2,INTERNET "
    "FROM ADRESSEN "
    "WHERE REC_ID=:REC_ID";

// The address is built only when street, postcode or town holds text; otherwise KONTAKTADRESSE is
// empty.
const char* const ContactSql =
    "SELECT "
    "ADDR_ID, "
    "CONCAT_WS(' ',TRIM(ANREDE),TRIM(VORNAME),TRIM(NAME)) AS KONTAKTNAME, "
    "IF(CONCAT(TRIM(STRASSE),TRIM(PLZ),TRIM(ORT)) <> '', "
    "   CONCAT_WS(' ',TRIM(STRASSE),'-',IF(LAND='DE','D',TRIM(LAND)),TRIM(PLZ),TRIM(ORT)), "
    "   '') AS KONTAKTADRESSE, "
    "FUNKTION,TELEFON,MOBILFUNK,EMAIL "
    "FROM ADRESSEN_ASP "
    "WHERE ADDR_ID=:ADDR_ID";

// A linked document without positions is listed too (LEFT JOIN JOURNALPOS).
const char* const RecordsSql =
    "SELECT "
    "J.VRENUM, J.RDATUM, IFNULL(IF(J.PROJEKT<>'',J.PROJEKT,'-'),'-') AS PROJEKT, "
    "CASE J.QUELLE "
    "WHEN 18 THEN 'Auftrag offen' "
    "WHEN 13 THEN 'Rechnung offen' "
    "WHEN 8 THEN 'Auftrag abgeschlossen' "
    "WHEN 3 THEN 'Rechnung abgeschlossen' "
    "END AS BELEGART, "
    "TRIM(CONCAT_WS(' ',TRIM(J.KUN_NAME1),TRIM(J.KUN_NAME2),TRIM(J.KUN_NAME3))) AS KUNDE, "
    "IFNULL(J.GEAEND,J.ERSTELLT) AS GEAEND, IFNULL(J.GEAEND_NAME,J.ERST_NAME) AS GEAEND_NAME "
    "FROM JOURNAL J "
    "LEFT JOIN JOURNALPOS JP ON JP.JOURNAL_ID=J.REC_ID "
    "LEFT JOIN ZEITEN_STEMPEL Z ON Z.POS_ID=JP.REC_ID "
    "LEFT JOIN ZEITEN_PROJEKT P ON P.VORGANG_ID=J.REC_ID "
    "WHERE P.ZP_ID=:ID OR Z.ZP_ID=:ID "
    "GROUP BY J.REC_ID "
    "ORDER BY J.RDATUM DESC";

// The connection is passed into each query; the queries are read-only, and none of them is opened
// here.
std::unique_ptr<TJEXDataSet> readOnlyQuery(const QSqlDatabase& db, const char* sql)
{
    auto query = std::make_unique<TJEXDataSet>(db);
    query->setSql(QString::fromUtf8(sql));
    query->setReadOnly(true);
    return query;
}

}  // namespace

// opener may be null; OpenMail then falls back to OpenDocument.
TJEXCustomerInfo::TJEXCustomerInfo(const QSqlDatabase& db, IJEXDocumentOpener* opener)
    : m_opener(opener),
      m_customer(readOnlyQuery(db, CustomerSql)),
      m_contact(readOnlyQuery(db, ContactSql)),
      m_records(readOnlyQuery(db, RecordsSql))
{
}

TJEXCustomerInfo::~TJEXCustomerInfo() = default;

// The customer must be opened first, because the contacts' ADDR_ID is taken from its REC_ID. Both
// queries are closed before their parameters change.
void TJEXCustomerInfo::OpenCustomer(int customerId)
{
    m_customer->close();
    m_customer->setParam(QStringLiteral("REC_ID"), customerId);
    m_customer->open();
    m_contact->close();
    // With no customer row found, the contacts are queried with -1 instead of reading a value from
    // an empty set.
    m_contact->setParam(QStringLiteral("ADDR_ID"), m_customer->isEmpty() ? -1 : m_customer->value(QStringLiteral("REC_ID")));
    m_contact->open();
}

void TJEXCustomerInfo::OpenRecords(int projectId)
{
    // No query runs for ids of 0 or less; m_records stays as it was, open or closed.
    if (projectId <= 0)
        return;
    m_records->close();
    // The single parameter fills both :ID uses. A document is matched when it is the project's
    // own, or when it has a stamp of the project on one of its positions. GROUP BY J.REC_ID keeps
    // one row per document.
    m_records->setParam(QStringLiteral("ID"), projectId);
    m_records->open();
}

void TJEXCustomerInfo::CloseAll()
{
    m_customer->close();
    m_contact->close();
    m_records->close();
}

// For example, "DE", " 12345 ", "Ulm" gives "D 12345 Ulm". Parts that are empty after trimming are
// removed, so "", "12345", "" gives "12345".
QString TJEXCustomerInfo::PlaceLine(const QString& country, const QString& postcode, const QString& town)
{
    const QString land = country.trimmed();
    QStringList parts{land == QLatin1String("DE") ? QStringLiteral("D") : land, postcode.trimmed(), town.trimmed()};
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString TJEXCustomerInfo::MailTarget(const QString& address)
{
    static const QString prefix = QStringLiteral("mailto:");
    const bool prefixed = address.startsWith(prefix, Qt::CaseInsensitive);
    const QString mailbox = prefixed ? address.mid(prefix.size()) : address;
    if (mailbox.isEmpty())
        return {};
    // A blank or control character could smuggle a second target past the handler.
    for (const QChar c : mailbox)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mailbox, QUrl::TolerantMode);
    // Rejected when QUrl finds the result invalid or its scheme is not mailto; the caller then
    // opens nothing.
    if (!url.isValid() || url.scheme() != QLatin1String("mailto"))
        return {};
    // A prefixed address keeps its own spelling of the prefix; any other address gets the
    // lowercase "mailto:".
    return prefixed ? address : prefix + mailbox;
}

void TJEXCustomerInfo::OpenMail(const QString& address) const
{
    // An empty target means MailTarget rejected the address, and nothing is opened.
    const QString target = MailTarget(address);
    if (target.isEmpty())
        return;
    // No mail program: ignored, as the user expects of a link.
    if (m_opener)
        m_opener->open(target);
    else
        OpenDocument(target);
}
