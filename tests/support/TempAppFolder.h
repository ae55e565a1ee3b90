#pragma once

#include <QTemporaryDir>

// Points $VELMORA_HOME at a fresh folder for as long as it lives, so that
// settings, project files and temporary files of a test stay in a sandbox.
class TempAppFolder
{
public:
    TempAppFolder();
    ~TempAppFolder();
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
