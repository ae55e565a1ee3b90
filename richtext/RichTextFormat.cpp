/*
 * Turns a QTextDocument into bytes and back: four magic bytes, then one CBOR map with the default
 * font, the root frame's format, the nested text body and the pictures. Writer walks frames,
 * tables and blocks recursively and collects pictures as the runs refer to them. Reader rebuilds
 * the same tree through a text cursor, checks values and limits as it goes, and gives up on the
 * whole document at the first fault. Both use kProperties to decide which format properties are
 * kept and how. insert() stands apart and copies one document with its pictures into another.
 */
#include "RichTextFormat.h"

#include "RichTextLog.h"
#include "RichTextReader.h"

#include <QBrush>
#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The length is given, so the array is just these four bytes; Reader::parse() skips as many to
// reach the CBOR data behind them.
const QByteArray kMagic("VMRT", 4);

// Numbers in formats are pixels, points, percentages, weights or enums;
// anything outside this range can only come from a damaged or hostile file
// and would make the layout huge.
constexpr double kMaxMagnitude = 32767.0;
// Font sizes far beyond any LED screen would make the font engine render
// glyphs of gigabytes.
constexpr double kMaxFontSize = 1000.0;

// How a property's value is held in CBOR. Colours and solid brushes become one integer and lengths
// a pair of type and amount; the others use the CBOR type closest to them. A new kind needs a case
// in both encodeValue() and decodeValue().
enum class Kind { Bool, Int, Double, String, StringList, Brush, Color, Length, LengthList };

// One row of kProperties. A property without a row is dropped by encodeFormat() and refused by
// readFormat(), so a program that lacks the row rejects a file that carries the property.
struct PropertyKind
{
    // The QTextFormat property number, which is also the key in a stored format map.
    int id;
    Kind kind;
};

// Every format property the documents keep. Object links, image names, table
// column counts and cell spans are structural and stored separately.
constexpr PropertyKind kProperties[] = {
    // characters
    {QTextFormat::FontFamily, Kind::String},
    {QTextFormat::FontFamilies, Kind::StringList},
    {QTextFormat::FontStyleName, Kind::String},
    {QTextFormat::FontPointSize, Kind::Double},
    {QTextFormat::FontPixelSize, Kind::Int},
    {QTextFormat::FontSizeAdjustment, Kind::Int},
    {QTextFormat::FontWeight, Kind::Int},
    {QTextFormat::FontItalic, Kind::Bool},
    {QTextFormat::FontUnderline, Kind::Bool},
    {QTextFormat::FontOverline, Kind::Bool},
    {QTextFormat::FontStrikeOut, Kind::Bool},
    {QTextFormat::FontFixedPitch, Kind::Bool},
    {QTextFormat::FontLetterSpacing, Kind::Double},
    {QTextFormat::FontLetterSpacingType, Kind::Int},
    {QTextFormat::FontWordSpacing, Kind::Double},
    {QTextFormat::FontStretch, Kind::Int},
    {QTextFormat::FontCapitalization, Kind::Int},
    {QTextFormat::FontStyleHint, Kind::Int},
    {QTextFormat::FontStyleStrategy, Kind::Int},
    {QTextFormat::FontKerning, Kind::Bool},
    {QTextFormat::FontHintingPreference, Kind::Int},
    {QTextFormat::TextUnderlineStyle, Kind::Int},
    {QTextFormat::TextUnderlineColor, Kind::Color},
    {QTextFormat::TextVerticalAlignment, Kind::Int},
    {QTextFormat::ImageWidth, Kind::Double},
    {QTextFormat::ImageHeight, Kind::Double},
    // shared
    {QTextFormat::ForegroundBrush, Kind::Brush},
    {QTextFormat::BackgroundBrush, Kind::Brush},
    {QTextFormat::LayoutDirection, Kind::Int},
    // paragraphs (alignment also aligns tables)
    {QTextFormat::BlockAlignment, Kind::Int},
    {QTextFormat::BlockTopMargin, Kind::Double},
    {QTextFormat::BlockBottomMargin, Kind::Double},
    {QTextFormat::BlockLeftMargin, Kind::Double},
    {QTextFormat::BlockRightMargin, Kind::Double},
    {QTextFormat::TextIndent, Kind::Double},
    {QTextFormat::BlockIndent, Kind::Int},
    {QTextFormat::LineHeight, Kind::Double},
    {QTextFormat::LineHeightType, Kind::Int},
    {QTextFormat::BlockNonBreakableLines, Kind::Bool},
    {QTextFormat::BlockTrailingHorizontalRulerWidth, Kind::Length},
    {QTextFormat::HeadingLevel, Kind::Int},
    // frames and tables
    {QTextFormat::FrameBorder, Kind::Double},
    {QTextFormat::FrameBorderBrush, Kind::Brush},
    {QTextFormat::FrameBorderStyle, Kind::Int},
    {QTextFormat::FrameMargin, Kind::Double},
    {QTextFormat::FramePadding, Kind::Double},
    {QTextFormat::FrameWidth, Kind::Length},
    {QTextFormat::FrameHeight, Kind::Length},
    {QTextFormat::FrameTopMargin, Kind::Double},
    {QTextFormat::FrameBottomMargin, Kind::Double},
    {QTextFormat::FrameLeftMargin, Kind::Double},
    {QTextFormat::FrameRightMargin, Kind::Double},
    {QTextFormat::TableColumnWidthConstraints, Kind::LengthList},
    {QTextFormat::TableCellSpacing, Kind::Double},
    {QTextFormat::TableCellPadding, Kind::Double},
    {QTextFormat::TableHeaderRowCount, Kind::Int},
    {QTextFormat::TableBorderCollapse, Kind::Bool},
    // table cells
    {QTextFormat::TableCellTopPadding, Kind::Double},
    {QTextFormat::TableCellBottomPadding, Kind::Double},
    {QTextFormat::TableCellLeftPadding, Kind::Double},
    {QTextFormat::TableCellRightPadding, Kind::Double},
    {QTextFormat::TableCellTopBorder, Kind::Double},
    {QTextFormat::TableCellBottomBorder, Kind::Double},
    {QTextFormat::TableCellLeftBorder, Kind::Double},
    {QTextFormat::TableCellRightBorder, Kind::Double},
    {QTextFormat::TableCellTopBorderStyle, Kind::Int},
    {QTextFormat::TableCellBottomBorderStyle, Kind::Int},
    {QTextFormat::TableCellLeftBorderStyle, Kind::Int},
    {QTextFormat::TableCellRightBorderStyle, Kind::Int},
    {QTextFormat::TableCellTopBorderBrush, Kind::Brush},
    {QTextFormat::TableCellBottomBorderBrush, Kind::Brush},
    {QTextFormat::TableCellLeftBorderBrush, Kind::Brush},
    {QTextFormat::TableCellRightBorderBrush, Kind::Brush},
};

// Searches the table from the top; the result is empty for a property it does not list, such as an
// image name or a cell span.
std::optional<Kind> kindOf(int id)
{
    for (const PropertyKind& p : kProperties) {
        if (p.id == id)
            return p.kind;
    }
    return std::nullopt;
}

QString pictureName(const QByteArray& png)
{
    // A scheme of our own: QTextDocument never goes to disk for it, and every
    // picture a read document shows comes from the container itself. Named
    // by their bytes, the pictures of two documents share a name only when
    // they are the same picture, so one document can be inserted into another.
    return QStringLiteral("velmora-picture:")
        + QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex());
}

// ---------------------------------------------------------------- writing

QCborValue encodeLength(const QTextLength& length)
{
    // rawValue() keeps a percentage as it is, where value() would resolve it against a width: half
    // the width is stored as [2, 50].
    return QCborArray{int(length.type()), length.rawValue()};
}

// Gives the CBOR form of one property, or nothing when the value has no stored form, which makes
// encodeFormat() leave the property out. The variant is converted to the type that the kind names,
// so the row in kProperties has to match the type Qt keeps under that id.
std::optional<QCborValue> encodeValue(Kind kind, const QVariant& value)
{
    switch (kind) {
    case Kind::Bool: return QCborValue(value.toBool());
    case Kind::Int: return QCborValue(value.toInt());
    case Kind::Double: return QCborValue(value.toDouble());
    case Kind::String: return QCborValue(value.toString());
    case Kind::StringList: return QCborValue(QCborArray::fromStringList(value.toStringList()));
    // rgba() is an unsigned 0xAARRGGBB, so opaque red is 4294901760, more than an int holds; hence
    // the qint64 here and the separate range in readColor().
    case Kind::Color: return QCborValue(qint64(value.value<QColor>().rgba()));
    case Kind::Brush: {
        const QBrush brush = value.value<QBrush>();
        // An explicit empty brush is stored as null, so that it differs from a property that is
        // not set at all; decodeValue() turns null back into an empty brush.
        if (brush.style() == Qt::NoBrush)
            return QCborValue(nullptr);
        if (brush.style() != Qt::SolidPattern)
            return std::nullopt; // gradients and textures are nothing the editor makes
        return QCborValue(qint64(brush.color().rgba()));
    }
    case Kind::Length: return encodeLength(value.value<QTextLength>());
    case Kind::LengthList: {
        // QTextFormat keeps length lists as a list of variants.
        QCborArray list;
        for (const QVariant& l : value.toList())
            list.append(encodeLength(l.value<QTextLength>()));
        return QCborValue(list);
    }
    }
    return std::nullopt;
}

// A format with nothing to store still gives an empty map. readFormat() relies on that, as it
// takes a missing record for damage.
QCborMap encodeFormat(const QTextFormat& format)
{
    QCborMap map;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const std::optional<Kind> kind = kindOf(it.key());
        // Structural properties end here too; the callers store those under names of their own,
        // such as "rowSpan" or "picture".
        if (!kind)
            continue;
        if (std::optional<QCborValue> v = encodeValue(*kind, it.value()))
            map.insert(qint64(it.key()), *v);
        else
            qCDebug(lcRichText) << "format property" << Qt::hex << it.key() << "not stored";
    }
    return map;
}

// Serves one write: run() walks the document once, and the picture list fills up as a side effect
// of encoding the text runs.
class Writer
{
public:
    explicit Writer(const QTextDocument& document) : m_document(document) {}

    QByteArray run()
    {
        QCborMap root;
        root.insert(QStringLiteral("version"), RichTextFormat::Version);
        root.insert(QStringLiteral("font"), m_document.defaultFont().toString());
        root.insert(QStringLiteral("root"), encodeFormat(m_document.rootFrame()->frameFormat()));
        // The body has to be encoded before the pictures are inserted below, as m_pictures stays
        // empty until encodeBlock() meets the first picture; the other way round the file would
        // hold indexes without images.
        const QCborArray body = encodeBody(m_document.rootFrame()->begin());
        root.insert(QStringLiteral("body"), body);
        root.insert(QStringLiteral("pictures"), m_pictures);
        return kMagic + QCborValue(root).toCbor();
    }

private:
    // Encodes what lies directly in one frame or cell, in document order, as a list of one-entry
    // maps whose key tells the kind. Nested frames and tables come back here through encodeFrame()
    // and encodeTable(), so the recursion goes as deep as the document is nested.
    QCborArray encodeBody(QTextFrame::iterator it)
    {
        QCborArray body;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                // A QTextTable is a QTextFrame too, so the cast has to come first; written as a
                // plain frame, the table would lose its grid.
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    body.append(QCborMap{{QStringLiteral("table"), encodeTable(*table)}});
                else
                    body.append(QCborMap{{QStringLiteral("frame"), encodeFrame(*frame)}});
            } else {
                body.append(QCborMap{{QStringLiteral("block"), encodeBlock(it.currentBlock())}});
            }
        }
        return body;
    }

    // Splits a paragraph into runs, each with its character format. The block's own character
    // format is stored beside them, because an empty paragraph has no run that could carry it.
    QCborMap encodeBlock(const QTextBlock& block)
    {
        QCborArray runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const std::optional<int> picture = pictureIndex(format.toImageFormat().name());
                // A picture whose image cannot be had costs only its own runs; the rest of the
                // document is still written.
                if (!picture) {
                    qCWarning(lcRichText) << "picture" << format.toImageFormat().name() << "has no image; left out";
                    continue;
                }
                // Each replacement character is one picture.
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    runs.append(QCborMap{{QStringLiteral("picture"), *picture},
                                         {QStringLiteral("fmt"), encodeFormat(format)}});
            } else {
                runs.append(QCborMap{{QStringLiteral("text"), fragment.text()},
                                     {QStringLiteral("fmt"), encodeFormat(format)}});
            }
        }
        return QCborMap{{QStringLiteral("fmt"), encodeFormat(block.blockFormat())},
                        {QStringLiteral("cfmt"), encodeFormat(block.charFormat())},
                        {QStringLiteral("runs"), runs}};
    }

    // Stores the size of the grid and each real cell once, with its spans. A 2 x 2 table with its
    // upper row merged gives three cells: one in row 0 with colSpan 2 and the two of row 1.
    QCborMap encodeTable(QTextTable& table)
    {
        QCborArray cells;
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                // For a place under a merged cell cellAt() gives the merged cell itself, whose row
                // and column are those of its top left place.
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue; // covered by a merged cell
                cells.append(QCborMap{{QStringLiteral("row"), r},
                                      {QStringLiteral("col"), c},
                                      {QStringLiteral("rowSpan"), cell.rowSpan()},
                                      {QStringLiteral("colSpan"), cell.columnSpan()},
                                      {QStringLiteral("fmt"), encodeFormat(cell.format())},
                                      {QStringLiteral("body"), encodeBody(cell.begin())}});
            }
        }
        return QCborMap{{QStringLiteral("fmt"), encodeFormat(table.format())},
                        {QStringLiteral("rows"), table.rows()},
                        {QStringLiteral("cols"), table.columns()},
                        {QStringLiteral("cells"), cells}};
    }

    QCborMap encodeFrame(QTextFrame& frame)
    {
        return QCborMap{{QStringLiteral("fmt"), encodeFormat(frame.frameFormat())},
                        {QStringLiteral("body"), encodeBody(frame.begin())}};
    }

    // Gives the place of a picture in m_pictures and adds it as PNG on first use. Runs with the
    // same name share an entry, so a picture shown ten times is stored once. The result is empty
    // when the document has no image under the name or the image cannot be saved.
    std::optional<int> pictureIndex(const QString& name)
    {
        if (auto it = m_pictureIndex.constFind(name); it != m_pictureIndex.cend())
            return *it;
        const QImage image = resourceImage(name);
        if (image.isNull())
            return std::nullopt;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return std::nullopt;
        // Taken before the append, so it is the place the new entry gets: 0 for the first picture.
        const int index = int(m_pictures.size());
        m_pictures.append(png);
        m_pictureIndex.insert(name, index);
        return index;
    }

    // The document may hold an image resource as an image, a pixmap or the bytes of an image file,
    // depending on how it was added. Other types give a null image, which pictureIndex() treats as
    // missing.
    QImage resourceImage(const QString& name) const
    {
        const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(name));
        switch (resource.typeId()) {
        case QMetaType::QImage: return resource.value<QImage>();
        case QMetaType::QPixmap: return resource.value<QPixmap>().toImage();
        case QMetaType::QByteArray: return QImage::fromData(resource.toByteArray());
        default: return {};
        }
    }

    // Held by reference, so the document has to outlive the Writer, as it does within write().
    const QTextDocument& m_document;
    // PNG bytes in the order that the runs' indexes count.
    QCborArray m_pictures;
    QHash<QString, int> m_pictureIndex;
};

// ---------------------------------------------------------------- reading

class Reader : public RichTextReader
{
private:
    // Damage a user can do nothing about but to take another file: one
    // message for all, the details for the log.
    bool damaged(const QString& what)
    {
        qCDebug(lcRichText) << "stored document damaged:" << what;
        return fail(LanguageMessage("DocDamaged"));
    }

    bool badTable(const QString& what)
    {
        qCDebug(lcRichText) << "stored table damaged:" << what;
        return fail(LanguageMessage("DocBadTable"));
    }

    // Checks from the outside in: size, magic bytes, CBOR syntax, version, and then the parts of
    // the document. The size comes first, so that an oversized file costs no parsing.
    bool parse(const QByteArray& bytes) override
    {
        if (bytes.size() > RichTextFormat::MaxBytes)
            return fail(LanguageMessage("DocTooLarge", RichTextFormat::MaxBytes));
        if (!RichTextFormat::hasMagic(bytes))
            return fail(LanguageMessage("DocNotDocument"));
        QCborParserError parseError;
        // The parser sees only the bytes after the magic, so its offsets are 4 short. The log adds
        // them again: an error at CBOR offset 10 is reported as byte 14.
        const QCborValue top = QCborValue::fromCbor(bytes.mid(kMagic.size()), &parseError);
        if (parseError.error != QCborError::NoError)
            return damaged(QStringLiteral("%1 at byte %2")
                               .arg(parseError.errorString())
                               .arg(parseError.offset + kMagic.size()));
        if (!top.isMap())
            return damaged(QStringLiteral("no document record"));
        const QCborMap root = top.toMap();
        const QCborValue version = root.value(QStringLiteral("version"));
        // A missing version is undefined, which is no integer, and so counts as damage. A version
        // above this program's gets a message of its own below, since such a file may be whole.
        if (!version.isInteger() || version.toInteger() < 1)
            return damaged(QStringLiteral("no valid format version"));
        if (version.toInteger() > RichTextFormat::Version)
            return fail(LanguageMessage("DocNewerVersion", version.toInteger()));

        m_document = std::make_unique<QTextDocument>();
        // The order matters: runs in the body name pictures by index, so readPictures() has to
        // fill m_pictureNames first. The chain stops at the first part that fails. The cursor
        // starts in the one empty block that a new document has.
        return readFont(root.value(QStringLiteral("font"))) && readPictures(root.value(QStringLiteral("pictures")))
            && readRootFormat(root.value(QStringLiteral("root")))
            && readBody(root.value(QStringLiteral("body")), QTextCursor(m_document.get()), 0);
    }

    // The font is optional; without it the new document's default stays. A font sized in points
    // reports a pixel size of -1 and the other way round, so only the comparison for the unit in
    // use can refuse it.
    bool readFont(const QCborValue& value)
    {
        if (value.isUndefined())
            return true;
        QFont font;
        if (!value.isString() || value.toString().size() > 1000 || !font.fromString(value.toString())
            || font.pointSizeF() > kMaxFontSize || font.pixelSize() > kMaxFontSize)
            return damaged(QStringLiteral("the default font is not valid"));
        m_document->setDefaultFont(font);
        return true;
    }

    // Adds the pictures as image resources before any text refers to them. The list may be
    // missing, and then no picture index is valid.
    bool readPictures(const QCborValue& value)
    {
        if (value.isUndefined())
            return true;
        if (!value.isArray())
            return damaged(QStringLiteral("the picture list is not a list"));
        if (value.toArray().size() > RichTextFormat::MaxPictures)
            return fail(LanguageMessage("DocTooManyPictures", RichTextFormat::MaxPictures));
        const QCborArray pictures = value.toArray();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const std::optional<QImage> image = readPicture(pictures.at(i), int(i));
            if (!image)
                return false;
            // One name is appended for each entry, even when two entries hold the same bytes and
            // so share a name. m_pictureNames has to stay in step with the stored list, or the
            // runs' indexes would lead to wrong pictures.
            const QString name = pictureName(pictures.at(i).toByteArray());
            m_document->addResource(QTextDocument::ImageResource, QUrl(name), *image);
            m_pictureNames.append(name);
        }
        return true;
    }

    // Decodes one picture. Its size is asked for first, so that one beyond the limits is refused
    // before its pixels are decoded. Messages count pictures from 1, hence index + 1.
    std::optional<QImage> readPicture(const QCborValue& value, int index)
    {
        if (!value.isByteArray()) {
            fail(LanguageMessage("DocPictureDamaged", index + 1));
            return std::nullopt;
        }
        QByteArray png = value.toByteArray();
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty()) {
            fail(LanguageMessage("DocPictureDamaged", index + 1));
            return std::nullopt;
        }
        // A picture has to meet both limits: a long thin one may have few pixels and still be too
        // wide.
        if (size.width() > RichTextFormat::MaxPictureSide || size.height() > RichTextFormat::MaxPictureSide
            || qint64(size.width()) * size.height() > RichTextFormat::MaxPicturePixels) {
            fail(LanguageMessage("DocPictureTooLarge", index + 1, size.width(), size.height(),
                                 RichTextFormat::MaxPictureSide, RichTextFormat::MaxPicturePixels / RichTextFormat::MegaPixel));
            return std::nullopt;
        }
        QImage image;
        // An image of another size than the one checked above would not have been held to the
        // limits, so it counts as damaged.
        if (!reader.read(&image) || image.size() != size) {
            fail(LanguageMessage("DocPictureDamaged", index + 1));
            return std::nullopt;
        }
        return image;
    }

    bool readRootFormat(const QCborValue& value)
    {
        // Starts from the root frame's present format, so properties that the file does not carry
        // keep their defaults.
        QTextFrameFormat format = m_document->rootFrame()->frameFormat();
        if (!value.isUndefined() && !readFormat(value, format))
            return false;
        // Keep documentMargin() in step with the root frame's margin.
        if (format.hasProperty(QTextFormat::FrameMargin))
            m_document->setDocumentMargin(format.doubleProperty(QTextFormat::FrameMargin));
        // Comes last, because setDocumentMargin() changes the root frame's format too; this then
        // puts the complete format in place.
        m_document->rootFrame()->setFrameFormat(format);
        return true;
    }

    // ---- formats

    // A whole number stored as a CBOR integer within [least, most]. Floats
    // are refused: converting one outside the integer range is undefined.
    static std::optional<qint64> readInteger(const QCborValue& value, qint64 least, qint64 most)
    {
        if (!value.isInteger() || value.toInteger() < least || value.toInteger() > most)
            return std::nullopt;
        return value.toInteger();
    }

    // Accepts an integer or a float, as a whole amount may be stored either way. NaN and infinity
    // are refused. `out` may have been written even when the result is false, so it counts only on
    // success.
    bool readNumber(const QCborValue& value, double& out)
    {
        if (!value.isDouble() && !value.isInteger())
            return false;
        out = value.toDouble();
        return std::isfinite(out) && std::fabs(out) <= kMaxMagnitude;
    }

    std::optional<QTextLength> readLength(const QCborValue& value)
    {
        // toArray() gives an empty array for other types; the condition below tests the type and
        // the size before it reads an element.
        const QCborArray pair = value.toArray();
        double amount = 0;
        if (!value.isArray() || pair.size() != 2 || !pair.at(0).isInteger() || !readNumber(pair.at(1), amount))
            return std::nullopt;
        const qint64 type = pair.at(0).toInteger();
        // Compared before the cast, so that no other number becomes a QTextLength::Type.
        if (type != QTextLength::VariableLength && type != QTextLength::FixedLength
            && type != QTextLength::PercentageLength)
            return std::nullopt;
        return QTextLength(QTextLength::Type(type), amount);
    }

    std::optional<QColor> readColor(const QCborValue& value)
    {
        const std::optional<qint64> rgba = readInteger(value, 0, 0xFFFFFFFFll);
        if (!rgba)
            return std::nullopt;
        // fromRgba() keeps the alpha byte, which QColor's constructor from a QRgb ignores.
        return QColor::fromRgba(QRgb(*rgba));
    }

    // The counterpart of encodeValue(): gives the variant that QTextFormat keeps for the kind, or
    // nothing when the value has the wrong type or is out of range. Each break leads to the empty
    // result at the end, and readFormat() then refuses the document.
    std::optional<QVariant> decodeValue(Kind kind, const QCborValue& value)
    {
        double number = 0;
        switch (kind) {
        case Kind::Bool:
            if (value.isBool())
                return QVariant(value.toBool());
            break;
        case Kind::Int:
            // Only true integers are taken, so 1.5 is refused. readNumber() then limits them to
            // 32767 either way, which makes the cast to int lossless.
            if (value.isInteger() && readNumber(value, number))
                return QVariant(int(value.toInteger()));
            break;
        case Kind::Double:
            if (readNumber(value, number))
                return QVariant(number);
            break;
        case Kind::String:
            if (value.isString() && value.toString().size() <= 1000)
                return QVariant(value.toString());
            break;
        case Kind::StringList: {
            // At most 100 names of up to 1000 characters; one bad name refuses the whole list
            // rather than shortening it.
            if (!value.isArray() || value.toArray().size() > 100)
                break;
            QStringList list;
            for (const QCborValue& item : value.toArray()) {
                if (!item.isString() || item.toString().size() > 1000)
                    return std::nullopt;
                list << item.toString();
            }
            return QVariant(list);
        }
        case Kind::Color:
            if (std::optional<QColor> c = readColor(value))
                return QVariant(*c);
            break;
        case Kind::Brush:
            if (value.isNull())
                return QVariant(QBrush());
            if (std::optional<QColor> c = readColor(value))
                return QVariant(QBrush(*c));
            break;
        case Kind::Length:
            if (std::optional<QTextLength> l = readLength(value))
                return QVariant::fromValue(*l);
            break;
        case Kind::LengthList: {
            // The list holds column widths, and a table of a single row may have as many as
            // MaxTableCells columns.
            if (!value.isArray() || value.toArray().size() > RichTextFormat::MaxTableCells)
                break;
            QVariantList list;
            for (const QCborValue& item : value.toArray()) {
                std::optional<QTextLength> l = readLength(item);
                if (!l)
                    return std::nullopt;
                list << QVariant::fromValue(*l);
            }
            return QVariant(list);
        }
        }
        return std::nullopt;
    }

    // Reads a stored format map into `format`, on top of what that already holds. An empty map is
    // valid, an absent one is not.
    bool readFormat(const QCborValue& value, QTextFormat& format)
    {
        if (!value.isMap())
            return damaged(QStringLiteral("a format record is missing"));
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // A key that is not an integer becomes -1, which no row of kProperties has.
            const qint64 id = it.key().isInteger() ? it.key().toInteger() : -1;
            const std::optional<Kind> kind = kindOf(int(id));
            // kindOf() sees only the lower 32 bits, so 4294967297 would pass for property 1;
            // comparing the id with its narrowed self catches that.
            if (!kind || id != qint64(int(id)))
                return fail(LanguageMessage("DocBadFormat", id));
            const std::optional<QVariant> v = decodeValue(*kind, it.value());
            // Zero and negative font sizes are refused along with those above kMaxFontSize.
            // decodeValue() lets them through, since other properties, such as margins, may have
            // such values.
            const bool fontSize = id == QTextFormat::FontPointSize || id == QTextFormat::FontPixelSize;
            if (!v || (fontSize && (v->toDouble() <= 0 || v->toDouble() > kMaxFontSize)))
                return fail(LanguageMessage("DocBadFormat", id));
            format.setProperty(int(id), *v);
        }
        return true;
    }


    // ---- structure

    // A body is what a frame or table cell holds: blocks, with a frame or
    // table only ever between two blocks, as QTextDocument itself keeps them.
    // `cursor` stands in the container's first block.
    bool readBody(const QCborValue& value, QTextCursor cursor, int depth)
    {
        // The character format of the first block in a cell or frame is the
        // cell's or frame's own format (its opening marker); it is set from
        // the cell record and must not be overwritten here.
        m_keepBlockCharFormat = depth > 0;
        if (!value.isArray() || value.toArray().isEmpty())
            return damaged(QStringLiteral("an empty text body"));
        const QCborArray body = value.toArray();
        bool blockOpen = false; // the cursor's block has been filled already
        // Frames and tables need a block on both sides. Starting with false keeps the body from
        // beginning with one, the reset in the loop refuses two in a row, and the test after the
        // loop refuses one at the end.
        bool previousWasBlock = false;
        for (const QCborValue& element : body) {
            // toMap() gives an empty map for other types, and the size test keeps cbegin() below
            // from being read on an empty one.
            const QCborMap map = element.toMap();
            if (!element.isMap() || map.size() != 1)
                return damaged(QStringLiteral("a bad body element"));
            const QString kind = map.cbegin().key().toString();
            const QCborValue content = map.cbegin().value();
            if (kind == QLatin1String("block")) {
                // The first block of a body and the one after a frame or table fill a block that
                // is already there; others are inserted. Block, block, table, block thus means
                // fill, insert, table, fill.
                if (!readBlock(content, cursor, blockOpen))
                    return false;
                blockOpen = true;
                previousWasBlock = true;
                continue;
            }
            if (!previousWasBlock)
                return damaged(QStringLiteral("a table or frame without a paragraph before it"));
            // `depth` is 0 for the document itself, so MaxDepth is the number of frames and tables
            // that may enclose a text. It also bounds the recursion through readTable() and
            // readFrame().
            if (depth + 1 > RichTextFormat::MaxDepth)
                return fail(LanguageMessage("DocTooDeep", RichTextFormat::MaxDepth));
            int lastPosition = 0;
            if (kind == QLatin1String("table")) {
                if (!readTable(content, cursor, depth + 1, lastPosition))
                    return false;
            } else if (kind == QLatin1String("frame")) {
                if (!readFrame(content, cursor, depth + 1, lastPosition))
                    return false;
            } else {
                // The key comes from the file and may be of any length, so only its first 40
                // characters go to the log.
                return damaged(QStringLiteral("an unknown element \"%1\"").arg(kind.left(40)));
            }
            // The block after a frame exists already; the next element fills it.
            cursor.setPosition(lastPosition + 1);
            blockOpen = false;
            previousWasBlock = false;
        }
        if (!previousWasBlock)
            return damaged(QStringLiteral("a table or frame without a paragraph after it"));
        return true;
    }

    // Writes one paragraph at the cursor and leaves the cursor behind its last run, where the next
    // block is inserted. `newBlock` is false when the block the cursor stands in is still to be
    // filled. m_blocks counts over the whole document, cells and frames included.
    bool readBlock(const QCborValue& value, QTextCursor& cursor, bool newBlock)
    {
        if (++m_blocks > RichTextFormat::MaxBlocks)
            return fail(LanguageMessage("DocTooManyParagraphs", RichTextFormat::MaxBlocks));
        const QCborMap map = value.toMap();
        QTextBlockFormat blockFormat;
        QTextCharFormat charFormat;
        if (!value.isMap() || !readFormat(map.value(QStringLiteral("fmt")), blockFormat)
            || !readFormat(map.value(QStringLiteral("cfmt")), charFormat))
            return damaged(QStringLiteral("a bad paragraph"));
        if (newBlock) {
            cursor.insertBlock(blockFormat, charFormat);
        } else {
            cursor.setBlockFormat(blockFormat);
            if (!m_keepBlockCharFormat)
                cursor.setBlockCharFormat(charFormat);
        }
        // The exception holds for the first block of a cell or frame only; the blocks after it
        // take their own character format.
        m_keepBlockCharFormat = false;
        const QCborValue runs = map.value(QStringLiteral("runs"));
        if (!runs.isArray())
            return damaged(QStringLiteral("a paragraph without runs"));
        for (const QCborValue& run : runs.toArray()) {
            if (!readRun(run, cursor))
                return false;
        }
        return true;
    }

    // Characters that would change the structure from within a text. insertText() starts a new
    // block at a line feed, a carriage return or U+2029, which m_blocks would not count, and Qt
    // marks the ends of frames with U+FDD0 and U+FDD1. The line separator U+2028 is not listed, so
    // a line break inside a paragraph stays in its run.
    static bool isStructuralCharacter(QChar c)
    {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter
            || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar::Null;
    }

    // A run is a picture or a text. "picture" is looked at first, so a run that has both is read
    // as a picture.
    bool readRun(const QCborValue& value, QTextCursor& cursor)
    {
        const QCborMap map = value.toMap();
        QTextCharFormat format;
        if (!value.isMap() || !readFormat(map.value(QStringLiteral("fmt")), format))
            return damaged(QStringLiteral("a bad text run"));
        const QCborValue picture = map.value(QStringLiteral("picture"));
        if (!picture.isUndefined()) {
            // Without pictures the range is 0 to -1, which holds no number, so any index is
            // refused.
            const std::optional<qint64> index = readInteger(picture, 0, m_pictureNames.size() - 1);
            if (!index)
                return damaged(QStringLiteral("a picture it does not hold"));
            QTextImageFormat imageFormat;
            // The picture's width, height and other properties come from the stored format; the
            // name is set afterwards from the list that readPictures() filled.
            imageFormat.merge(format);
            imageFormat.setName(m_pictureNames.at(*index));
            // QTextDocument holds a picture as this one character with an image format, the form
            // that encodeBlock() looks for when writing.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), imageFormat);
            return true;
        }
        const QCborValue text = map.value(QStringLiteral("text"));
        if (!text.isString())
            return damaged(QStringLiteral("a run without text"));
        const QString s = text.toString();
        // Counted in UTF-16 units over the whole document, so many short runs weigh as much as one
        // long one, and tested before the text is inserted.
        m_textLength += s.size();
        if (m_textLength > RichTextFormat::MaxTextLength)
            return fail(LanguageMessage("DocTextTooLong", RichTextFormat::MaxTextLength));
        for (QChar c : s) {
            if (isStructuralCharacter(c))
                return damaged(QStringLiteral("a control character inside a text run"));
        }
        cursor.insertText(s, format);
        return true;
    }

    bool readFrame(const QCborValue& value, QTextCursor& cursor, int depth, int& lastPosition)
    {
        const QCborMap map = value.toMap();
        QTextFrameFormat format;
        if (!value.isMap() || !readFormat(map.value(QStringLiteral("fmt")), format))
            return damaged(QStringLiteral("a bad frame"));
        // insertFrame() moves the cursor into the new frame. That is why the frame's end is handed
        // back: readBody() has to set its cursor behind it before the next element.
        QTextFrame* frame = cursor.insertFrame(format);
        if (!readBody(map.value(QStringLiteral("body")), frame->firstCursorPosition(), depth))
            return false;
        // Asked for only now, as filling the frame moves its end.
        lastPosition = frame->lastPosition();
        return true;
    }

    // Works in two passes. The first reads and checks the cells without touching the document; the
    // second creates the table, merges cells and fills in formats and texts. Spans thus reach
    // mergeCells() only after they are known to fit the grid.
    bool readTable(const QCborValue& value, QTextCursor& cursor, int depth, int& lastPosition)
    {
        const QCborMap map = value.toMap();
        QTextTableFormat format;
        if (!value.isMap() || !readFormat(map.value(QStringLiteral("fmt")), format))
            return badTable(QStringLiteral("a bad table format"));
        // Each side alone is bounded before the product is taken, so the
        // product cannot wrap; a float or a number out of range is refused
        // rather than converted.
        const QCborValue rowsValue = map.value(QStringLiteral("rows"));
        const QCborValue colsValue = map.value(QStringLiteral("cols"));
        const std::optional<qint64> rows = readInteger(rowsValue, 1, RichTextFormat::MaxTableCells);
        const std::optional<qint64> cols = readInteger(colsValue, 1, RichTextFormat::MaxTableCells);
        if (!rows || !cols || *rows * *cols > RichTextFormat::MaxTableCells)
            return fail(LanguageMessage("DocTableTooLarge", rowsValue.toVariant().toString(), colsValue.toVariant().toString(),
                                        RichTextFormat::MaxTableCells));
        // The sum over all tables, nested ones included, has a limit of its own, because many
        // tables that each keep within MaxTableCells would still add up.
        m_tableCells += *rows * *cols;
        if (m_tableCells > 4 * qint64(RichTextFormat::MaxTableCells))
            return fail(LanguageMessage("DocTooManyCells", 4 * RichTextFormat::MaxTableCells));
        const QCborValue cells = map.value(QStringLiteral("cells"));
        if (!cells.isArray())
            return badTable(QStringLiteral("no cells"));

        // The cells must tile the grid exactly: spans in range, no overlaps.
        std::vector<char> covered(size_t(*rows * *cols), 0);
        // What the second pass needs of a cell. The body stays undecoded until the table exists.
        struct Cell { int row, col, rowSpan, colSpan; QTextCharFormat format; QCborValue body; };
        std::vector<Cell> list;
        for (const QCborValue& item : cells.toArray()) {
            const QCborMap c = item.toMap();
            // Rows and columns count from 0. In a table of 3 columns a cell at column 2 with
            // colSpan 2 passes these ranges, but 2 + 2 > 3 refuses it below.
            const std::optional<qint64> row = readInteger(c.value(QStringLiteral("row")), 0, *rows - 1);
            const std::optional<qint64> col = readInteger(c.value(QStringLiteral("col")), 0, *cols - 1);
            const std::optional<qint64> rowSpan = readInteger(c.value(QStringLiteral("rowSpan")), 1, *rows);
            const std::optional<qint64> colSpan = readInteger(c.value(QStringLiteral("colSpan")), 1, *cols);
            if (!item.isMap() || !row || !col || !rowSpan || !colSpan || *row + *rowSpan > *rows
                || *col + *colSpan > *cols)
                return badTable(QStringLiteral("a cell outside its table"));
            Cell cell{int(*row), int(*col), int(*rowSpan), int(*colSpan), {}, c.value(QStringLiteral("body"))};
            for (qint64 r = *row; r < *row + *rowSpan; ++r) {
                for (qint64 k = *col; k < *col + *colSpan; ++k) {
                    // The places are numbered row by row: row 1, column 2 of a table with 3
                    // columns is 1 * 3 + 2 = 5.
                    char& slot = covered[size_t(r * *cols + k)];
                    if (slot)
                        return badTable(QStringLiteral("overlapping cells"));
                    slot = 1;
                }
            }
        if (!readFormat(c.value(QStringLiteral("fmt")), cell.format))
                return false;
            list.push_back(std::move(cell));
        }
        // A 0 left over is a place that no cell covers; together with the overlap test this means
        // each place is covered exactly once.
        if (std::find(covered.begin(), covered.end(), 0) != covered.end())
            return badTable(QStringLiteral("missing cells"));

        QTextTable* table = cursor.insertTable(int(*rows), int(*cols), format);
        for (const Cell& cell : list) {
            // The merges come first, while the cells are still empty, so they move no text and
            // cellAt() below finds the final cells.
            if (cell.rowSpan > 1 || cell.colSpan > 1)
                table->mergeCells(cell.row, cell.col, cell.rowSpan, cell.colSpan);
        }
        for (const Cell& cell : list) {
            QTextTableCell tableCell = table->cellAt(cell.row, cell.col);
            // Setting a cell's format replaces its spans too.
            QTextTableCellFormat format = cell.format.toTableCellFormat();
            // Without the spans the merge made above would be lost. The stored format cannot bring
            // them, as kProperties has no row for them.
            format.setTableCellRowSpan(cell.rowSpan);
            format.setTableCellColumnSpan(cell.colSpan);
            tableCell.setFormat(format);
            // `depth` already counts the table, so a cell adds no level of its own.
            if (!readBody(cell.body, tableCell.firstCursorPosition(), depth))
                return false;
        }
        lastPosition = table->lastPosition();
        return true;
    }

    // Resource names by stored picture index.
    QStringList m_pictureNames;
    // This count and the two sums below run over the whole document and are not reset, so a Reader
    // serves one document; read() makes a new one for each call.
    int m_blocks = 0;
    qsizetype m_textLength = 0;
    qint64 m_tableCells = 0;
    // Set by readBody() on entering a cell or frame and cleared by the first readBlock() there.
    bool m_keepBlockCharFormat = false;
};

} // namespace

QByteArray RichTextFormat::magic()
{
    return kMagic;
}

// Input shorter than the magic, empty input included, gives false.
bool RichTextFormat::hasMagic(const QByteArray& bytes)
{
    return bytes.startsWith(kMagic);
}

// Pictures without an image and property values without a stored form are left out; the log tells
// of them, the result does not.
QByteArray RichTextFormat::write(const QTextDocument& document)
{
    return Writer(document).run();
}

RichTextFormat::ReadResult RichTextFormat::read(const QByteArray& bytes)
{
    return Reader().run(bytes);
}

// Inserts a copy of `document` at the cursor. A picture's format carries only a name, so the
// images have to be handed to the target as resources, and that happens first so that they are
// there when the inserted text is laid out.
void RichTextFormat::insert(const QTextDocument& document, QTextCursor& cursor)
{
    QTextDocument* target = cursor.document();
    // The walk goes through all blocks in document order, those inside frames and table cells too.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            // addResource() replaces what the target holds under the name; for names made by
            // pictureName() that is the same picture again.
            target->addResource(QTextDocument::ImageResource, name,
                                document.resource(QTextDocument::ImageResource, name));
        }
    }
    cursor.insertFragment(QTextDocumentFragment(&document));
}
