/*
 * Holds the built-in patterns as text tables and finds them by kind and index. The tables are
 * checked while compiling, so a badly drawn pattern stops the build and code that reads the rows
 * can rely on their shape. Lookups all go through PatternsOf, which turns an unknown kind into an
 * empty span.
 */
#include "VantilePatternSet.h"

#include <span>
#include <string_view>

namespace {

// A pattern's index is its place in the table, so inserting or reordering entries changes what an
// index means to callers. Rows left out of an entry are null by aggregate initialization.
constexpr VantilePattern PurityPatterns[] = {
    {1, 8, {"####...."}},
    {1, 16, {"######..##..##.."}},
    {2, 8,
     {"##..##..",
      "..##..##"}},
    {3, 10,
     {"###.......",
      ".###......",
      "###......."}},
    {4, 16,
     {"################",
      "#.......#.......",
      "################",
      "....#.......#..."}},
    {4, 12,
     {"..##........",
      ".####.......",
      ".####.......",
      "..##........"}},
};

constexpr VantilePattern MotleyPatterns[] = {
    {1, 8, {"RRRRGGGG"}},
    {1, 12, {"RRR.GGG.YYY."}},
    {2, 16,
     {"RRRRGGGGYYYY....",
      "....RRRRGGGGYYYY"}},
    {3, 24,
     {"RRRR....GGGG....YYYY....",
      ".RRRR....GGGG....YYYY...",
      "RRRR....GGGG....YYYY...."}},
    {4, 32,
     {"RRRRRRRRGGGGGGGGYYYYYYYY........",
      "R......RG......GY......Y........",
      "R......RG......GY......Y........",
      "RRRRRRRRGGGGGGGGYYYYYYYY........"}},
};

// Checks one pattern against its stated size, with `lit` naming the characters allowed besides
// '.'. For {3, 10, ...} rows 0 to 2 must hold exactly 10 characters each and row 3 must be null.
constexpr bool WellFormed(const VantilePattern& pattern, std::string_view lit)
{
    // The upper width bound matters on its own: the loop below stops at MaxWidth and would not
    // notice a larger width.
    if (pattern.width < 1 || pattern.width > VantilePattern::MaxWidth || pattern.length < 8 || pattern.length > 32)
        return false;
    for (int depth = 0; depth < VantilePattern::MaxWidth; ++depth) {
        if (depth >= pattern.width) {
            if (pattern.rows[depth] != nullptr)
                return false;
            continue;
        }
        if (pattern.rows[depth] == nullptr)
            return false;
        const std::string_view row = pattern.rows[depth];
        if (static_cast<int>(row.size()) != pattern.length)
            return false;
        for (char c : row) {
            if (c != '.' && lit.find(c) == std::string_view::npos)
                return false;
        }
    }
    return true;
}

template <std::size_t N>
constexpr bool AllWellFormed(const VantilePattern (&patterns)[N], std::string_view lit)
{
    for (const VantilePattern& pattern : patterns) {
        if (!WellFormed(pattern, lit))
            return false;
    }
    // The first pattern of each kind must be one wide, so moving another to the front fails the
    // build.
    return patterns[0].width == 1;
}

static_assert(AllWellFormed(PurityPatterns, "#"), "purity patterns: widths 1-4, lengths 8-32, pattern 0 one wide");
static_assert(AllWellFormed(MotleyPatterns, "RGY"), "motley patterns: widths 1-4, lengths 8-32, pattern 0 one wide");

std::span<const VantilePattern> PatternsOf(int kind)
{
    switch (kind) {
    case VantilePatternSet::Purity:
        return PurityPatterns;
    case VantilePatternSet::Motley:
        return MotleyPatterns;
    default:
        return {};
    }
}

} // namespace

int VantilePatternSet::Count(int kind)
{
    return static_cast<int>(PatternsOf(kind).size());
}

// The pointer leads into a static table, so callers do not own it and must not free it.
const VantilePattern* VantilePatternSet::Find(int kind, int index)
{
    const std::span<const VantilePattern> patterns = PatternsOf(kind);
    if (index < 0 || index >= static_cast<int>(patterns.size()))
        return nullptr;
    return &patterns[static_cast<std::size_t>(index)];
}

// Any kind but motley gives 1, even an unknown one, so validity has to be checked through Find or
// Count.
int VantilePatternSet::PlaneCount(int kind)
{
    return kind == Motley ? 2 : 1;
}
