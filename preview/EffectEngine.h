#pragma once

#include <QtGlobal>

class RegionPlanes;

// Entry and exit effects of text and hypertext pages in the preview. An
// effect is a number of steps that depends on the region's size; each step
// moves the work planes a little further towards the page planes (the next
// page, or an empty page for an exit effect). Codes without steps show
// nothing.
class EffectEngine
{
public:
    static constexpr quint8 Random = 200;
    static constexpr quint8 NoExit = 201;

    static int StepCount(quint8 code, int width, int height);
    // Performs step `step` of `code`. `entryEffect` is the region's entry
    // code, which decides whether the drop and rise effects clear the row
    // they leave.
    static void EffectStep(RegionPlanes& planes, quint8 code, int step, quint8 entryEffect);

private:
    static void Motion(RegionPlanes& planes, quint8 code, int step, quint8 entryEffect);
    static void Drop(RegionPlanes& planes, int step, bool clearVacated);
    static void Rise(RegionPlanes& planes, int step, bool clearVacated);
    static void FlyInFromRight(RegionPlanes& planes, int step);
    static void FlyInFromLeft(RegionPlanes& planes, int step);
    static void Stretch(RegionPlanes& planes, quint8 code, int step);
    static void Fan(RegionPlanes& planes, int step);
    static void Bar(RegionPlanes& planes, int step);
    static void ShiftInFromLeft(RegionPlanes& planes, int row, int pageColumn);
    static void ShiftInFromRight(RegionPlanes& planes, int row, int pageColumn);
};
