/*
 * Builds the preview's glyphs in three sizes and hands them out as packed bit records. Digits,
 * signs and words are scaled from the small dot shapes below, a word being one glyph; the wide
 * signs are copied from GlyphTables. Both are drawn on a Canvas, which packs itself into a record.
 * The first lookup builds the whole set, and later ones read it unchanged. Text is laid out from
 * CellsOf and GlyphWidth, so these must agree with the records.
 */
#include "PreviewFont.h"

#include "GlyphTables.h"

#include <array>
#include <map>
#include <vector>

namespace {

// 5 x 7 dot shapes of the narrow glyphs, one string of five dots per row.
struct Shape
{
    char key;
    const char* rows[7];
};

// A letter used in the name tables below needs a shape here; without one its cell stays blank.
const Shape Shapes[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
};

// January first: the index is added to code 80 in Build.
const char* const Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday first, as in DayNames, to match the weekday number 0 to 6 that the callers add to the
// code.
const char* const ShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const Words[4] = {"Day", "Hour", "Min", "Sec"};
const char* const DayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The position is the glyph code, so the digits must stay first: DrawNumber passes a digit's value
// as its code. Build indexes this table with codes up to PreviewFont::Space, which therefore must
// not pass the last entry.
const char Signs[15] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '/', ':', ',', ' '};

const Shape* ShapeOf(char key)
{
    for (const Shape& s : Shapes)
        if (s.key == key)
            return &s;
    return nullptr;
}

// A glyph under construction: a bit grid turned into a record at the end.
struct Canvas
{
    int width;
    int height;
    // Row by row, dot (x, y) at y * width + x.
    std::vector<bool> dots;

    Canvas(int w, int h) : width(w), height(h), dots(std::size_t(w * h), false) {}
    void Set(int x, int y)
    {
        // Dots outside the grid are dropped, so a shape too large for its cell is cut instead of
        // running into the next row.
        if (x >= 0 && x < width && y >= 0 && y < height)
            dots[std::size_t(y * width + x)] = true;
    }
    QByteArray Record() const
    {
        // Rows are padded to whole bytes: a 12 x 12 glyph has 2 bytes per row and a record of 3 +
        // 2 * 12 = 27 bytes.
        const int rowBytes = (width + 7) / 8;
        QByteArray out(3 + rowBytes * height, '\0');
        // Width and height are stored in one byte each, so a glyph may be at most 255 dots either
        // way. The widest word, Wednesday at size 2, has 9 * 11 = 99.
        out[0] = char(width);
        out[1] = char(height);
        out[2] = char(rowBytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dots[std::size_t(y * width + x)])
                    out[3 + y * rowBytes + x / 8] = char(out[3 + y * rowBytes + x / 8] | (0x80 >> (x % 8)));
        return out;
    }
};

// A 5 x 7 shape in a narrow cell at `left`: size 0 as it is, size 1 twice as
// tall and one dot bolder, size 2 twice as tall and wide; centred vertically.
void DrawShape(Canvas& canvas, int left, char key, int size)
{
    const Shape* shape = ShapeOf(key);
    if (!shape)
        return;
    const int sx = size >= 2 ? 2 : 1;
    const int sy = size >= 1 ? 2 : 1;
    const bool bold = size == 1;
    // At size 0 the shape starts at row (12 - 7) / 2 = 2, leaving two rows free above and three
    // below.
    const int top = (canvas.height - 7 * sy) / 2;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            if (shape->rows[r][c] != '#')
                continue;
            // At size 1 a dot is painted two columns wide but the shape still advances by one, so
            // strokes thicken to the right and the shape covers 6 x 14 dots.
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx + (bold ? 1 : 0); ++dx)
                    canvas.Set(left + c * sx + dx, top + r * sy + dy);
        }
}

QByteArray Word(const char* text, int size)
{
    // Each letter gets a full narrow cell, so a word is as wide as its letter count times the
    // cell: Sun at size 0 has 18 columns.
    const PreviewFont::Cells cells = PreviewFont::CellsOf(size);
    const int letters = int(qstrlen(text));
    Canvas canvas(letters * cells.narrow, cells.height);
    for (int i = 0; i < letters; ++i)
        DrawShape(canvas, i * cells.narrow, text[i], size);
    return canvas.Record();
}

// The wide glyphs from the renderer's glyph tables, left in a wide cell.
QByteArray Wide(int tableIndex, int size)
{
    const PreviewFont::Cells cells = PreviewFont::CellsOf(size);
    Canvas canvas(cells.wide, cells.height);
    // The canvas always has the full cell size, so the glyph's width fits the layout whatever the
    // record's own size; dots beyond the cell are dropped.
    const GlyphTables::Record record = GlyphTables::Get(size, tableIndex);
    for (int y = 0; y < record.height; ++y)
        for (int x = 0; x < record.width; ++x)
            if (record.bit(x, y))
                canvas.Set(x, y);
    return canvas.Record();
}

int TableIndexOf(int code)
{
    switch (code) {
    case PreviewFont::Year: return GlyphTables::Year;
    case PreviewFont::Month: return GlyphTables::Month;
    case PreviewFont::DayOfMonth: return GlyphTables::Day;
    case PreviewFont::WeekFirst: return GlyphTables::WeekFirst;
    case PreviewFont::WeekSecond: return GlyphTables::WeekSecond;
    case PreviewFont::Hour: return GlyphTables::Hour;
    case PreviewFont::Minute: return GlyphTables::Minute;
    case PreviewFont::Second: return GlyphTables::Second;
    case PreviewFont::HourTraditional: return GlyphTables::HourTraditional;
    case PreviewFont::Days: return GlyphTables::Days;
    case PreviewFont::Celsius: return GlyphTables::Celsius;
    case PreviewFont::Fahrenheit: return GlyphTables::Fahrenheit;
    // Any code not listed is taken for a weekday, so the caller must pass wide glyph codes alone.
    // Weekday + 3 gives index 12.
    default: return 9 + (code - PreviewFont::Weekday); // the weekdays, Sunday at 9
    }
}

// Chooses how a glyph is made from the range its code lies in. The number ranges here must match
// the codes the callers use.
QByteArray Build(int size, int code)
{
    if (code >= 0 && code <= PreviewFont::Space) {
        const PreviewFont::Cells cells = PreviewFont::CellsOf(size);
        Canvas canvas(cells.narrow, cells.height);
        DrawShape(canvas, 0, Signs[code], size);
        return canvas.Record();
    }
    if (code >= PreviewFont::Year && code <= PreviewFont::Fahrenheit)
        return Wide(TableIndexOf(code), size);
    if (code >= 80 && code <= 91)
        return Word(Months[code - 80], size);
    if (code >= 92 && code <= 98)
        return Word(ShortDays[code - 92], size);
    if (code >= 99 && code <= 102)
        return Word(Words[code - 99], size);
    if (code >= 160 && code <= 166)
        return Word(DayNames[code - 160], size);
    // Codes between the ranges have no glyph; Tables leaves out empty records.
    return {};
}

// Every glyph of the three sizes, built once.
const std::array<std::map<int, QByteArray>, 3>& Tables()
{
    // Built on the first call and not changed afterwards, so references given out by GlyphLookup
    // stay valid. C++ runs the initialiser once even when several threads arrive together.
    static const std::array<std::map<int, QByteArray>, 3> tables = [] {
        std::array<std::map<int, QByteArray>, 3> t;
        // The upper limit of the code loop is the last code Build knows; a glyph with a higher
        // code would need it raised.
        for (int size = 0; size < 3; ++size)
            for (int code = 0; code <= 166; ++code)
                if (QByteArray record = Build(size, code); !record.isEmpty())
                    t[std::size_t(size)][code] = record;
        return t;
    }();
    return tables;
}

} // namespace

// Sizes below 0 count as 0 and above 2 as 2, the same limits GlyphLookup applies, so an odd size
// byte still gives cells that fit its glyphs.
PreviewFont::Cells PreviewFont::CellsOf(int size)
{
    if (size <= 0)
        return {6, 12, 12};
    if (size == 1)
        return {9, 17, 16};
    return {11, 21, 20};
}

const QByteArray& PreviewFont::GlyphLookup(int size, int code)
{
    // Returned by reference for an unknown code, so it has to outlive the call.
    static const QByteArray none;
    const auto& table = Tables()[std::size_t(qBound(0, size, 2))];
    const auto found = table.find(code);
    return found == table.end() ? none : found->second;
}

int PreviewFont::GlyphWidth(int size, int code)
{
    const QByteArray& record = GlyphLookup(size, code);
    // The cast keeps widths above 127 from turning negative where char is signed.
    return record.isEmpty() ? 0 : quint8(record[0]);
}
