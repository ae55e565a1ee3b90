/*
 * Converts border patterns and pictures into packed one-bit planes, and draws such planes as an
 * enlarged LED preview. The planes lie one after another, red first and green second, and a cell
 * lit in both shows yellow. Each plane holds `width` rows of `length` bits, and each row is padded
 * to whole bytes. Writing and reading share the same offset arithmetic, so SetBit() and Bit() must
 * change together.
 */
#include "BorderPlanes.h"

#include "VantilePattern.h"

#include <QPainter>

namespace {

constexpr int LitThreshold = 128;
constexpr int CellSize = 3;
constexpr int LedSize = 2;

// The leftmost cell is the highest bit of its byte: position 10 falls in byte 1 of the row under
// mask 0x20.
void SetBit(QByteArray& data, int planeOffset, int rowBytes, int row, int position)
{
    const int at = planeOffset + row * rowBytes + position / 8;
    data[at] = static_cast<char>(static_cast<unsigned char>(data[at]) | (0x80u >> (position % 8)));
}

bool LitIn(char cell, int plane)
{
    // '#' lights the red plane only, as 'R' does, while 'Y' lights both planes.
    if (plane == 0)
        return cell == '#' || cell == 'R' || cell == 'Y';
    return cell == 'G' || cell == 'Y';
}

} // namespace

int BorderPlanes::RowBytes(int length)
{
    // Rounds up to whole bytes: 8 cells take 1 byte, 9 take 2.
    return (length + 7) / 8;
}

int BorderPlanes::PlaneBytes(int width, int length)
{
    return width * RowBytes(length);
}

bool BorderPlanes::Bit(const QByteArray& data, int planeOffset, int rowBytes, int row, int position)
{
    const int at = planeOffset + row * rowBytes + position / 8;
    return (static_cast<unsigned char>(data.at(at)) & (0x80u >> (position % 8))) != 0;
}

QByteArray BorderPlanes::FromPattern(const VantilePattern& pattern, int planeCount)
{
    const int rowBytes = RowBytes(pattern.length);
    const int planeBytes = PlaneBytes(pattern.width, pattern.length);
    // Starts with every cell dark, since the loops only ever set bits.
    QByteArray data(planeCount * planeBytes, '\0');
    for (int plane = 0; plane < planeCount; ++plane) {
        for (int row = 0; row < pattern.width; ++row) {
            for (int k = 0; k < pattern.length; ++k) {
                if (LitIn(pattern.rows[row][k], plane))
                    SetBit(data, plane * planeBytes, rowBytes, row, k);
            }
        }
    }
    return data;
}

QByteArray BorderPlanes::FromPicture(const QImage& picture)
{
    // The 32-bit format lets each scan line be read as an array of QRgb.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // The border's width is the picture's height, because the pattern runs along the picture's
    // rows.
    const int width = image.height();
    const int length = image.width();
    const int rowBytes = RowBytes(length);
    const int planeBytes = PlaneBytes(width, length);
    QByteArray data(2 * planeBytes, '\0');
    for (int row = 0; row < width; ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int k = 0; k < length; ++k) {
            // Red and green are judged separately and blue is ignored: a level of 127 stays dark,
            // 128 is lit, and white lights both planes.
            if (qRed(pixels[k]) >= LitThreshold)
                SetBit(data, 0, rowBytes, row, k);
            if (qGreen(pixels[k]) >= LitThreshold)
                SetBit(data, planeBytes, rowBytes, row, k);
        }
    }
    return data;
}

QImage BorderPlanes::Preview(const QByteArray& data, int width, int length, int planeCount, int shown)
{
    QImage image(shown * CellSize, width * CellSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    const int rowBytes = RowBytes(length);
    const int planeBytes = PlaneBytes(width, length);
    QPainter painter(&image);
    for (int row = 0; row < width; ++row) {
        for (int k = 0; k < shown; ++k) {
            // Repeats the pattern along the preview: with length 4, cell 9 shows position 1. The
            // length must not be 0.
            const int position = k % length;
            const bool red = Bit(data, 0, rowBytes, row, position);
            // Data with one plane has no bytes at the green offset, so the count is tested before
            // reading.
            const bool green = planeCount > 1 && Bit(data, planeBytes, rowBytes, row, position);
            if (!red && !green)
                continue;
            const QColor colour(red ? 255 : 0, green ? 255 : 0, 0);
            painter.fillRect(k * CellSize, row * CellSize, LedSize, LedSize, colour);
        }
    }
    return image;
}
