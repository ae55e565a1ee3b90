#pragma once

#include "NqzRegion.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class NqzFile;
class QDomElement;
class QXmlStreamWriter;
class XmlFieldReader;

// The document of one program of a screen: play schedule, border settings,
// the custom border picture, the rendered border data and the regions.
class NqzProgram
{
public:
    // Region blocks the preview's program block holds; later regions are
    // left out of it.
    static constexpr int MaxRegionBlocks = 8;

    // A new program with the defaults and no regions.
    explicit NqzProgram(NqzFile* screen);
    // A program read from its project-file element, regions included. Every
    // field the element does not give is 0; the first bad number goes to
    // `reader`.
    NqzProgram(NqzFile* screen, const QDomElement& element, XmlFieldReader& reader);

    NqzProgram(const NqzProgram&) = delete;
    NqzProgram& operator=(const NqzProgram&) = delete;

    NqzFile* GetScreen() const { return m_screen; }

    int GetRegionCount() const { return int(m_regions.size()); }
    // Null when the index is outside the list.
    NqzRegion* GetRegion(int index) const;
    int IndexOfRegion(const NqzRegion* region) const;
    // The screen model's regions per program.
    int GetMaxRegions() const;
    // Appends a new region of `kind`; null once the model's maximum is reached.
    NqzRegion* AddRegion(quint32 kind);
    // Appends a region built elsewhere (the project reader), without a limit.
    NqzRegion* AppendRegion(std::unique_ptr<NqzRegion> region);
    // Takes the region out of the list and hands it over; dropping the result
    // destroys it. Null when the region is not in this program.
    std::unique_ptr<NqzRegion> RemoveRegion(NqzRegion* region);

    // The widest border the screen allows: (min(width, height) - 8) / 2,
    // at most 16, never below 0.
    int GetMaxBorderWidth() const;

    void SaveToXml(QXmlStreamWriter& xml) const;
    // Appends the program packet (21-byte header and the first region's text)
    // and returns offset + its length; a program without regions appends
    // nothing and returns -1.
    qint64 WritePacket(QByteArray& stream, qint64 offset) const;
    // Appends the preview's program block (80-byte header, border data, the
    // blocks of the first eight regions) with its offsets counted from
    // `start`, and returns start + its length.
    qint64 WriteBlock(QByteArray& stream, qint64 start) const;

    QByteArray customBorder; // BMP of a user-made border pattern
    QByteArray borderData;   // rendered border bits; derived, never stored in the project file

    QString name;
    qint32 playMode = 0;
    quint32 fixedTime = 600;
    quint32 playWeek = 255; // bit 0 Sunday .. bit 6 Saturday
    quint32 useSpecifiedTime = 0;
    quint32 timeStart = 0;  // seconds since midnight
    quint32 timeEnd = 86399;
    quint32 ID = 0;
    qint32 BorderMode = 1; // 1 plain ring, 2 pattern, anything else none
    quint8 BorderWidth = 0;
    quint8 classic_effect = 50;
    quint8 classic_color = 0;
    quint8 classic_speed = 4;
    quint8 classic_direction = 0;
    quint8 magic_mode = 0;
    quint8 magic_length = 0;
    quint8 magic_purity_id = 0;
    quint8 magic_purity_color = 1;
    quint8 magic_motley_id = 0;
    quint8 magic_effect = 0;
    quint8 magic_speed = 9;

private:
    NqzFile* m_screen;
    std::vector<std::unique_ptr<NqzRegion>> m_regions;
};
