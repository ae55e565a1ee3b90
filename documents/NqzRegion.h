#pragma once

#include "NQZATTRIBUTE.h"
#include "NQZITEM.h"

#include <QByteArray>
#include <QString>

#include <vector>

class NqzProgram;
class QDomElement;
class QXmlStreamWriter;
class XmlFieldReader;

// The document of one region of a program: kind, geometry, effects, timing,
// font, the rich-text content, the plain text that goes to the controller, the
// rendered data, the hypertext items and the kind's named settings.
class NqzRegion
{
public:
    // Region kind codes (one ASCII digit).
    static constexpr quint32 KindText = 48;
    static constexpr quint32 KindHypertext = 49;
    static constexpr quint32 KindTime = 50;
    static constexpr quint32 KindClock = 51;
    static constexpr quint32 KindCountdown = 52;
    static constexpr quint32 KindTemperature = 53;

    // A new region of `kind` with the defaults, covering the program's area
    // inside its border.
    NqzRegion(NqzProgram* program, quint32 kind);
    // A region read from its project-file element. Every field the element
    // does not give is 0; the first bad number goes to `reader`.
    NqzRegion(NqzProgram* program, const QDomElement& element, XmlFieldReader& reader);

    NqzRegion(const NqzRegion&) = delete;
    NqzRegion& operator=(const NqzRegion&) = delete;

    NqzProgram* GetProgram() const { return m_program; }

    // Named settings: a missing name reads 0, as does a value that is no
    // number; setting a missing name appends it.
    qint32 GetAttribute(const QString& name) const;
    void SetAttribute(const QString& name, qint32 value);
    const std::vector<NQZATTRIBUTE>& GetAttributes() const { return m_attributes; }

    // Hypertext items. AddItem copies the region's current effects, speeds,
    // dwell time and alignment into the new item and returns the new count.
    int AddItem(const QString& text, qint32 kind);
    NQZITEM* GetItem(int index);
    const NQZITEM* GetItem(int index) const;
    void DeleteItem(int index);
    // Nothing happens unless both indexes are valid.
    void SwapItem(int index1, int index2);
    int GetItemCount() const { return int(m_items.size()); }
    // The stored current item when it exists, -1 when the stored index is
    // negative; past the end 0 with items, -1 without.
    int GetCurrentItemIndex() const;

    // Bounds of the program's area inside its border; max is exclusive.
    qint64 GetMinX() const;
    qint64 GetMinY() const;
    qint64 GetMaxX() const;
    qint64 GetMaxY() const;

    // Store unchanged; the editor's region object clamps first.
    void SetX(quint32 x) { RegionX = x; }
    void SetY(quint32 y) { RegionY = y; }
    void SetWidth(quint32 w) { RegionW = w; }
    void SetHeight(quint32 h) { RegionH = h; }

    void SaveToXml(QXmlStreamWriter& xml) const;
    // Appends the region packet (40-byte header and at most 1600 bytes of the
    // plain text) and returns its length.
    int WritePacket(QByteArray& stream) const;
    // Appends the preview's region block (40-byte header and the rendered
    // data) for a block at `offset`, and returns offset + its length.
    qint64 WriteBlock(QByteArray& stream, qint64 offset) const;

    quint32 Type = KindText;
    quint32 RegionX = 0;
    quint32 RegionY = 0;
    quint32 RegionW = 0;
    quint32 RegionH = 0;

    QByteArray content;    // rich-text document of text, clock, countdown, temperature regions
    QByteArray regionData; // rendered data; derived, never stored in the project file
    QByteArray plainText;  // the text region's 8-bit text in the PC's code page

    // Index of the item the hypertext panel shows; not stored in files.
    qint32 currentItem = 0;

    QString name;
    quint32 DispEffect = 48;
    quint32 DispSpeed = 30;
    quint32 ClearEffect = 48;
    quint32 ClearSpeed = 20;
    quint32 DwellTime = 3;
    quint32 VAlign = 0; // 0 top, 1 bottom, 2 centre
    quint32 FontSize = 0;
    quint32 FontColor = 0;

private:
    NqzProgram* m_program;
    std::vector<NQZITEM> m_items;
    std::vector<NQZATTRIBUTE> m_attributes;
};
