// Picture files: those regions show, and the custom pattern pictures the
// border-pattern library decodes.
#include "FuzzTarget.h"

#include "NDispData.h"
#include "RichTextReport.h"
#include "Vantile.h"

#include <QBuffer>
#include <QImage>

#include <vector>

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot write a %s seed", format);
    return bytes;
}

QImage samplePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 60, (x ^ y) * 30, 255));
    return image;
}

// Every frame of the file as pages of a region.
bool readPicture(const QByteArray& input)
{
    static RichTextReport report;
    static NDispData disp(report);
    disp.SetRegion(QRect(0, 0, 32, 16), 0, 0, true);
    return disp.RenderPicture(fuzzScratchFile(QStringLiteral("picture.gif"), input)) > 0;
}

// A GIF of two 1 x 1 frames, white then black, written out by hand since Qt
// writes none: header, palette, loop extension, then per frame its control
// extension, descriptor and LZW data (clear, the colour, end).
const QByteArray kTwoFrameGif = QByteArray::fromHex("474946383961" "0100" "0100" "800000" "ffffff" "000000"
                                                   "21ff0b" "4e45545343415045322e30" "030100" "0000"
                                                   "21f904" "040a0000" "00" "2c" "00000000" "01000100" "00"
                                                   "02" "02" "4401" "00"
                                                   "21f904" "040a0000" "00" "2c" "00000000" "01000100" "00"
                                                   "02" "02" "4c01" "00"
                                                   "3b");

QList<QByteArray> pictureSeeds()
{
    const QImage picture = samplePicture(6, 4);
    return {encoded(picture, "PNG"), encoded(picture, "BMP"), encoded(picture, "JPEG"), kTwoFrameGif};
}

// The library's three entry points for a custom pattern picture, the planes
// asked for in a buffer of exactly the size the library names, as the
// program's binding does.
bool readPatternPicture(const QByteArray& input)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.constData());
    const auto size = std::int32_t(input.size());
    const std::int32_t width = get_vantile_width_from_bmp(bytes, size);
    const std::int32_t length = get_vantile_length_from_bmp(bytes, size);
    const std::int32_t needed = get_magic_data_from_bmp(bytes, size, nullptr, 0);
    if (needed <= 0)
        return false;
    std::vector<std::uint8_t> planes(size_t(needed), 0);
    return get_magic_data_from_bmp(bytes, size, planes.data(), needed) == needed && width > 0 && length > 0;
}

QList<QByteArray> patternPictureSeeds()
{
    const QImage pattern = samplePicture(16, 2);
    return {encoded(pattern, "BMP"), encoded(pattern, "PNG")};
}

} // namespace

void addPictureTargets(QList<FuzzTarget>& into)
{
    into << FuzzTarget{"picture", readPicture, pictureSeeds}
         << FuzzTarget{"pattern_picture", readPatternPicture, patternPictureSeeds};
}
