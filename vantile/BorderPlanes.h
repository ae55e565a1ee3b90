#pragma once

#include <QByteArray>
#include <QImage>

struct VantilePattern;

// Byte layout of pattern data, shared by the library's patterns, custom
// pictures and previews. A plane is `width` rows of RowBytes(length) bytes:
//
//   offset                         content
//   0                              row 0 (outer edge), positions 0..7, MSB first
//   r * RowBytes(length) + k / 8   row r, position k at bit 7 - (k % 8)
//
// Unused low bits of a row's last byte are 0. The red plane comes first;
// the green plane, when there is one, follows it at PlaneBytes(width, length).
namespace BorderPlanes {

int RowBytes(int length);
int PlaneBytes(int width, int length);

bool Bit(const QByteArray& data, int planeOffset, int rowBytes, int row, int position);

// The data of a library pattern with one plane (red only) or two.
QByteArray FromPattern(const VantilePattern& pattern, int planeCount);

// Red then green plane of a custom picture: row r is picture row r, position
// k picture column k; a plane's bit is set when that colour is at least 128.
QByteArray FromPicture(const QImage& picture);

// A preview of `shown` positions of the pattern, each LED a 2 x 2 square in
// a 3 x 3 cell on black: red, green or, with both planes lit, yellow.
QImage Preview(const QByteArray& data, int width, int length, int planeCount, int shown);

} // namespace BorderPlanes
