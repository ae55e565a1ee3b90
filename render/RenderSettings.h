#pragma once

#include <cstdint>

// The conversion settings the renderer reads at every conversion: thresholds
// and key colours (Windows order 0x00BBGGRR) for rich-text pages and for
// pictures and drawn kinds. The main window fills them from the settings.
struct RenderSettings
{
    int TextScanRange = 30;
    std::uint32_t TextFilterColor = 0;        // black
    int PicScanRange = 127;
    std::uint32_t PicFilterColor = 0xFFFFFF;  // white
};
