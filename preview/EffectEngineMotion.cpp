// The drop, rise, fly-in, flash and stretch effects (codes 28 to 39).
#include "EffectEngine.h"

#include "RegionPlanes.h"

#include <algorithm>

namespace {

// Dot masks: the four phases together cover every bit of a byte once.
constexpr quint8 FourPhase[4] = {0x09, 0x22, 0x84, 0x50};
constexpr quint8 ThreePhase[3] = {0x22, 0x84, 0x50};

int HalfUp(int v) { return v / 2 + v % 2; }

struct PlanePair
{
    RegionPlanes::Plane work;
    RegionPlanes::Plane page;
};

int PlaneCount(const RegionPlanes& p) { return p.DualColor() ? 2 : 1; }

PlanePair PairOf(int i)
{
    return i ? PlanePair{RegionPlanes::WorkGreen, RegionPlanes::PageGreen}
             : PlanePair{RegionPlanes::WorkRed, RegionPlanes::PageRed};
}

// Squeezes the page's h rows, visited from `firstRow` in steps of
// `rowStep`, into `n` work rows from `target` on in direction `towards`,
// evenly spread.
void Resample(RegionPlanes& p, int firstRow, int rowStep, int n, int target, int towards)
{
    const int h = p.Height();
    n = std::clamp(n, 1, h);
    int t = n;
    int copied = 0;
    for (int i = 0, row = firstRow; i < h && copied < n; ++i, row += rowStep) {
        if (t < h) {
            t += n;
            continue;
        }
        if (target >= 0 && target < h)
            for (int k = 0; k < PlaneCount(p); ++k)
                RegionPlanes::CopyBits(p.Row(PairOf(k).work, target), p.Row(PairOf(k).page, row), p.FirstBit(),
                                       p.LastBit());
        target += towards;
        ++copied;
        t += n - h;
    }
}

// Page rows top down, or bottom up (the page upside down).
void ResampleDown(RegionPlanes& p, int n, int target) { Resample(p, 0, 1, n, target, 1); }
void ResampleUpsideDown(RegionPlanes& p, int n, int target) { Resample(p, p.Height() - 1, -1, n, target, 1); }

void ClearRow(RegionPlanes& p, RegionPlanes::Plane plane, int row)
{
    RegionPlanes::FillBits(p.Row(plane, row), p.FirstBit(), p.LastBit(), 0);
}

} // namespace

void EffectEngine::Motion(RegionPlanes& p, quint8 code, int s, quint8 entryEffect)
{
    switch (code) {
    case 28: case 29:
        Drop(p, s, entryEffect == 28);
        break;
    case 30: case 31:
        Rise(p, s, entryEffect == 30);
        break;
    case 32:
        FlyInFromLeft(p, s);
        break;
    case 33:
        FlyInFromRight(p, s);
        break;
    case 34: // flash
        if (s % 2)
            p.ClearWork();
        else
            p.CopyPageToWork();
        break;
    case 35: // inverse flash
        if (s % 2 == 0) {
            p.CopyPageToWork();
            break;
        }
        p.ShowInversePage();
        break;
    case 36: case 37: case 38: case 39:
        Stretch(p, code, s);
        break;
    default:
        break;
    }
}

// The page's rows enter at the top, bottom row first, in four dot phases
// each, while everything above the resting rows keeps falling; from step h
// on the rows come to rest from the bottom up, three steps a row.
void EffectEngine::Drop(RegionPlanes& p, int s, bool clearVacated)
{
    const int h = p.Height();
    const int first = p.FirstBit();
    const int last = p.LastBit();
    for (int i = 0; i < PlaneCount(p); ++i) {
        const PlanePair pair = PairOf(i);
        int r = h;
        if (s >= h) {
            r = h - 1 - (s - h) / 3;
            const quint8 mask = ThreePhase[(s - h) % 3];
            RegionPlanes::MergeBits(p.Row(pair.work, r), r > 0 ? p.Row(pair.work, r - 1) : nullptr, first, last,
                                    mask);
        }
        if (r > 0) {
            for (int q = r - 1; q >= 1; --q)
                RegionPlanes::CopyBits(p.Row(pair.work, q), p.Row(pair.work, q - 1), first, last);
            if (clearVacated)
                ClearRow(p, pair.work, 0);
        }
        RegionPlanes::MergeBits(p.Row(pair.work, 0), p.Row(pair.page, h - 1 - s / 4), first, last,
                                FourPhase[s % 4]);
    }
}

// The mirror image of the drop: rows enter at the bottom and rise.
void EffectEngine::Rise(RegionPlanes& p, int s, bool clearVacated)
{
    const int h = p.Height();
    const int first = p.FirstBit();
    const int last = p.LastBit();
    for (int i = 0; i < PlaneCount(p); ++i) {
        const PlanePair pair = PairOf(i);
        int r = h;
        if (s >= h) {
            r = h - 1 - (s - h) / 3;
            const quint8 mask = ThreePhase[(s - h) % 3];
            RegionPlanes::MergeBits(p.Row(pair.work, h - 1 - r), r > 0 ? p.Row(pair.work, h - r) : nullptr, first,
                                    last, mask);
        }
        if (r > 0) {
            for (int q = h - r; q <= h - 2; ++q)
                RegionPlanes::CopyBits(p.Row(pair.work, q), p.Row(pair.work, q + 1), first, last);
            if (clearVacated)
                ClearRow(p, pair.work, h - 1);
        }
        RegionPlanes::MergeBits(p.Row(pair.work, h - 1), p.Row(pair.page, s / 4), first, last, FourPhase[s % 4]);
    }
}

// Each page column shoots in from the right edge, one row in four at a time,
// and settles at its place; the columns pile up from left to right.
void EffectEngine::FlyInFromRight(RegionPlanes& p, int s)
{
    const int w = p.Width();
    const int c = s / 4;
    const int phase = s % 4;
    for (int r = 0; r < p.Height(); ++r) {
        if (r % 4 == phase)
            p.SetPixels(r, c, w - 1, p.GetPixel(RegionPlanes::Page, c, r));
        else if (c != w - 1)
            p.SetPixels(r, r % 4 < phase ? c + 1 : c, w - 1, 0);
    }
}

void EffectEngine::FlyInFromLeft(RegionPlanes& p, int s)
{
    const int c = p.Width() - 1 - s / 4;
    const int phase = s % 4;
    for (int r = 0; r < p.Height(); ++r) {
        if (r % 4 == phase)
            p.SetPixels(r, 0, c, p.GetPixel(RegionPlanes::Page, c, r));
        else if (c != 0)
            p.SetPixels(r, 0, r % 4 < phase ? c - 1 : c, 0);
    }
}

void EffectEngine::Stretch(RegionPlanes& p, quint8 code, int s)
{
    const int h = p.Height();
    const int odd = h % 2;
    const int evenLess = odd ? 0 : 1;
    switch (code) {
    case 36: // from the top
        ResampleDown(p, s + 1, 0);
        break;
    case 37: // from the bottom: page rows bottom up into rows from h - 1 up
        Resample(p, h - 1, -1, s + 1, h - 1, -1);
        break;
    case 38: // from the middle
        ResampleDown(p, 2 * s + 1 + evenLess, h / 2 - s - evenLess);
        break;
    case 39: { // turning over
        const int q = HalfUp(h);
        if (s < q) {
            ResampleUpsideDown(p, 2 * s + 2 - odd, h / 2 - s - evenLess);
        } else if (s < h + odd) {
            const int d = s - h / 2 - odd;
            ResampleUpsideDown(p, h - 2 * d, d);
            if (s > q) {
                for (int i = 0; i < PlaneCount(p); ++i) {
                    if (h - d < h)
                        ClearRow(p, PairOf(i).work, h - d);
                    if (d - 1 >= 0)
                        ClearRow(p, PairOf(i).work, d - 1);
                }
            }
        } else {
            ResampleDown(p, 2 * s + 2 - 3 * odd - 2 * h, h + h / 2 + 2 * odd - s - 1);
        }
        break;
    }
    default:
        break;
    }
}
