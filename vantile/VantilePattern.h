#pragma once

// One pattern of the library, drawn as text: `rows[d]` is depth d (0 at the
// screen's outer edge), one character per position along the edge.
// Purity patterns use '#' for a lit LED; motley patterns 'R', 'G' and 'Y'
// for red, green and yellow; '.' is dark in both. Rows past the width are
// null.
struct VantilePattern {
    static constexpr int MaxWidth = 4;

    int width;
    int length;
    const char* rows[MaxWidth];
};
