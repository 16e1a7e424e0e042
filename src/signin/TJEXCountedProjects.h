#pragma once

#include <QList>
#include <QString>

class TJEXClients;
class TJEXLocalRegistry;

// The projects whose open counter ZAEHLER this program raised and has not
// taken back yet, noted in the machine-local store per Windows user and
// computer, per database and signed-in user. The counter is a column, not a
// session's lock: a crash or a lost connection leaves it raised, and the next
// sign-in of the same user on the same database finds here what to take back.
// Counts that programs on other computers raised are never listed here.
//
// The list is read with the sign-in's own opening of the store and kept; each
// change is written through at once (it must outlive a crash). While it runs,
// this program is the only writer of its list (one program per Windows user).
// Failures of the store are logged and dropped: a count it could not note is
// one it cannot take back later, nothing worse.
class TJEXCountedProjects {
public:
    // The signed-in user's list on the active client's database, from the open store.
    void load(TJEXLocalRegistry& store, const TJEXClients& clients);

    // One entry for each count raised (a project counted twice is listed twice).
    const QList<int>& projects() const { return m_projects; }
    // After its +1 was written.
    void add(int projectId);
    // After its -1 was written: one entry goes.
    void remove(int projectId);

    // Windows user, computer, database (server, port, name) and user id.
    static QString KeyOf(const TJEXClients& clients);

private:
    void store() const;

    QString m_file;  // empty: nobody signed in, nothing is noted
    QString m_appName;
    QString m_key;
    QList<int> m_projects;
};
