#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>

// One row of the controller-model table: what a screen's `type` allows.
// Rows are found by identifier, never by position (identifier 9 is unused and
// the last row is identifier 10).
struct NCARDTYPE
{
    const char* name;          // shown to the user
    qint32 identifier;         // what a screen stores in `type`
    qint32 maxPixels;          // width × height × colour planes may not exceed it
    const char* singleRange;   // largest single-colour screen, "height*width"
    const char* dualRange;     // largest dual-colour screen, "height*width"
    qint32 maxWidth;
    qint32 maxHeight;
    qint32 maxRegions;         // regions allowed in one program
    quint8 ways;               // WaySerial | WayUsb | WayEthernet
    quint8 fontSizes;          // built-in font sizes of the controller, 2 or 3
    const char* picture;       // file name of the model's picture in Images/

    // Bits of `ways`.
    static constexpr quint8 WaySerial = 1;
    static constexpr quint8 WayUsb = 2;
    static constexpr quint8 WayEthernet = 4;

    static constexpr int RowCount = 10;
    // The identifier a new screen starts with (QZ-T6).
    static constexpr quint32 DefaultIdentifier = 10;

    static const std::array<NCARDTYPE, RowCount>& Table();
    // The first row whose identifier equals `identifier`; null when none does.
    static const NCARDTYPE* Find(qint64 identifier);
};
