/*
 * Keeps one region in memory and converts it between project-file XML, the controller packet and
 * the preview block. Loading goes through an XmlFieldReader that leaves a field alone when its
 * attribute is absent, so whatever a field holds beforehand is its default. SaveToXml writes the
 * names that the element constructor reads, so the two must change together. WritePacket and
 * WriteBlock hand the whole region to ScreenImage and PreviewBlock and append the bytes they
 * return. The program pointer is followed again for each bounds query, so the program must outlive
 * the region.
 */
#include "NqzRegion.h"

#include "Base64.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "PreviewBlock.h"
#include "ScreenImage.h"
#include "XmlFieldReader.h"
#include "XmlSafeText.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <utility>

NqzRegion::NqzRegion(NqzProgram* program, quint32 kind) : Type(kind), m_program(program)
{
    // The program must already have its screen, as the size comes from there. A 64 by 32 screen
    // with a border of 1 gives a region at 1,1 of 62 by 30.
    const NqzFile* screen = program->GetScreen();
    const quint32 border = program->BorderWidth;
    RegionX = border;
    RegionY = border;
    RegionW = screen->width - 2 * border;
    RegionH = screen->height - 2 * border;
}

// The initialisers override the non-zero defaults in the header, such as DispSpeed 30, so that an
// absent attribute reads as 0 and not as a new region's default.
NqzRegion::NqzRegion(NqzProgram* program, const QDomElement& element, XmlFieldReader& reader)
    : Type(0), DispEffect(0), DispSpeed(0), ClearEffect(0), ClearSpeed(0), DwellTime(0), m_program(program)
{
    reader.readText(element, "name", name);
    reader.readU(element, "Type", Type);
    reader.readU(element, "RegionX", RegionX);
    reader.readU(element, "RegionY", RegionY);
    reader.readU(element, "RegionW", RegionW);
    reader.readU(element, "RegionH", RegionH);
    reader.readU(element, "DispEffect", DispEffect);
    reader.readU(element, "DispSpeed", DispSpeed);
    reader.readU(element, "ClearEffect", ClearEffect);
    reader.readU(element, "ClearSpeed", ClearSpeed);
    reader.readU(element, "DwellTime", DwellTime);
    reader.readU(element, "FontSize", FontSize);
    reader.readU(element, "FontColor", FontColor);
    reader.readU(element, "VAlign", VAlign);

    // Children are taken in file order, which fixes the item indexes. Unknown tags are skipped and
    // are not written back on the next save.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("Item")) {
            NQZITEM item;
            item.text = child.text();
            reader.readS(child, "dispEffect", item.dispEffect);
            reader.readS(child, "dispSpeed", item.dispSpeed);
            reader.readS(child, "clearEffect", item.clearEffect);
            reader.readS(child, "clearSpeed", item.clearSpeed);
            reader.readS(child, "dwellTime", item.dwellTime);
            reader.readS(child, "valign", item.valign);
            reader.readS(child, "type", item.type);
            m_items.push_back(std::move(item));
        } else if (tag == QLatin1String("Attribute")) {
            // The value stays text here, so one that is no number is not reported to the reader;
            // it reads as 0 later and is saved as it came.
            m_attributes.push_back({child.attribute(QStringLiteral("name")), child.attribute(QStringLiteral("value"))});
        } else if (tag == QLatin1String("Content")) {
            Base64Decode(content, child.text());
        } else if (tag == QLatin1String("CharContent")) {
            Base64Decode(plainText, child.text());
        }
    }
}

qint32 NqzRegion::GetAttribute(const QString& attributeName) const
{
    // The first match wins when a file holds duplicate names. " 12 " gives 12 and "12a" gives 0.
    for (const NQZATTRIBUTE& a : m_attributes)
        if (a.name == attributeName)
            return a.value.trimmed().toInt();
    return 0;
}

void NqzRegion::SetAttribute(const QString& attributeName, qint32 value)
{
    const QString text = QString::number(value);
    // Changes the first match only, the same entry GetAttribute reads; later duplicates stay and
    // are saved again.
    for (NQZATTRIBUTE& a : m_attributes) {
        if (a.name == attributeName) {
            a.value = text;
            return;
        }
    }
    m_attributes.push_back({attributeName, text});
}

int NqzRegion::AddItem(const QString& text, qint32 kind)
{
    NQZITEM item;
    item.text = text;
    item.type = kind;
    // These are copies, so a later change to the region's own settings does not reach existing
    // items.
    item.dispEffect = qint32(DispEffect);
    item.dispSpeed = qint32(DispSpeed);
    item.clearEffect = qint32(ClearEffect);
    item.clearSpeed = qint32(ClearSpeed);
    item.dwellTime = qint32(DwellTime);
    item.valign = qint32(VAlign);
    m_items.push_back(std::move(item));
    return GetItemCount();
}

// The pointer goes straight into the vector: adding or deleting an item can leave it dangling, so
// fetch it again afterwards.
NQZITEM* NqzRegion::GetItem(int index)
{
    return index >= 0 && index < GetItemCount() ? &m_items[size_t(index)] : nullptr;
}

const NQZITEM* NqzRegion::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? &m_items[size_t(index)] : nullptr;
}

void NqzRegion::DeleteItem(int index)
{
    // Later items move down one index while currentItem stays as it is; GetCurrentItemIndex copes
    // when that ends up past the end.
    if (index >= 0 && index < GetItemCount())
        m_items.erase(m_items.begin() + index);
}

void NqzRegion::SwapItem(int index1, int index2)
{
    if (GetItem(index1) && GetItem(index2))
        std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
}

// With three items, a stored 2 gives 2, 5 gives 0 and -7 gives -1. The stored index itself is not
// corrected.
int NqzRegion::GetCurrentItemIndex() const
{
    // A stored index past the end (items were deleted) falls back to the
    // first item; a negative one means the panel selected nothing.
    if (currentItem < GetItemCount())
        return qMax(currentItem, -1);
    return m_items.empty() ? -1 : 0;
}

qint64 NqzRegion::GetMinX() const
{
    return m_program->BorderWidth;
}

qint64 NqzRegion::GetMinY() const
{
    return m_program->BorderWidth;
}

qint64 NqzRegion::GetMaxX() const
{
    // Widened before subtracting, so a border larger than the screen gives a negative bound
    // instead of wrapping. Width 64 and border 1 give 63.
    return qint64(m_program->GetScreen()->width) - m_program->BorderWidth;
}

qint64 NqzRegion::GetMaxY() const
{
    return qint64(m_program->GetScreen()->height) - m_program->BorderWidth;
}

void NqzRegion::SaveToXml(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("region"));
    xml.writeAttribute(QStringLiteral("name"), XmlSafeText(name));
    // These go out as unsigned decimals, the form readU takes back. They must precede the child
    // elements, because the writer accepts attributes only while the start tag is open.
    const std::pair<const char*, quint32> numbers[] = {
        {"Type", Type},           {"RegionX", RegionX},         {"RegionY", RegionY},
        {"RegionW", RegionW},     {"RegionH", RegionH},         {"DispEffect", DispEffect},
        {"DispSpeed", DispSpeed}, {"ClearEffect", ClearEffect}, {"ClearSpeed", ClearSpeed},
        {"DwellTime", DwellTime}, {"FontSize", FontSize},       {"FontColor", FontColor},
        {"VAlign", VAlign},
    };
    for (const auto& [key, value] : numbers)
        xml.writeAttribute(QString::fromLatin1(key), QString::number(value));

    for (const NQZITEM& item : m_items) {
        xml.writeStartElement(QStringLiteral("Item"));
        const std::pair<const char*, qint32> fields[] = {
            {"dispEffect", item.dispEffect}, {"dispSpeed", item.dispSpeed}, {"clearEffect", item.clearEffect},
            {"clearSpeed", item.clearSpeed}, {"dwellTime", item.dwellTime}, {"valign", item.valign},
            {"type", item.type},
        };
        for (const auto& [key, value] : fields)
            xml.writeAttribute(QString::fromLatin1(key), QString::number(value));
        WriteXmlText(xml, item.text);
        xml.writeEndElement();
    }
    for (const NQZATTRIBUTE& a : m_attributes) {
        // An entry without a name is dropped here, so it does not survive a save and reload.
        if (a.name.isEmpty())
            continue;
        xml.writeStartElement(QStringLiteral("Attribute"));
        xml.writeAttribute(QStringLiteral("name"), XmlSafeText(a.name));
        xml.writeAttribute(QStringLiteral("value"), XmlSafeText(a.value));
        xml.writeEndElement();
    }
    // Base64 because both arrays hold raw bytes, which XML text could not carry unchanged.
    xml.writeTextElement(QStringLiteral("Content"), Base64Encode(content));
    xml.writeTextElement(QStringLiteral("CharContent"), Base64Encode(plainText));
    xml.writeEndElement();
}

int NqzRegion::WritePacket(QByteArray& stream) const
{
    // The PC's code page decides where long text is cut, matching the encoding of plainText. Ten
    // bytes of text give a packet of 50.
    const QByteArray packet = ScreenImage::regionPacket(*this, AnsiCodec::system());
    stream.append(packet);
    return int(packet.size());
}

// The offset is not taken from the stream: the caller passes the block's position, and the header
// stores that plus 40. At offset 80 with 100 bytes of rendered data, the header points to 120 and
// the result is 220, ready to be the next block's offset.
qint64 NqzRegion::WriteBlock(QByteArray& stream, qint64 offset) const
{
    const QByteArray block = PreviewBlock::regionBlock(*this, quint32(offset));
    stream.append(block);
    return offset + block.size();
}
