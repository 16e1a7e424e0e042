#pragma once

#include <QList>
#include <QString>
#include <functional>

class TJEXClients;

// The projects whose open counter ZAEHLER this program raised and has not
// taken back yet, kept in the machine-local store per Windows user and
// computer, per database and signed-in user. The counter is a column, not a
// session's lock: a crash or a lost connection leaves it raised, and the next
// sign-in of the same user on the same database finds here what to take back.
// Counts that programs on other computers raised are never listed here.
//
// The store is opened for each call. Its failures are logged and dropped: a
// count it could not note is one it cannot take back later, nothing worse.
class TJEXCountedProjects {
public:
    // The signed-in user's on the active client's database, in the default store.
    explicit TJEXCountedProjects(const TJEXClients& clients);
    TJEXCountedProjects(const QString& file, const QString& appName, const QString& key);

    // One entry for each count raised (a project counted twice is listed twice).
    QList<int> projects() const;
    // After its +1 was written.
    void add(int projectId);
    // After its -1 was written: one entry goes.
    void remove(int projectId);

    // Windows user, computer, database (server, port, name) and user id.
    static QString KeyOf(const TJEXClients& clients);

private:
    // edit changes the list and says whether it did.
    void change(const std::function<bool(QList<int>&)>& edit) const;

    QString m_file;
    QString m_appName;
    QString m_key;
};
