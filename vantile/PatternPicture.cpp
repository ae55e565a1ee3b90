#include "PatternPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

// The format named by the picture's signature; empty for anything else, so
// no other image decoder ever sees the bytes.
QByteArray FormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    return {};
}

// A BMP file header names the file's size in bytes 2-5 (little-endian). The
// BMP decoder fills what a short file lacks with black, so a picture cut
// short is refused here rather than read as a different pattern.
bool CutShort(const QByteArray& bytes, const QByteArray& format)
{
    if (format != "bmp")
        return false;
    if (bytes.size() < 6)
        return true;
    const auto byteAt = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(bytes[i])); };
    const quint32 fileSize = byteAt(2) | byteAt(3) << 8 | byteAt(4) << 16 | byteAt(5) << 24;
    return fileSize > static_cast<quint32>(bytes.size());
}

bool SideInRange(int side)
{
    return side >= 1 && side <= PatternPicture::MaxSide;
}

} // namespace

QImage PatternPicture::Decode(const std::uint8_t* bytes, std::int32_t size)
{
    if (bytes == nullptr || size <= 0)
        return {};
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), size);
    const QByteArray format = FormatOf(data);
    if (format.isEmpty() || CutShort(data, format))
        return {};
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize announced = reader.size();
    if (!SideInRange(announced.width()) || !SideInRange(announced.height()))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    if (!SideInRange(image.width()) || !SideInRange(image.height()))
        return {};
    return image;
}

QByteArray PatternPicture::EncodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}
