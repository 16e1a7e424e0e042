#pragma once

#include <QString>
#include <memory>

class QLockFile;

// A machine-wide named guard standing in for a named mutex: a lock file in the
// user's runtime folder. A crashed holder leaves a stale file that the next
// start detects (the process is gone) and takes over.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();

    // True when this process now holds the guard; false when another does.
    bool acquire();
    bool isHeld() const { return m_held; }
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
