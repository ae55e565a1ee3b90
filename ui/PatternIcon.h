#pragma once

#include <QIcon>

// The preview of the library's pattern `index` of `kind`, drawn the first
// time it is shown: the program panel lists every pattern at start-up, and
// drawing them all then was a good part of the start-up, though the lists
// are seldom opened.
QIcon PatternIcon(int kind, int index);
