#pragma once

#include "RtfTableLayout.h"

#include <QByteArray>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <vector>

// The records the RTF reader keeps while it reads: the character and
// paragraph state of each group, the paragraphs and table rows waiting to be
// written, the font table's entries and the picture being read.
namespace Rtf {

// Lengths in RTF are twips, 1440 to the inch; documents measure in pixels at
// 96 dpi, as the report draws them.
inline constexpr double kTwipsPerPixel = 15.0;
// The stored form refuses format numbers beyond this; keep every length
// within it so that what was read can be saved and loaded again.
inline constexpr double kMaxMagnitude = 32767.0;
inline constexpr int kMaxTwips = 32767 * 15;
// \fs counts half points; the stored form allows fonts up to 1000 points.
inline constexpr int kDefaultHalfPoints = 24;
inline constexpr int kMaxHalfPoints = 2000;
inline constexpr int kDefaultCodePage = 1252;
// Cell widths of rows that define fewer cells than they hold: one inch.
inline constexpr int kDefaultCellTwips = 1440;

inline double pixels(double twips)
{
    return std::clamp(twips / kTwipsPerPixel, -kMaxMagnitude, kMaxMagnitude);
}

enum class Destination { Main, FontTable, ColorTable, Picture, Skip };

struct CharState
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int foreground = 0; // colour table index; 0 is the automatic colour
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int spacingTwips = 0;
    bool operator==(const CharState&) const = default;
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int lineSpacing = 0; // \sl: 0 single, else twips (or 240ths of a line)
    bool lineMultiple = false;
    int left = 0;
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    bool inTable = false;
};

struct GroupState
{
    CharState chars;
    ParaState para;
    Destination destination = Destination::Main;
    int unicodeSkip = 1; // \uc: bytes of fallback after each \u
};

// Text of one character state, or one picture. Formats are made only when
// the text goes into the document: a run is small, and a long paragraph of
// many runs takes little memory until then.
struct Run
{
    QString text;
    CharState state;
    int picture = -1; // index of the picture's format
};

struct Paragraph
{
    QTextBlockFormat format;
    CharState mark; // the paragraph mark's state, which sizes an empty line
    std::vector<Run> runs;
};

using CellContent = std::vector<Paragraph>;

struct CellDef
{
    RtfTableLayout::Cell geometry;
    QTextCharFormat::VerticalAlignment alignment = QTextCharFormat::AlignTop;
    int shading = 0; // colour table index
};

struct RowDef
{
    int left = 0;
    int gap = 0; // half the space between cells
    Qt::Alignment alignment = Qt::AlignLeft;
    std::vector<CellDef> cells;
    CellDef pending; // what the words before the next \cellx say
    bool borders = false;
    int borderTwips = 0;
    int borderColor = 0;
};

struct TableRow
{
    RowDef def;
    std::vector<CellContent> cells;
};

struct Font
{
    QString name;
    int codePage = 0;
    bool complete = false; // its name has ended with ";"
};

struct Picture
{
    enum Kind { Other, Png, Jpeg } kind = Other;
    QByteArray data;
    int highNibble = -1;
    qint64 goalWidth = 0; // twips
    qint64 goalHeight = 0;
    qint64 scaleX = 100; // percent
    qint64 scaleY = 100;
};

} // namespace Rtf
