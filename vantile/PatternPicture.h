#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

// Pictures crossing the library's C interface: custom pattern pictures come
// in as BMP or PNG bytes, previews go out as PNG bytes.
namespace PatternPicture {

// Largest side of a custom picture the library decodes; a drawn pattern is
// far smaller, and the limit keeps a hostile header from asking for a huge
// image.
inline constexpr int MaxSide = 1024;

// The picture, or a null image for a null pointer, a size of 0 or less,
// bytes that are neither BMP nor PNG, a BMP shorter than its header says, a
// picture that does not decode, or one with a side outside 1..MaxSide.
QImage Decode(const std::uint8_t* bytes, std::int32_t size);

QByteArray EncodePng(const QImage& image);

} // namespace PatternPicture
