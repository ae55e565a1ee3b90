/*
 * Looks the path up afresh on each call; a missing file or a folder there counts as absent.
 */
#include "MarkerFile.h"

#include <QFileInfo>

QString MarkerFile::path()
{
    const QString overridden = qEnvironmentVariable("VELMORA_MARKER");
    return overridden.isEmpty() ? QStringLiteral("/etc/velmora2012/mobo.bin") : overridden;
}

bool MarkerFile::exists()
{
    return QFileInfo(path()).isFile();
}
