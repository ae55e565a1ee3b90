#pragma once

#include <QString>

// The service marker file. Its presence unlocks the firmware packaging tool
// and changes a few controller frames. It lives in a root-owned folder so an
// ordinary user cannot create it; $VELMORA_MARKER points elsewhere for tests.
class MarkerFile
{
public:
    static QString path();
    static bool exists();
};
