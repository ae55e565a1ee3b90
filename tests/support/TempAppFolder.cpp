/*
 * Redirects one environment variable for an object's lifetime, then restores the earlier value or
 * unsets it again.
 */
#include "TempAppFolder.h"

TempAppFolder::TempAppFolder()
    : m_previous(qgetenv("VELMORA_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("VELMORA_HOME"))
{
    qputenv("VELMORA_HOME", m_dir.path().toUtf8());
}

TempAppFolder::~TempAppFolder()
{
    if (m_hadPrevious)
        qputenv("VELMORA_HOME", m_previous);
    else
        qunsetenv("VELMORA_HOME");
}
