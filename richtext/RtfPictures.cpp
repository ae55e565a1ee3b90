// The RTF reader's pictures: the hex digits or binary data of a \pict group,
// checked for kind, size and number before they are decoded, and put into the
// document as a resource named by its bytes.

#include "RtfParser.h"

#include "RichTextLog.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace Rtf {

namespace {

// The name depends on the bytes alone, so a picture that occurs twice gets the same name both
// times and shares one resource entry.
QString pictureName(const QByteArray& data)
{
    return QStringLiteral("velmora-rtf:")
        + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

} // namespace

// Picture words count only while the current group is a picture; elsewhere they leave m_picture
// untouched.
void Parser::applyPicture(Word word, int n)
{
    if (state().destination != Destination::Picture)
        return;
    switch (word) {
    case Word::PngBlip: m_picture.kind = Picture::Png; break;
    case Word::JpegBlip: m_picture.kind = Picture::Jpeg; break;
    // A negative goal becomes 0, which displaySize treats as no goal given.
    case Word::GoalWidth: m_picture.goalWidth = std::max(n, 0); break;
    case Word::GoalHeight: m_picture.goalHeight = std::max(n, 0); break;
    // A scale of 0 or less becomes 1 percent.
    case Word::ScaleX: m_picture.scaleX = std::max(n, 1); break;
    case Word::ScaleY: m_picture.scaleY = std::max(n, 1); break;
    default: break;
    }
}

// A picture is read only where the enclosing state is main text; in any other destination its
// group is skipped. The fresh Picture keeps a half-read byte, sizes or scales of an earlier
// picture out of this one.
void Parser::startPicture()
{
    GroupState& s = state();
    if (s.destination != Destination::Main) {
        s.destination = Destination::Skip;
        return;
    }
    s.destination = Destination::Picture;
    m_picture = Picture{};
}

// Two digits make one byte, the high half first: "4" waits in highNibble, then "1" appends 4 * 16
// + 1 = 65. Characters that are not hex digits are passed over without disturbing a waiting digit.
// An odd last digit never reaches the data.
void Parser::pictureDigit(uchar c)
{
    const int value = hexValue(char(c));
    if (value < 0)
        return;
    if (m_picture.highNibble < 0) {
        m_picture.highNibble = value;
    } else {
        m_picture.data.append(char(m_picture.highNibble * 16 + value));
        m_picture.highNibble = -1;
    }
}

void Parser::finishPicture()
{
    const Picture picture = std::move(m_picture);
    m_picture = Picture{};
    if (picture.kind == Picture::Other) {
        qCDebug(lcRichText) << "RTF picture of a kind other than PNG or JPEG left out";
        return;
    }
    // Only PNG and JPEG pictures are numbered, hidden ones included; the messages below name a
    // picture by this number.
    const int number = ++m_pictures;
    if (number > RtfReader::MaxPictures) {
        fail(LanguageMessage("RtfTooManyPictures", RtfReader::MaxPictures));
        return;
    }
    QByteArray data = picture.data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.kind == Picture::Png ? "png" : "jpeg");
    // The size comes without decoding the pixels, so the limits below apply before memory is taken
    // for the image.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        fail(LanguageMessage("RtfPictureDamaged", number));
        return;
    }
    // One factor is widened first, so the product cannot overflow an int.
    const qint64 area = qint64(size.width()) * size.height();
    m_picturePixels += area;
    if (size.width() > RtfReader::MaxPictureSide || size.height() > RtfReader::MaxPictureSide
        || area > RtfReader::MaxPicturePixels) {
        fail(LanguageMessage("RtfPictureTooLarge", number, size.width(), size.height(), RtfReader::MaxPictureSide,
                             RtfReader::MaxPicturePixels / RichTextFormat::MegaPixel));
        return;
    }
    if (m_picturePixels > RtfReader::MaxAllPicturePixels) {
        fail(LanguageMessage("RtfPicturesTooLarge", RtfReader::MaxAllPicturePixels / RichTextFormat::MegaPixel));
        return;
    }
    QImage image;
    // The limits were checked against the announced size, so an image that decodes to another size
    // is refused too.
    if (!reader.read(&image) || image.size() != size) {
        fail(LanguageMessage("RtfPictureDamaged", number));
        return;
    }
    const QString name = pictureName(picture.data);
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    const double width = displaySize(picture.goalWidth, picture.scaleX, size.width());
    const double height = displaySize(picture.goalHeight, picture.scaleY, size.height());
    // A width and height are stored only if one of them differs from the picture's own pixels, and
    // then both together.
    if (std::lround(width) != size.width() || std::lround(height) != size.height()) {
        format.setWidth(width);
        format.setHeight(height);
    }
    if (!state().chars.hidden && countRun()) {
        // The run takes the index the format is about to get: with three formats stored it holds
        // 3, and the push below fills slot 3. writeParagraph looks the format up by it, so the two
        // steps must keep this order.
        m_paragraph.runs.push_back({QString(QChar::ObjectReplacementCharacter), state().chars,
                                    int(m_pictureFormats.size())});
        m_pictureFormats.push_back(format);
    }
}

// The size a picture is shown at: its goal size in twips, else its own
// size in pixels, scaled by percent.
double Parser::displaySize(qint64 goalTwips, qint64 scalePercent, int ownPixels)
{
    // A goal of 3000 twips is 200 pixels, shown at 100 with a scale of 50 percent. The clamp keeps
    // at least one pixel.
    const double base = goalTwips > 0 ? goalTwips / kTwipsPerPixel : double(ownPixels);
    return std::clamp(std::round(base * double(scalePercent) / 100.0), 1.0, kMaxMagnitude);
}

} // namespace Rtf
