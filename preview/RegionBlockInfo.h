#pragma once

#include <QByteArray>
#include <QtGlobal>

// One region block of the program block as the region player reads it.
struct RegionBlockInfo
{
    quint8 kind = 0; // region kind code, '0' text to '5' temperature
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    quint8 entryEffect = 0;
    int entryDelay = 0; // milliseconds per step
    quint8 exitEffect = 0;
    int exitDelay = 0;
    int dwell = 0; // seconds
    QByteArray data; // the region's rendered data
};
