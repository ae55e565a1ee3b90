#pragma once

#include <QString>

// A named integer setting of a region, kept as two texts as the project file
// stores it; NqzRegion::GetAttribute reads the value as a decimal integer.
struct NQZATTRIBUTE
{
    QString name;
    QString value;

    bool operator==(const NQZATTRIBUTE&) const = default;
};
