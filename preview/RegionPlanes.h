#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

class DispBuffer;

// The four planes of one region in the preview: the work planes (what the
// region shows now) and the page planes (the next page, the target of the
// effects). Rows follow the LED bit plane layout: a row covers the region
// widened to the screen's 8-LED grid and the region's column c lies at bit
// (x mod 8) + c. Colour values: 0 unlit, 1 red, 2 green, 3 both; drawing
// with 4 takes each pixel's colour from the page planes.
class RegionPlanes
{
public:
    enum Plane { WorkRed, WorkGreen, PageRed, PageGreen };
    enum Source { Work, Page };
    static constexpr int FromPage = 4;

    RegionPlanes(int x, int width, int height, bool dualColor);

    int X() const { return m_x; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Lead() const { return m_lead; }
    int RowBytes() const { return m_rowBytes; }
    int PlaneSize() const { return m_planeSize; }
    bool DualColor() const { return m_dualColor; }

    std::uint8_t* Row(Plane plane, int row) { return m_planes[plane].data() + std::size_t(row) * m_rowBytes; }
    const std::uint8_t* Row(Plane plane, int row) const
    {
        return m_planes[plane].data() + std::size_t(row) * m_rowBytes;
    }
    const std::vector<std::uint8_t>& Bytes(Plane plane) const { return m_planes[plane]; }

    // The red bit plus 2 x the green bit on dual-colour screens; 0 outside
    // the region.
    int GetPixel(Source source, int column, int row) const;
    // Sets the work planes' red bit for 1 and 3 and green bit for 2 and 3,
    // clears them otherwise, on any screen; 4 copies the page pixel.
    // Pixels outside the region are left alone.
    void SetPixel(int column, int row, int colour);
    void DrawLine(int row1, int column1, int row2, int column2, int colour);
    void RevealRow(int row);
    void RevealColumn(int column);
    // Sets the work pixels of one row from `fromColumn` to `toColumn` to a
    // colour value 0 to 3, as SetPixel does for each.
    void SetPixels(int row, int fromColumn, int toColumn, int colour);
    // Every work pixel becomes 3 minus the page's colour value there: unlit
    // becomes both colours, red becomes green and back.
    void ShowInversePage();

    void ClearPlane(Plane plane);
    void ClearWork();
    void ClearPage();
    void CopyPageToWork();
    // One plane from `data` at `offset`; bytes beyond the data read as 0.
    void ReadPlane(Plane plane, const QByteArray& data, qsizetype offset);

    // Copies the region's bits of the work planes into the screen at (x, y),
    // leaving every other screen bit as it is; green only on dual-colour
    // screens. Rows or columns beyond the screen are cut off.
    void CopyToScreen(DispBuffer& screen, int y) const;

    // Bit-row operations on the bits `from` to `to` (inclusive) of one row;
    // the bits outside the range keep their values. They work on whole
    // bytes, masking only the range's first and last byte.
    static bool BitAt(const std::uint8_t* row, int bit);
    static void SetBit(std::uint8_t* row, int bit, bool on);
    static void ShiftBitsLeft(std::uint8_t* row, int from, int to, bool fill);
    static void ShiftBitsRight(std::uint8_t* row, int from, int to, bool fill);
    static void CopyBits(std::uint8_t* target, const std::uint8_t* source, int from, int to);
    static void FillBits(std::uint8_t* row, int from, int to, std::uint8_t pattern);
    // Bits under `mask` (repeated in every byte) take the source's values.
    static void MergeBits(std::uint8_t* target, const std::uint8_t* source, int from, int to, std::uint8_t mask);

    // The region's bits of a row: Lead() to Lead() + Width() - 1.
    int FirstBit() const { return m_lead; }
    int LastBit() const { return m_lead + m_width - 1; }

private:
    int m_x;
    int m_width;
    int m_height;
    int m_lead;
    int m_rowBytes;
    int m_planeSize;
    bool m_dualColor;
    std::vector<std::uint8_t> m_planes[4];
};
