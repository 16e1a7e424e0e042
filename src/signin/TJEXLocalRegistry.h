#pragma once

#include "platform/SqlQuery.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The machine-local settings file "registry.jex" (SQLite) in the common
// documents folder: one table REGISTRY of (REGKEY, NAME) -> value rows. The
// object keeps the file open for its lifetime only; callers create it for one
// task and free it. The file is created readable by its owner only.
class TJEXLocalRegistry {
public:
    // Opens (and if needed creates) <common documents>/Orbeka/registry.jex.
    TJEXLocalRegistry();
    // Opens the given file instead (its folder is created when missing).
    explicit TJEXLocalRegistry(const QString& file);
    ~TJEXLocalRegistry();
    TJEXLocalRegistry(const TJEXLocalRegistry&) = delete;
    TJEXLocalRegistry& operator=(const TJEXLocalRegistry&) = delete;

    static QString DefaultFile();

    // A file that is no sound store of this shape (garbage, other columns, a
    // folder at its path, a damaged page, a header that refuses writes), or
    // any later error of the store but a busy file, has the file renamed
    // aside with a time stamp, never deleted, and a new store created; the
    // notice tells the user once per run.
    // Without a notice installed the text goes to the log.
    using BrokenStoreNotice = std::function<void(const QString& text)>;
    static void setBrokenStoreNotice(BrokenStoreNotice notice);
    QString FileName() const { return FFile; }

    // The value of the row when exactly one row matches, else the default.
    // Errors the new store cannot mend either are thrown (EDatabaseError).
    QString Read(const QString& key, const QString& name, const QString& defaultValue);
    QString Read(const QString& key, const QString& name, const char* defaultValue);
    int Read(const QString& key, const QString& name, int defaultValue);
    bool Read(const QString& key, const QString& name, bool defaultValue);
    double Read(const QString& key, const QString& name, double defaultValue);

    // The names of the rows of a key, in the store's order.
    QStringList Names(const QString& key);

    // Changes the first matching row or appends one. Failures are logged and
    // dropped (the value stays as it was); the result tells whether it was stored.
    bool Write(const QString& key, const QString& name, const QString& value);
    bool Write(const QString& key, const QString& name, const char* value);
    bool Write(const QString& key, const QString& name, int value);
    bool Write(const QString& key, const QString& name, bool value);
    bool Write(const QString& key, const QString& name, double value);

    // Deletes every matching row; errors the new store cannot mend either are thrown.
    void Delete(const QString& key, const QString& name);

    // Stores the remembered sign-in of the Windows user, computer and program
    // folder: the user name always, the password (scrambled) only when given
    // and when the scrambler carries it back unchanged.
    void WriteLogin(const QString& appName, const QString& userName, const QString& password);
    // The same with an explicit row-name suffix (user_computer_folder).
    void WriteLogin(const QString& appName, const QString& userName, const QString& password, const QString& suffix);

    // Windows user name + "_" + computer name + "_" + program folder name.
    static QString LoginSuffix();

private:
    void Open();
    void OpenChecked();
    void SetAside(const QString& reason);
    void OnSoundStore(const std::function<void()>& work);
    void OpenRow(const QString& key, const QString& name);  // the standing query on (key, name)
    QVariant ReadValue(const QString& key, const QString& name, const char* column, const QVariant& defaultValue);
    bool WriteValue(const QString& key, const QString& name, const char* column, const QVariant& value);

    QString FFile;
    QString FConnectionName;
    std::unique_ptr<SqlQuery> FQuery;
};
