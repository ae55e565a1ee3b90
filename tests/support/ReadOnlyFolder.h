#pragma once

#include <QFileDevice>
#include <QString>

// Makes a folder read-only for as long as it lives, whoever runs the test: by
// its permissions for an ordinary user, and for root, whom permissions do not
// stop, by a read-only bind mount over it that only the calling thread sees
// (in a mount namespace of its own).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only; otherwise why it could not be made so.
    const QString& failure() const { return m_failure; }

private:
    void MountReadOnly();

    QByteArray m_path;
    QString m_failure;
    bool m_mounted = false;
    bool m_permissionsChanged = false;
    QFileDevice::Permissions m_permissions;
};
