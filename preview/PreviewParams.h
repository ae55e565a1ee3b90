#pragma once

#include <QByteArray>

// What the main window hands to the preview form: the screen's colours, zoom
// and size, and the program block (header, border data and region blocks)
// the preview plays. The form keeps its own copy for as long as the preview
// threads run.
struct PreviewParams
{
    bool dualColor = false;
    int zoom = 1;   // 1, 2 or 3; any other zoom leaves the preview black
    int width = 0;  // LEDs
    int height = 0; // LEDs
    QByteArray programBlock;
};
