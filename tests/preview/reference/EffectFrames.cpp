// Compiled twice: into the frame test with the program's region planes, and
// into the reference library with the bit-by-bit rows under other names.
#include "EffectFrames.h"

#include "DispBuffer.h"
#include "EffectEngine.h"
#include "RegionPlanes.h"

// Returns one byte array per step, holding the work planes, the page planes and then the screen
// planes, red before green in each pair. Both builds use this same layout, so their frames can be
// compared byte by byte.
std::vector<QByteArray> EffectFrames(const FrameCase& c)
{
    RegionPlanes planes(c.x, c.width, c.height, c.dualColor);
    const qsizetype plane = planes.PlaneSize();
    planes.ReadPlane(RegionPlanes::WorkRed, c.work, 0);
    planes.ReadPlane(RegionPlanes::WorkGreen, c.work, plane);
    planes.ReadPlane(RegionPlanes::PageRed, c.page, 0);
    planes.ReadPlane(RegionPlanes::PageGreen, c.page, plane);
    // The screen reaches five columns and one row beyond the region, so a write past the right or
    // bottom edge shows up in the frames.
    DispBuffer screen(FrameScreenWidth(c), c.y + c.height + 1, c.dualColor);
    const qsizetype screenPlane = qsizetype(screen.RowBytes()) * screen.Height();
    {
        // The inner scope releases the lock before the steps begin, because CopyToScreen takes it
        // itself.
        std::lock_guard guard(screen.Lock());
        std::copy_n(c.screen.constData(), qMin(screenPlane, c.screen.size()), screen.Red());
        // The green plane is filled only when the case holds more than one plane of screen bytes.
        if (c.screen.size() > screenPlane)
            std::copy_n(c.screen.constData() + screenPlane, qMin(screenPlane, c.screen.size() - screenPlane),
                        screen.Green());
    }
    std::vector<QByteArray> frames;
    const int steps = EffectEngine::StepCount(c.code, c.width, c.height);
    for (int s = 0; s < steps; ++s) {
        EffectEngine::EffectStep(planes, c.code, s, c.entryEffect);
        planes.CopyToScreen(screen, c.y);
        QByteArray frame;
        for (const auto p : {RegionPlanes::WorkRed, RegionPlanes::WorkGreen, RegionPlanes::PageRed,
                             RegionPlanes::PageGreen})
            frame.append(reinterpret_cast<const char*>(planes.Bytes(p).data()), qsizetype(planes.Bytes(p).size()));
        std::lock_guard guard(screen.Lock());
        frame.append(reinterpret_cast<const char*>(screen.Red()), screenPlane);
        frame.append(reinterpret_cast<const char*>(screen.Green()), screenPlane);
        frames.push_back(frame);
    }
    return frames;
}

// The ranges include the empty one, to = from - 1, which must leave the row unchanged. A one-byte
// row has 44 ranges, giving 352 results. `other` must be at least as long as `row`.
QByteArray RowOperationResults(const QByteArray& row, const QByteArray& other)
{
    const int bits = int(row.size()) * 8;
    const auto* source = reinterpret_cast<const std::uint8_t*>(other.constData());
    QByteArray out;
    for (int from = 0; from < bits; ++from) {
        for (int to = from - 1; to < bits; ++to) {
            for (int op = 0; op < 8; ++op) {
                // Each operation starts from a fresh copy, so no result depends on an earlier one.
                QByteArray r = row;
                auto* bytes = reinterpret_cast<std::uint8_t*>(r.data());
                switch (op) {
                case 0: RegionPlanes::ShiftBitsLeft(bytes, from, to, false); break;
                case 1: RegionPlanes::ShiftBitsLeft(bytes, from, to, true); break;
                case 2: RegionPlanes::ShiftBitsRight(bytes, from, to, false); break;
                case 3: RegionPlanes::ShiftBitsRight(bytes, from, to, true); break;
                case 4: RegionPlanes::CopyBits(bytes, source, from, to); break;
                case 5: RegionPlanes::FillBits(bytes, from, to, 0xA6); break;
                // Mask 0x84 takes over bits 0 and 5 of each byte, counted from the left.
                case 6: RegionPlanes::MergeBits(bytes, source, from, to, 0x84); break;
                // Without a source the masked bits, here 4 and 7 of each byte, are cleared.
                case 7: RegionPlanes::MergeBits(bytes, nullptr, from, to, 0x09); break;
                }
                out += r;
            }
        }
    }
    return out;
}
