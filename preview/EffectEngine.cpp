/*
 * Maps an effect code to a number of steps and performs one step at a time on a region's work
 * planes. EffectStep ignores steps outside 0 to StepCount - 1, so the two switches must agree: a
 * count too small cuts an effect short. The shifting effects move what earlier steps left in the
 * work planes, so their steps must run once each and in order from 0. Several effects are another
 * one run backwards, by counting s down from the last step. Nothing is remembered here between
 * calls; the picture in progress lives in RegionPlanes.
 */
#include "EffectEngine.h"

#include "RegionPlanes.h"

namespace {

// Rounds up, so that the middle line of an odd extent gets a step: 5 gives 3.
int HalfUp(int v) { return v / 2 + v % 2; }

// The one or two middle columns (or rows) of an extent.
int MiddleLow(int v) { return v % 2 == 0 ? v / 2 - 1 : v / 2; }

// The remainder brought into 0 to m - 1, where % alone would keep the sign: Mod(-5, 16) is 11.
int Mod(int v, int m) { return ((v % m) + m) % m; }

} // namespace

int EffectEngine::StepCount(quint8 code, int w, int h)
{
    switch (code) {
    case 2: case 203: case 50: case 102: case 21: case 55: case 56:
        return w;
    case 11: case 12:
        return HalfUp(w);
    case 13: case 14:
        return 8;
    case 15: case 16:
        // The line's free end takes h - 1 steps up the side and w along the top, the corner
        // counted once.
        return w + h - 1;
    case 112: case 18:
        return w / 2 + h - 1 + w % 2;
    case 19: case 20:
        return w + w % 2 + h - 2;
    case 22: case 23:
        // The last row of a full band, r = 8b + 7, opens at step b + 7; for 16 rows that is step
        // 8, the last of 9.
        return h / 8 + 7;
    case 24: case 25:
        return w / 8 + 7;
    case 26: case 27:
        return 16;
    case 28: case 29: case 30: case 31:
        // Four dot phases or row groups for each line that enters.
        return 4 * h;
    case 32: case 33:
        return 4 * w;
    case 34: case 35:
        // An odd count, because even steps show the page and the effect must end on it.
        return 7;
    case 36: case 37:
        return h;
    case 38:
        return HalfUp(h);
    case 39:
        return 3 * HalfUp(h);
    case 49:
        return 1;
    case 51: case 103: case 52: case 53: case 54:
        return h;
    case 100: case 101:
        return HalfUp(h);
    default:
        return 0;
    }
}

// Moves the row one LED to the right and puts the page's LED into the freed column 0. The page
// itself stays as it is, so callers choose the next column through `pageColumn`.
void EffectEngine::ShiftInFromLeft(RegionPlanes& p, int row, int pageColumn)
{
    const int colour = p.GetPixel(RegionPlanes::Page, pageColumn, row);
    RegionPlanes::ShiftBitsRight(p.Row(RegionPlanes::WorkRed, row), p.FirstBit(), p.LastBit(), false);
    RegionPlanes::ShiftBitsRight(p.Row(RegionPlanes::WorkGreen, row), p.FirstBit(), p.LastBit(), false);
    p.SetPixel(0, row, colour);
}

void EffectEngine::ShiftInFromRight(RegionPlanes& p, int row, int pageColumn)
{
    const int colour = p.GetPixel(RegionPlanes::Page, pageColumn, row);
    RegionPlanes::ShiftBitsLeft(p.Row(RegionPlanes::WorkRed, row), p.FirstBit(), p.LastBit(), false);
    RegionPlanes::ShiftBitsLeft(p.Row(RegionPlanes::WorkGreen, row), p.FirstBit(), p.LastBit(), false);
    p.SetPixel(p.Width() - 1, row, colour);
}

void EffectEngine::EffectStep(RegionPlanes& p, quint8 code, int s, quint8 entryEffect)
{
    const int w = p.Width();
    const int h = p.Height();
    if (s < 0 || s >= StepCount(code, w, h))
        return;
    const int first = p.FirstBit();
    const int last = p.LastBit();
    switch (code) {
    case 2: case 203: // the page moves in from the left
        // The page's right edge enters first: with w = 4, column 3 enters at step 0 and three more
        // shifts carry it to its place.
        for (int r = 0; r < h; ++r)
            ShiftInFromLeft(p, r, w - 1 - s);
        break;
    case 50: case 102: // from the right
        for (int r = 0; r < h; ++r)
            ShiftInFromRight(p, r, s);
        break;
    case 21: // odd rows from the left, even rows from the right
        for (int r = 0; r < h; ++r) {
            if (r % 2)
                ShiftInFromLeft(p, r, w - 1 - s);
            else
                ShiftInFromRight(p, r, s);
        }
        break;
    case 11:
        // From the middle outwards. With w = 5, step 0 names column 2 twice and step 2 reaches
        // columns 4 and 0; with w = 6 it starts at 3 and 2.
        p.RevealColumn(w / 2 + s);
        p.RevealColumn(w - 1 - (w / 2 + s));
        break;
    case 12:
        p.RevealColumn(s);
        p.RevealColumn(w - 1 - s);
        break;
    case 13: // vertical blinds on the screen's 8-column grid
        // Counting from the screen's edge keeps the blinds of neighbouring regions in line: a
        // region at X = 3 opens its column 0 at step 3.
        for (int c = 0; c < w; ++c)
            if ((p.X() + c) % 8 == s)
                p.RevealColumn(c);
        break;
    case 14:
        // Unlike the columns above, rows count from the region's own top.
        for (int r = 0; r < h; ++r)
            if (r % 8 == s)
                p.RevealRow(r);
        break;
    case 15: // a line pivoting at the bottom-left corner
        // For w = 4 and h = 3, steps 0 and 1 end on the right edge, step 2 in the top right corner
        // and step 5 at column 0, upright.
        if (s < h - 1)
            p.DrawLine(h - 1, 0, h - 1 - s, w - 1, RegionPlanes::FromPage);
        else
            p.DrawLine(h - 1, 0, 0, w - 1 - (s - h + 1), RegionPlanes::FromPage);
        break;
    case 16: // pivoting at the bottom-right corner
        if (s < h - 1)
            p.DrawLine(h - 1, w - 1, h - 1 - s, 0, RegionPlanes::FromPage);
        else
            p.DrawLine(h - 1, w - 1, 0, s - h + 1, RegionPlanes::FromPage);
        break;
    case 112:
        Fan(p, s);
        break;
    case 18:
        // Code 112 backwards, its last step first.
        Fan(p, w / 2 + w % 2 + h - 2 - s);
        break;
    case 19:
        Bar(p, s);
        break;
    case 20:
        Bar(p, w + w % 2 + h - 3 - s);
        break;
    case 22: case 23: { // bands of 8 rows opening downwards
        // Each band starts one step after the band before it: row 0 opens at step 0, row 8 at step
        // 1. Code 23 counts the same targets down.
        const int target = code == 22 ? s : h / 8 + 6 - s;
        for (int r = 0; r < h; ++r)
            if (r / 8 + r % 8 == target)
                p.RevealRow(r);
        break;
    }
    case 24: case 25: {
        const int target = code == 24 ? s : w / 8 + 6 - s;
        for (int c = 0; c < w; ++c)
            if (c / 8 + c % 8 == target)
                p.RevealColumn(c);
        break;
    }
    case 26: // staggered vertical slats in bands of 8 rows
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (((r / 8) % 2 == 0 ? c % 16 : Mod(c - 8, 16)) == s)
                    p.SetPixel(c, r, RegionPlanes::FromPage);
        break;
    case 27: // staggered horizontal slats in bands of 8 columns
        for (int c = 0; c < w; ++c)
            for (int r = 0; r < h; ++r)
                if (((c / 8) % 2 == 0 ? r % 16 : Mod(r - 8, 16)) == s)
                    p.SetPixel(c, r, RegionPlanes::FromPage);
        break;
    case 49:
        p.CopyPageToWork();
        break;
    case 51: case 103: { // from the bottom
        const int planes = p.DualColor() ? 2 : 1;
        for (int i = 0; i < planes; ++i) {
            const auto work = i ? RegionPlanes::WorkGreen : RegionPlanes::WorkRed;
            const auto page = i ? RegionPlanes::PageGreen : RegionPlanes::PageRed;
            // Going down the rows, each is read before it is overwritten; the other way round, the
            // bottom row would spread over the whole region.
            for (int r = 0; r + 1 < h; ++r)
                RegionPlanes::CopyBits(p.Row(work, r), p.Row(work, r + 1), first, last);
            RegionPlanes::CopyBits(p.Row(work, h - 1), p.Row(page, s), first, last);
        }
        break;
    }
    case 52: { // from the top
        const int planes = p.DualColor() ? 2 : 1;
        for (int i = 0; i < planes; ++i) {
            const auto work = i ? RegionPlanes::WorkGreen : RegionPlanes::WorkRed;
            const auto page = i ? RegionPlanes::PageGreen : RegionPlanes::PageRed;
            // Bottom up here, for the same reason, and the page's last row enters first so that it
            // ends at the bottom.
            for (int r = h - 1; r > 0; --r)
                RegionPlanes::CopyBits(p.Row(work, r), p.Row(work, r - 1), first, last);
            RegionPlanes::CopyBits(p.Row(work, 0), p.Row(page, h - 1 - s), first, last);
        }
        break;
    }
    case 53:
        p.RevealRow(s);
        break;
    case 54:
        p.RevealRow(h - 1 - s);
        break;
    case 55:
        p.RevealColumn(s);
        break;
    case 56:
        p.RevealColumn(w - 1 - s);
        break;
    case 100:
        p.RevealRow(h / 2 + s);
        p.RevealRow(h - 1 - (h / 2 + s));
        break;
    case 101:
        p.RevealRow(s);
        p.RevealRow(h - 1 - s);
        break;
    default:
        // Of the codes that have steps, only 28 to 39 get here; codes without steps have already
        // returned above.
        Motion(p, code, s, entryEffect);
        break;
    }
}

// Two lines from the bottom middle, from upright to flat along the bottom.
void EffectEngine::Fan(RegionPlanes& p, int s)
{
    // With w = 8 and h = 4 the feet stand at columns 3 and 4. Steps 0 to 3 spread the upper ends
    // along the top to columns 0 and 7, and steps 4 to 6 lower them to row 3, where both lines lie
    // flat.
    const int w = p.Width();
    const int h = p.Height();
    const int cL = MiddleLow(w);
    const int cR = w / 2;
    const int top = s > cL ? s - cL : 0;
    const int left = s < cL ? cL - s : 0;
    const int right = s < w / 2 ? cR + s : w - 1;
    p.DrawLine(top, left, h - 1, cL, RegionPlanes::FromPage);
    p.DrawLine(top, right, h - 1, cR, RegionPlanes::FromPage);
}

// A bar through the middle turning half a turn clockwise.
void EffectEngine::Bar(RegionPlanes& p, int s)
{
    const int w = p.Width();
    const int h = p.Height();
    const int cL = MiddleLow(w);
    const int cR = w / 2;
    int lowerRow, lowerColumn, upperRow, upperColumn;
    // The ends travel in three stretches: along the bottom and top edges to the corners, along the
    // sides, then back to the middle on the opposite edge. With w = 8 and h = 4, the lower end
    // starts at row 3, column 3, reaches the bottom left corner at step 3 and the top left at step
    // 6, and finishes at row 0, column 3 at step 9.
    if (s < cL) {
        lowerRow = h - 1, lowerColumn = cL - s;
        upperRow = 0, upperColumn = cR + s;
    } else if (s <= cL + h - 1) {
        const int k = s - cL;
        lowerRow = h - 1 - k, lowerColumn = 0;
        upperRow = k, upperColumn = w - 1;
    } else {
        const int k = s - cL - h + 1;
        lowerRow = 0, lowerColumn = k;
        upperRow = h - 1, upperColumn = w - 1 - k;
    }
    p.DrawLine(lowerRow, lowerColumn, MiddleLow(h), cL, RegionPlanes::FromPage);
    p.DrawLine(upperRow, upperColumn, h / 2, cR, RegionPlanes::FromPage);
}
