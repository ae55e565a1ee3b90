#pragma once

#include <QString>

// One entry of a hypertext region: a document or picture file with its own
// effects and timing.
struct NQZITEM
{
    static constexpr qint32 TypeDocument = 0;
    static constexpr qint32 TypePicture = 1;

    QString text; // the entry's file path
    qint32 dispEffect = 0;
    qint32 dispSpeed = 0;
    qint32 clearEffect = 0;
    qint32 clearSpeed = 0;
    qint32 dwellTime = 0;
    qint32 valign = 0;
    qint32 type = TypeDocument;

    bool operator==(const NQZITEM&) const = default;
};
