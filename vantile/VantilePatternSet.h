#pragma once

#include "VantilePattern.h"

// The library's own patterns. Kind 0 is purity (one plane), kind 1 motley
// (red and green planes); pattern 0 of each kind is one pixel wide, so the
// narrowest screen that takes a pattern border can always use it.
namespace VantilePatternSet {

inline constexpr int Purity = 0;
inline constexpr int Motley = 1;

int Count(int kind);

// The pattern, or null for an unknown kind or an index out of range.
const VantilePattern* Find(int kind, int index);

// Number of planes the kind's data hold: 1 for purity, 2 for motley.
int PlaneCount(int kind);

} // namespace VantilePatternSet
