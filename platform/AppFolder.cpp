/*
 * Works out the program's data folder afresh on each call and builds file paths from it; nothing
 * here creates the folder. applicationDirPath() needs the QCoreApplication to exist already.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString AppFolder::path()
{
    const QString fromEnv = qEnvironmentVariable("VELMORA_HOME");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QFileInfo beside(programFolder());
    if (beside.isDir() && beside.isWritable())
        return beside.absoluteFilePath();
    return QDir::homePath() + "/.local/share/Velmora2012";
}

QString AppFolder::file(const QString& relative)
{
    return QDir(path()).filePath(relative);
}

QString AppFolder::resource(const QString& relative)
{
    // The order lets a file in the application folder override the one shipped beside the program.
    for (const QString& base : {path(), programFolder()}) {
        const QString candidate = QDir(base).filePath(relative);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}
