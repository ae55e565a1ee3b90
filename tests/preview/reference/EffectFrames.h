#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// One effect played on one region, from given work, page and screen planes.
struct FrameCase
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool dualColor = false;
    quint8 code = 0;
    quint8 entryEffect = 0; // decides whether drops and rises clear the row they leave
    QByteArray work; // the red and the green work plane
    QByteArray page; // the red and the green page plane
    QByteArray screen; // the screen's red and green plane, RowBytes() x (y + height + 1) each
};

// Every frame of the case: after each step, the four region planes and the
// screen planes the step was copied into. EffectFrames uses the effect
// engine with the whole-byte row operations, BitByBitEffectFrames the same
// engine with the reference rows that work one LED at a time.
std::vector<QByteArray> EffectFrames(const FrameCase& c);
std::vector<QByteArray> BitByBitEffectFrames(const FrameCase& c);

// The screen of a case: wide enough for the region and a few columns more.
inline int FrameScreenWidth(const FrameCase& c) { return c.x + c.width + 5; }

// Each bit-row operation applied to `row` for every range within it and
// both fill values, the results one after the other.
QByteArray RowOperationResults(const QByteArray& row, const QByteArray& other);
QByteArray BitByBitRowOperationResults(const QByteArray& row, const QByteArray& other);
