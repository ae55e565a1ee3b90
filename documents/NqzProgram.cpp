/*
 * Holds one program of a screen: its settings, the custom border picture and its owned regions. It
 * is either new with defaults or read from a project element, and SaveToXml writes back the same
 * attribute names and child elements. Limits on regions and border width are asked from the screen
 * it points to, so that screen must outlive it. The two binary forms are built by ScreenImage and
 * PreviewBlock; the methods here append the result and work out the next offset.
 */
#include "NqzProgram.h"

#include "Base64.h"
#include "NqzFile.h"
#include "PreviewBlock.h"
#include "ScreenImage.h"
#include "XmlFieldReader.h"
#include "XmlSafeText.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>

NqzProgram::NqzProgram(NqzFile* screen) : m_screen(screen) {}

// The initialiser list zeroes exactly the fields whose in-class default is not 0, such as
// fixedTime with 600. A new field with another non-zero default belongs in that list too, or a
// file without it would load the default.
NqzProgram::NqzProgram(NqzFile* screen, const QDomElement& element, XmlFieldReader& reader)
    : fixedTime(0), playWeek(0), timeEnd(0), BorderMode(0), classic_effect(0), classic_speed(0),
      magic_purity_color(0), magic_speed(0), m_screen(screen)
{
    reader.readText(element, "name", name);
    reader.readSignedByte(element, "playMode", playMode);
    reader.readU(element, "fixedTime", fixedTime);
    reader.readU(element, "playWeek", playWeek);
    reader.readS(element, "BorderMode", BorderMode);
    // Pairs each key with its byte field, so one loop reads them all; the names must match those
    // in SaveToXml.
    const std::pair<const char*, quint8*> bytes[] = {
        {"BorderWidth", &BorderWidth},
        {"classic_effect", &classic_effect},
        {"classic_color", &classic_color},
        {"classic_speed", &classic_speed},
        {"classic_direction", &classic_direction},
        {"magic_mode", &magic_mode},
        {"magic_length", &magic_length},
        {"magic_purity_id", &magic_purity_id},
        {"magic_purity_color", &magic_purity_color},
        {"magic_motley_id", &magic_motley_id},
        {"magic_speed", &magic_speed},
        {"magic_effect", &magic_effect},
    };
    for (const auto& [key, field] : bytes)
        reader.readByte(element, key, *field);
    reader.readU(element, "useSpecifiedTime", useSpecifiedTime);
    reader.readU(element, "timeStart", timeStart);
    reader.readU(element, "timeEnd", timeEnd);
    reader.readU(element, "ID", ID);

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("region"))
            AppendRegion(std::make_unique<NqzRegion>(this, child, reader));
        else if (child.tagName() == QLatin1String("vantile"))
            Base64Decode(customBorder, child.text());
    }
}

NqzRegion* NqzProgram::GetRegion(int index) const
{
    return index >= 0 && index < GetRegionCount() ? m_regions[size_t(index)].get() : nullptr;
}

int NqzProgram::IndexOfRegion(const NqzRegion* region) const
{
    for (size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i].get() == region)
            return int(i);
    return -1;
}

int NqzProgram::GetMaxRegions() const
{
    return m_screen->GetCardMaxRegions();
}

NqzRegion* NqzProgram::AddRegion(quint32 kind)
{
    // An unknown model reports 0 regions, so nothing can be added then.
    if (GetRegionCount() >= GetMaxRegions())
        return nullptr;
    return AppendRegion(std::make_unique<NqzRegion>(this, kind));
}

NqzRegion* NqzProgram::AppendRegion(std::unique_ptr<NqzRegion> region)
{
    m_regions.push_back(std::move(region));
    return m_regions.back().get();
}

std::unique_ptr<NqzRegion> NqzProgram::RemoveRegion(NqzRegion* region)
{
    const int index = IndexOfRegion(region);
    if (index < 0)
        return nullptr;
    // The slot is emptied before it is erased, so the region survives and now belongs to the
    // caller.
    std::unique_ptr<NqzRegion> taken = std::move(m_regions[size_t(index)]);
    m_regions.erase(m_regions.begin() + index);
    return taken;
}

int NqzProgram::GetMaxBorderWidth() const
{
    // Signed 64-bit values keep a side below 8 from wrapping round: a side of 4 gives (4 - 8) / 2
    // = -2, clamped to 0. A short side of 32 gives 12, and 64 gives 28, capped at 16.
    const qint64 shortSide = qMin<qint64>(m_screen->width, m_screen->height);
    return int(std::clamp<qint64>((shortSide - 8) / 2, 0, 16));
}

void NqzProgram::SaveToXml(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("program"));
    xml.writeAttribute(QStringLiteral("name"), XmlSafeText(name));
    const auto number = [&xml](const char* key, qint64 value) {
        xml.writeAttribute(QString::fromLatin1(key), QString::number(value));
    };
    // Written as unsigned, so -1 becomes 4294967295, while BorderMode below keeps its sign.
    number("playMode", quint32(playMode));
    number("fixedTime", fixedTime);
    number("playWeek", playWeek);
    number("BorderMode", BorderMode);
    number("BorderWidth", BorderWidth);
    number("classic_effect", classic_effect);
    number("classic_color", classic_color);
    number("classic_speed", classic_speed);
    number("classic_direction", classic_direction);
    number("magic_mode", magic_mode);
    number("magic_length", magic_length);
    number("magic_purity_id", magic_purity_id);
    number("magic_purity_color", magic_purity_color);
    number("magic_motley_id", magic_motley_id);
    number("magic_speed", magic_speed);
    number("magic_effect", magic_effect);
    number("useSpecifiedTime", useSpecifiedTime);
    number("timeStart", timeStart);
    number("timeEnd", timeEnd);
    number("ID", ID);
    // Child elements start here, so further attributes must go above. The element is written even
    // when there is no custom border.
    xml.writeTextElement(QStringLiteral("vantile"), Base64Encode(customBorder));
    for (const auto& region : m_regions)
        region->SaveToXml(xml);
    xml.writeEndElement();
}

qint64 NqzProgram::WritePacket(QByteArray& stream, qint64 offset) const
{
    // Without a packet the stream stays untouched and -1 comes back, so a caller must test the
    // result before using it as the next offset. The offset does not influence the packet's bytes.
    const std::optional<QByteArray> packet = ScreenImage::programPacket(*this, AnsiCodec::system());
    if (!packet)
        return -1;
    stream.append(*packet);
    return offset + packet->size();
}

qint64 NqzProgram::WriteBlock(QByteArray& stream, qint64 start) const
{
    // The start is passed on because the block contains offsets counted from it, and it must fit
    // in 32 bits. The returned value can serve as the start of whatever is appended next.
    const QByteArray block = PreviewBlock::programBlock(*this, quint32(start));
    stream.append(block);
    return start + block.size();
}
