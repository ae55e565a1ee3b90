/*
 * Turns rows of letters into a test picture and, separately, into the two bit planes that picture
 * should yield. ExpectedPlanes works from the letters alone and never reads the image, so it can
 * check code that decodes what Draw and Encode made. There must be at least one row and all must
 * be equally long, since the first one sets the width.
 */
#include "PatternPictures.h"

#include <QBuffer>

namespace {

QRgb ColourOf(QChar cell)
{
    switch (cell.toLatin1()) {
    case 'R':
        return qRgb(255, 0, 0);
    case 'G':
        return qRgb(0, 255, 0);
    case 'Y':
        return qRgb(255, 255, 0);
    case 'r':
        return qRgb(127, 127, 0);
    case 'o':
        return qRgb(128, 128, 0);
    default:
        return qRgb(0, 0, 0);
    }
}

} // namespace

QImage PatternPictures::Draw(const QStringList& rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, ColourOf(rows[y][x]));
    }
    return image;
}

QByteArray PatternPictures::Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray PatternPictures::ExpectedPlanes(const QStringList& rows)
{
    const int length = int(rows.first().size());
    const int rowBytes = (length + 7) / 8;
    QByteArray planes(2 * rows.size() * rowBytes, '\0');
    const QString litRed = QStringLiteral("RYo");
    const QString litGreen = QStringLiteral("GYo");
    for (int plane = 0; plane < 2; ++plane) {
        const QString& lit = plane == 0 ? litRed : litGreen;
        for (int r = 0; r < rows.size(); ++r) {
            for (int k = 0; k < length; ++k) {
                if (!lit.contains(rows[r][k]))
                    continue;
                // With 3 rows of 12 cells a row takes 2 bytes, so the green bit of row 1, cell 9
                // is in byte (3 + 1) * 2 + 1 = 9 under mask 0x40.
                const int at = (plane * int(rows.size()) + r) * rowBytes + k / 8;
                planes[at] = char(uchar(planes[at]) | (0x80 >> (k % 8)));
            }
        }
    }
    return planes;
}

QRgb PatternPictures::LedColour(bool red, bool green)
{
    return qRgb(red ? 255 : 0, green ? 255 : 0, 0);
}
