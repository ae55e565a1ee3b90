#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from starting: the first one holds the
// lock "QZ2010.lock" in the user's runtime folder until its process ends (a
// lock left by a process that died is taken over).
class SingleInstance
{
public:
    enum class Outcome {
        Acquired, // this process now holds the lock
        Running,  // another process holds it
        Failed,   // the lock file could not be created; FailureReason() says why
    };

    // The lock in `folder`; the user's runtime folder when empty.
    explicit SingleInstance(const QString& folder = {});

    Outcome acquire();

    QString lockPath() const { return m_lock.fileName(); }
    // Why the lock file could not be created, in the system's words.
    QString FailureReason() const;

    // What a second start tells the user; never translated.
    static QString refusalText() { return QStringLiteral("An Application(QZ2010 or QZ2012) is running, please Close It."); }

private:
    static QString runtimeFolder();

    QLockFile m_lock;
};
