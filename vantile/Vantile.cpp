/*
 * Implements the C interface over the built-in patterns and over custom pictures. Each function is
 * stateless: it finds the pattern or decodes the picture afresh, has the planes or the PNG built
 * from it, and passes the bytes to CopyOut. A caller that first asks for the size and then for the
 * bytes therefore has the whole answer built twice. Bad indexes, unknown kinds and unreadable
 * pictures all end as 0.
 */
#include "Vantile.h"

#include "BorderPlanes.h"
#include "PatternPicture.h"
#include "VantilePatternSet.h"

#include <cstring>

namespace {

// Positions along the edge a preview shows: the longest pattern once, the
// shorter ones repeated, so every preview in a list has the same size.
constexpr int PreviewPositions = 32;

// Hands `bytes` to the caller's buffer when it is large enough and tells the
// size either way.
int32_t CopyOut(const QByteArray& bytes, uint8_t* buffer, int32_t capacity)
{
    // The size is returned even when nothing is copied: a 32-byte answer offered 31 bytes of room
    // leaves the buffer untouched and still returns 32.
    const auto size = static_cast<int32_t>(bytes.size());
    if (buffer != nullptr && size > 0 && capacity >= size)
        std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(size));
    return size;
}

QByteArray PatternData(int32_t kind, int32_t index)
{
    // Find checks kind and index together, so PlaneCount below only sees a valid kind. Motley
    // pattern 4, for example, is 4 wide and 32 long: 4 rows of 4 bytes in 2 planes, 32 bytes.
    const VantilePattern* pattern = VantilePatternSet::Find(kind, index);
    if (pattern == nullptr)
        return {};
    return BorderPlanes::FromPattern(*pattern, VantilePatternSet::PlaneCount(kind));
}

} // namespace

extern "C" {

int32_t get_vantile_count(int32_t kind)
{
    return VantilePatternSet::Count(kind);
}

int32_t get_vantile_width(int32_t kind, int32_t index)
{
    const VantilePattern* pattern = VantilePatternSet::Find(kind, index);
    return pattern != nullptr ? pattern->width : 0;
}

int32_t get_vantile_length(int32_t kind, int32_t index)
{
    const VantilePattern* pattern = VantilePatternSet::Find(kind, index);
    return pattern != nullptr ? pattern->length : 0;
}

int32_t get_magic_bitmap(int32_t kind, int32_t index, uint8_t* buffer, int32_t capacity)
{
    const VantilePattern* pattern = VantilePatternSet::Find(kind, index);
    if (pattern == nullptr)
        return 0;
    const int planeCount = VantilePatternSet::PlaneCount(kind);
    const QImage preview = BorderPlanes::Preview(BorderPlanes::FromPattern(*pattern, planeCount), pattern->width,
                                                 pattern->length, planeCount, PreviewPositions);
    return CopyOut(PatternPicture::EncodePng(preview), buffer, capacity);
}

int32_t get_magic_data(int32_t kind, int32_t index, uint8_t* buffer, int32_t capacity)
{
    return CopyOut(PatternData(kind, index), buffer, capacity);
}

int32_t get_magic_data_from_bmp(const uint8_t* picture, int32_t pictureSize, uint8_t* buffer, int32_t capacity)
{
    const QImage image = PatternPicture::Decode(picture, pictureSize);
    if (image.isNull())
        return 0;
    return CopyOut(BorderPlanes::FromPicture(image), buffer, capacity);
}

int32_t get_vantile_width_from_bmp(const uint8_t* picture, int32_t pictureSize)
{
    // A picture that cannot be decoded gives a null QImage, whose height is 0, so failure needs no
    // check of its own.
    return PatternPicture::Decode(picture, pictureSize).height();
}

int32_t get_vantile_length_from_bmp(const uint8_t* picture, int32_t pictureSize)
{
    return PatternPicture::Decode(picture, pictureSize).width();
}

} // extern "C"
