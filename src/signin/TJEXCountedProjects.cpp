#include "signin/TJEXCountedProjects.h"

#include "platform/EDatabaseError.h"
#include "platform/JexFunctions.h"
#include "platform/SqlQuery.h"
#include "signin/ClientsLog.h"
#include "signin/TJEXClients.h"
#include "signin/TJEXLocalRegistry.h"
#include "signin/TJEXServerLock.h"

#include <QCryptographicHash>
#include <QStringList>

#include <utility>

const QString TJEXCountedProjects::ResetKey = QStringLiteral("ZEITEN_STEMPEL");
const QString TJEXCountedProjects::ResetName = QStringLiteral("ZAEHLER_RESET");

namespace {
// A row's name: the program's name, then '#' and the run's name (none: an older version's row).
const QChar kRunMark = QLatin1Char('#');
// An entry: the project id, then '@' and the server's time of its +1 (none: an older version's entry).
const QChar kTimeMark = QLatin1Char('@');
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
}  // namespace

QString TJEXCountedProjects::KeyOf(const TJEXClients& clients)
{
    const TJEXClientStructure& client = clients.ActiveClient();
    return QStringLiteral("ZAEHLER_%1_%2_%3:%4/%5_%6")
        .arg(GetWindowsUserName(), GetWindowsComputerName(), client.sServer)
        .arg(client.iPort)
        .arg(client.sDatabase)
        .arg(clients.Settings.ActiveUserId);
}

void TJEXCountedProjects::load(TJEXLocalRegistry& store, const TJEXClients& clients)
{
    m_clients = &clients;
    m_file = store.FileName();
    m_appName = clients.AppName();
    m_key = KeyOf(clients);
    m_entries.clear();
    m_run.start();
    // Read with the sign-in's one opening of the store.
    m_rowsAtSignIn = store.Names(m_key);
}

QList<int> TJEXCountedProjects::projects() const
{
    QList<int> ids;
    for (const Entry& entry : m_entries)
        ids << entry.projectId;
    return ids;
}

QDateTime TJEXCountedProjects::beginCount()
{
    if (!m_clients)
        return {};
    return m_run.serverNow(m_clients->Connection());
}

void TJEXCountedProjects::add(int projectId, const QDateTime& countedAt)
{
    m_entries << Entry{projectId, countedAt};
    store();
}

QDateTime TJEXCountedProjects::countedAt(int projectId) const
{
    for (const Entry& entry : m_entries)
        if (entry.projectId == projectId)
            return entry.countedAt;
    return {};
}

void TJEXCountedProjects::remove(int projectId)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).projectId == projectId) {
            m_entries.removeAt(i);
            store();
            return;
        }
    }
}

// ---- counts left by other runs -------------------------------------------------------------------

// A run's lock taken here means that run has ended; held here, no other
// sign-in takes back the same counts meanwhile. An older version's row is
// claimed through a lock named after the key.
void TJEXCountedProjects::takeBackLeft(const TakeBack& takeBack)
{
    if (m_file.isEmpty() || !m_clients)
        return;
    const QSqlDatabase db = m_clients->Connection();
    QStringList runs;
    bool oldRow = false;
    for (const QString& name : std::exchange(m_rowsAtSignIn, {})) {
        if (name == m_appName)
            oldRow = true;
        else if (name.startsWith(m_appName + kRunMark) && name != rowName(m_run.name()))
            runs << name.mid(m_appName.size() + 1);
    }
    bool anotherRunLives = false;
    for (const QString& run : runs) {
        if (!run.startsWith(TJEXProgramRun::NamePrefix))
            continue;
        const TJEXServerLock ended = TJEXServerLock::tryTake(db, run);
        if (!ended) {
            anotherRunLives = true;
            continue;
        }
        takeBackRow(rowName(run), takeBack);
    }
    if (oldRow && !anotherRunLives) {
        if (const TJEXServerLock claimed = TJEXServerLock::tryTake(db, oldRowClaim()))
            takeBackRow(m_appName, takeBack);
    }
}

// Read afresh under the run's lock; each count is forgotten as soon as its -1 is written.
void TJEXCountedProjects::takeBackRow(const QString& rowName, const TakeBack& takeBack)
{
    TJEXLocalRegistry store(m_file);
    QList<Entry> entries = parse(store.Read(m_key, rowName, QString()));
    if (entries.isEmpty())
        write(store, rowName, entries);
    while (!entries.isEmpty()) {
        const Entry entry = entries.takeFirst();
        takeBack(entry.projectId, entry.countedAt);
        write(store, rowName, entries);
    }
}

QString TJEXCountedProjects::rowName(const QString& run) const
{
    return m_appName + kRunMark + run;
}

QString TJEXCountedProjects::oldRowClaim() const
{
    return QStringLiteral("TEMPALO_LEFT_")
           + QString::fromLatin1(QCryptographicHash::hash(m_key.toUtf8(), QCryptographicHash::Md5).toHex());
}

// ---- the notes ---------------------------------------------------------------------------------

QList<TJEXCountedProjects::Entry> TJEXCountedProjects::parse(const QString& text)
{
    QList<Entry> entries;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(kTimeMark);
        const int projectId = fields.first().toInt();
        if (projectId <= 0)
            continue;
        QDateTime countedAt;
        if (fields.size() > 1) {
            const QDateTime read = QDateTime::fromString(fields.at(1), kTimeFormat);
            if (read.isValid())
                countedAt = QDateTime(read.date(), read.time(), Qt::UTC);
        }
        entries << Entry{projectId, countedAt};
    }
    return entries;
}

QString TJEXCountedProjects::format(const QList<Entry>& entries)
{
    QStringList parts;
    for (const Entry& entry : entries) {
        QString part = QString::number(entry.projectId);
        if (entry.countedAt.isValid())
            part += kTimeMark + entry.countedAt.toString(kTimeFormat);
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

void TJEXCountedProjects::write(TJEXLocalRegistry& store, const QString& rowName, const QList<Entry>& entries) const
{
    try {
        if (entries.isEmpty())
            store.Delete(m_key, rowName);
        else
            store.Write(m_key, rowName, format(entries));
    } catch (const EDatabaseError& error) {
        qCWarning(lcClients).noquote() << "Gezählte Projekte nicht gespeichert:" << error.message();
    }
}

void TJEXCountedProjects::store() const
{
    if (m_file.isEmpty())
        return;
    try {
        TJEXLocalRegistry registry(m_file);
        write(registry, rowName(m_run.name()), m_entries);
    } catch (const EDatabaseError& error) {
        qCWarning(lcClients).noquote() << "Gezählte Projekte nicht gespeichert:" << error.message();
    }
}

// ---- the reset ---------------------------------------------------------------------------------

// The server's time after the counts were set to 0: a count raised before it
// was cleared; one raised in the same second is taken as cleared too (a count
// too many stays, none is taken from another program).
void TJEXCountedProjects::noteReset(TJEXClients& clients)
{
    const QString now =
        SqlQuery::scalar(clients.Connection(), QStringLiteral("SELECT CAST(UTC_TIMESTAMP() AS CHAR)")).toString();
    if (!clients.WriteRegRow(ResetKey, ResetName, {{QStringLiteral("VAL_DATE"), now}}))
        throw EDatabaseError(QStringLiteral("Der Zeitpunkt der gelöschten Nutzersperren wurde nicht gespeichert."));
}
