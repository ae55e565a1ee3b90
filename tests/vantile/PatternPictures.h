#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

// Custom pattern pictures drawn from text, one character a pixel:
// 'R' red, 'G' green, 'Y' yellow, '.' black, 'r' a red just below the lit
// threshold (127), 'o' a colour just at it (128 red, 128 green).
namespace PatternPictures {

QImage Draw(const QStringList& rows);
QByteArray Encode(const QImage& image, const char* format);

// The border data the rows stand for, written out bit by bit: red plane,
// then green plane, each row ceil(length / 8) bytes, MSB first.
QByteArray ExpectedPlanes(const QStringList& rows);

// The preview LED colour a cell stands for: red, green, yellow or black.
QRgb LedColour(bool red, bool green);

} // namespace PatternPictures
