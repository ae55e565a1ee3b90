#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The program's functions over the border-pattern library: pattern kinds
// are 0 purity and 1 motley, patterns numbered from 0. Each call loads the
// library beside the program when it is not loaded yet. While the library
// or a function of it is missing, counts, widths and lengths are 0, data
// empty and pictures null.

bool LoadVantileLibrary();
// Unloads the library; the main window calls it when it is destroyed.
void FreeVantileLibrary();

int GetVantileCount(int kind);
// The pattern's width in pixels: the border's thickness.
int GetVantileWidth(int kind, int index);
// The pattern's length: its repeat period along the edge.
int GetVantileLength(int kind, int index);
// A preview picture of the pattern for the pattern lists.
QImage GetMagicBitmap(int kind, int index);
// The pattern's border data: one plane for purity, red then green for motley.
QByteArray GetMagicData(int kind, int index);

// The red then green plane of a custom pattern picture (BMP or PNG bytes).
QByteArray GetMagicDataFromBmp(const QByteArray& picture);
// The custom pattern's width (the picture's height).
int GetVantileWidthFromBmp(const QByteArray& picture);
// The custom pattern's length (the picture's width).
int GetVantileLengthFromBmp(const QByteArray& picture);

// True once the library or one of its functions was found missing.
bool IsVantileLibraryMissing();
// What to tell the user about the missing library: the text once, then empty.
QString TakeVantileAbsenceNotice();
