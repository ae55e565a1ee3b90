#include "RtfReader.h"

#include "AnsiCodec.h"
#include "RichTextLog.h"
#include "RichTextReader.h"
#include "RtfTableLayout.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Lengths in RTF are twips, 1440 to the inch; documents measure in pixels at
// 96 dpi, as the report draws them.
constexpr double kTwipsPerPixel = 15.0;
// The stored form refuses format numbers beyond this; keep every length
// within it so that what was read can be saved and loaded again.
constexpr double kMaxMagnitude = 32767.0;
constexpr int kMaxTwips = 32767 * 15;
// \fs counts half points; the stored form allows fonts up to 1000 points.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 2000;
constexpr int kDefaultCodePage = 1252;
// Cell widths of rows that define fewer cells than they hold: one inch.
constexpr int kDefaultCellTwips = 1440;

double pixels(double twips)
{
    return std::clamp(twips / kTwipsPerPixel, -kMaxMagnitude, kMaxMagnitude);
}

bool isSupportedCodePage(int codePage)
{
    static const QSet<int> supported{437, 850, 874, 932, 936, 949, 950, 1250, 1251,
                                     1252, 1253, 1254, 1255, 1256, 1257, 1258};
    return supported.contains(codePage);
}

// The Windows code page of a font's \fcharset; 0 where the document's own
// code page (\ansicpg) applies.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI
    case 2: return 1252;    // Symbol: its glyphs sit on the Latin code points
    case 77: return 1252;   // Mac Roman, nearest that the converter offers
    case 128: return 932;   // Shift-JIS
    case 129: return 949;   // Hangul
    case 134: return 936;   // GB2312 / GBK
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Eastern European
    case 254: return 437;   // PC 437
    case 255: return 437;   // OEM
    default: return 0;
    }
}

QString decode(const QByteArray& bytes, int codePage)
{
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return AnsiCodec(codePage).decode(bytes);
}

// Characters that would make blocks, frames or objects in a QTextDocument,
// and control characters; none of them is text a file may carry.
bool isStructuralCharacter(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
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

enum class Word {
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, UnicodeSkip, Unicode, Binary,
    // destinations
    FontTable, ColorTable, Pict, ShapePicture, SkippedDestination,
    // font and colour tables
    Font, Charset, CodePage, Red, Green, Blue,
    // characters
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, Foreground, Background, FontSize, Hidden,
    Super, Sub, NoSuperSub, Expand, ExpandTwips,
    // paragraphs
    Par, Pard, AlignLeft, AlignRight, AlignCenter, AlignJustify, LineSpacing, LineMultiple, LeftIndent,
    RightIndent, FirstIndent, SpaceBefore, SpaceAfter, InTable, Tab, Line, Cell, Row, NestedCell,
    // special characters
    EmDash, EnDash, EmSpace, EnSpace, QuarterEmSpace, Bullet, LeftQuote, RightQuote, LeftDoubleQuote,
    RightDoubleQuote, ZeroWidth,
    // tables
    RowDefaults, CellEdge, MergeFirst, MergeNext, VerticalMergeFirst, VerticalMergeNext, CellTop, CellMiddle,
    CellBottom, CellShading, RowGap, RowLeft, RowCenter, RowRight, CellBorder, RowBorder, BorderStyle,
    BorderNone, BorderWidth, BorderColor,
    // pictures
    PngBlip, JpegBlip, GoalWidth, GoalHeight, ScaleX, ScaleY,
};

const std::unordered_map<std::string_view, Word>& words()
{
    static const std::unordered_map<std::string_view, Word> table = [] {
        std::unordered_map<std::string_view, Word> t{
            {"rtf", Word::Rtf}, {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont}, {"uc", Word::UnicodeSkip},
            {"u", Word::Unicode}, {"bin", Word::Binary},
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable}, {"pict", Word::Pict},
            {"shppict", Word::ShapePicture},
            {"f", Word::Font}, {"fcharset", Word::Charset}, {"cpg", Word::CodePage}, {"red", Word::Red},
            {"green", Word::Green}, {"blue", Word::Blue},
            {"plain", Word::Plain}, {"b", Word::Bold}, {"i", Word::Italic}, {"ulnone", Word::UnderlineNone},
            {"strike", Word::Strike}, {"striked", Word::Strike}, {"cf", Word::Foreground},
            {"cb", Word::Background}, {"highlight", Word::Background}, {"chcbpat", Word::Background},
            {"fs", Word::FontSize}, {"v", Word::Hidden}, {"super", Word::Super}, {"sub", Word::Sub},
            {"nosupersub", Word::NoSuperSub}, {"expnd", Word::Expand}, {"expndtw", Word::ExpandTwips},
            {"par", Word::Par}, {"pard", Word::Pard}, {"ql", Word::AlignLeft}, {"qr", Word::AlignRight},
            {"qc", Word::AlignCenter}, {"qj", Word::AlignJustify}, {"qd", Word::AlignJustify},
            {"sl", Word::LineSpacing}, {"slmult", Word::LineMultiple}, {"li", Word::LeftIndent},
            {"ri", Word::RightIndent}, {"fi", Word::FirstIndent}, {"sb", Word::SpaceBefore},
            {"sa", Word::SpaceAfter}, {"intbl", Word::InTable}, {"tab", Word::Tab}, {"line", Word::Line},
            {"cell", Word::Cell}, {"row", Word::Row}, {"nestcell", Word::NestedCell},
            {"emdash", Word::EmDash}, {"endash", Word::EnDash}, {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace}, {"qmspace", Word::QuarterEmSpace}, {"bullet", Word::Bullet},
            {"lquote", Word::LeftQuote}, {"rquote", Word::RightQuote}, {"ldblquote", Word::LeftDoubleQuote},
            {"rdblquote", Word::RightDoubleQuote}, {"zwj", Word::ZeroWidth}, {"zwnj", Word::ZeroWidth},
            {"ltrmark", Word::ZeroWidth}, {"rtlmark", Word::ZeroWidth},
            {"trowd", Word::RowDefaults}, {"cellx", Word::CellEdge}, {"clmgf", Word::MergeFirst},
            {"clmrg", Word::MergeNext}, {"clvmgf", Word::VerticalMergeFirst},
            {"clvmrg", Word::VerticalMergeNext}, {"clvertalt", Word::CellTop}, {"clvertalc", Word::CellMiddle},
            {"clvertalb", Word::CellBottom}, {"clcbpat", Word::CellShading}, {"trgaph", Word::RowGap},
            {"trleft", Word::RowLeft}, {"trqc", Word::RowCenter}, {"trqr", Word::RowRight},
            {"clbrdrt", Word::CellBorder}, {"clbrdrl", Word::CellBorder}, {"clbrdrb", Word::CellBorder},
            {"clbrdrr", Word::CellBorder}, {"trbrdrt", Word::RowBorder}, {"trbrdrl", Word::RowBorder},
            {"trbrdrb", Word::RowBorder}, {"trbrdrr", Word::RowBorder}, {"trbrdrh", Word::RowBorder},
            {"trbrdrv", Word::RowBorder}, {"brdrnone", Word::BorderNone}, {"brdrnil", Word::BorderNone},
            {"brdrtbl", Word::BorderNone}, {"brdrw", Word::BorderWidth}, {"brdrcf", Word::BorderColor},
            {"pngblip", Word::PngBlip}, {"jpegblip", Word::JpegBlip}, {"picwgoal", Word::GoalWidth},
            {"pichgoal", Word::GoalHeight}, {"picscalex", Word::ScaleX}, {"picscaley", Word::ScaleY},
        };
        // Every kind of underline is an underline here.
        for (const char* u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                              "ulwave"})
            t.emplace(u, Word::Underline);
        // Destinations whose content is not part of the text.
        for (const char* d : {"author", "buptim", "comment", "creatim", "doccomm", "footer", "footerf", "footerl",
                              "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "aftncn", "aftnsep",
                              "aftnsepc", "header", "headerf", "headerl", "headerr", "info", "keywords",
                              "operator", "printim", "private", "revtim", "rxe", "stylesheet", "subject", "tc",
                              "title", "txe", "xe", "fldinst", "nonshppict", "listtable", "listoverridetable",
                              "revtbl", "rsidtbl", "filetbl", "pn", "pntxta", "pntxtb", "objdata", "template",
                              "datafield", "annotation", "atnid", "atnauthor"})
            t.emplace(d, Word::SkippedDestination);
        return t;
    }();
    return table;
}

Word wordFor(std::string_view name, bool& known)
{
    const auto& table = words();
    const auto it = table.find(name);
    known = it != table.end();
    if (known)
        return it->second;
    // The many border styles (\brdrs, \brdrdb, \brdrdot...) all mean "a border".
    known = name.size() > 4 && name.substr(0, 4) == "brdr";
    return Word::BorderStyle;
}

QString pictureName(const QByteArray& data)
{
    return QStringLiteral("velmora-rtf:")
        + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

class Reader : public RichTextReader
{
private:
    // ---------------------------------------------------------------- tokens

    bool parse(const QByteArray& bytes) override
    {
        if (bytes.size() > RtfReader::MaxBytes)
            return fail(QStringLiteral("The RTF file is larger than %1 bytes.").arg(RtfReader::MaxBytes));
        m_data = bytes.constData();
        m_size = bytes.size();
        while (m_pos < m_size && isWhiteSpace(m_data[m_pos]))
            ++m_pos;
        if (!bytes.mid(m_pos, 5).startsWith("{\\rtf"))
            return fail(QStringLiteral("The file is not an RTF document."));

        m_document = std::make_unique<QTextDocument>();
        // One edit block and no undo while reading: each insertion outside
        // a block would lay the paragraph out anew.
        m_document->setUndoRedoEnabled(false);
        m_cursor = QTextCursor(m_document.get());
        m_cursor.beginEditBlock();
        while (m_pos < m_size && !failed()) {
            const char c = m_data[m_pos];
            if (c == '{') {
                ++m_pos;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                closeGroup();
                if (m_stack.empty())
                    break;
            } else if (c == '\\') {
                ++m_pos;
                controlWord();
            } else {
                ++m_pos;
                if (c != '\r' && c != '\n')
                    text(uchar(c));
            }
        }
        if (failed())
            return false;
        if (!m_stack.empty())
            return fail(QStringLiteral("The RTF file ends before all its groups are closed; it may be cut short."));
        for (qsizetype i = m_pos; i < m_size; ++i) {
            if (!isWhiteSpace(m_data[i]) && m_data[i] != '\0')
                return fail(QStringLiteral("The RTF file goes on after its end, at byte %1.").arg(i));
        }
        return finishDocument();
    }

    static bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // After the last group has closed, what the document ends with is read
    // in the outermost group's last state.
    GroupState& state() { return m_stack.empty() ? m_outer : m_stack.back(); }

    void openGroup()
    {
        flushBytes();
        if (int(m_stack.size()) >= RtfReader::MaxGroupDepth) {
            fail(QStringLiteral("The RTF file nests groups deeper than %1.").arg(RtfReader::MaxGroupDepth));
            return;
        }
        m_stack.push_back(m_stack.empty() ? GroupState{} : m_stack.back());
        m_fallback = 0;
        m_starred = false;
    }

    void closeGroup()
    {
        flushBytes();
        if (m_stack.empty()) {
            fail(QStringLiteral("The RTF file has a closing brace without an opening one at byte %1.").arg(m_pos - 1));
            return;
        }
        const Destination closed = m_stack.back().destination;
        if (m_stack.size() == 1)
            m_outer = m_stack.back();
        m_stack.pop_back();
        m_fallback = 0;
        m_starred = false;
        if (closed == Destination::Picture && state().destination != Destination::Picture)
            finishPicture();
    }

    void controlWord()
    {
        if (m_pos >= m_size)
            return; // the open groups report the cut
        const char c = m_data[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        const std::string_view name(m_data + start, size_t(m_pos - start));
        bool hasParameter = false;
        qint64 parameter = 0;
        const bool negative = m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        const qsizetype digits = m_pos;
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            if (m_pos - digits >= 10) {
                fail(QStringLiteral("The RTF file is damaged: a number too long at byte %1.").arg(digits));
                return;
            }
            parameter = parameter * 10 + (m_data[m_pos] - '0');
            hasParameter = true;
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        if (parameter > std::numeric_limits<int>::max() || parameter < std::numeric_limits<int>::min()) {
            fail(QStringLiteral("The RTF file is damaged: a number out of range at byte %1.").arg(digits));
            return;
        }
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;
        if (name == "bin") {
            binary(parameter);
            return;
        }
        flushBytes();
        if (takeFallback() || state().destination == Destination::Skip)
            return;
        bool known = false;
        const Word word = wordFor(name, known);
        if (m_starred) {
            m_starred = false;
            // Destinations marked optional are left out unless this reader
            // knows them.
            if (!known || (word != Word::ShapePicture && word != Word::Pict && word != Word::FontTable
                           && word != Word::ColorTable)) {
                state().destination = Destination::Skip;
                return;
            }
        }
        if (known)
            apply(word, hasParameter, int(parameter));
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            if (m_pos + 2 > m_size)
                return; // the open groups report the cut
            const int high = hexValue(m_data[m_pos]);
            const int low = hexValue(m_data[m_pos + 1]);
            m_pos += 2;
            if (high >= 0 && low >= 0)
                byte(uchar(high * 16 + low));
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            text(uchar(c));
            return;
        }
        flushBytes();
        if (takeFallback())
            return;
        switch (c) {
        case '*': m_starred = true; break;
        case '~': appendText(QString(QChar(0x00A0))); break;
        case '_': appendText(QString(QChar(0x2011))); break;
        case '\r':
        case '\n': apply(Word::Par, false, 0); break;
        case '\t': appendText(QStringLiteral("\t")); break;
        default: break; // \- (optional hyphen), \: and the like
        }
    }

    // A text byte or one written as \'hh: counted against the fallback of
    // \u, then taken by the destination.
    void byte(uchar b)
    {
        if (takeFallback())
            return;
        switch (state().destination) {
        case Destination::Main:
        case Destination::FontTable:
            if (b == '\t') {
                flushBytes();
                appendText(QStringLiteral("\t"));
            } else if (b >= 0x20) {
                m_bytes.append(char(b));
            }
            break;
        case Destination::Picture: pictureDigit(b); break;
        case Destination::ColorTable:
        case Destination::Skip: break;
        }
    }

    // Plain text: ";" ends entries of the font and colour tables.
    void text(uchar b)
    {
        m_starred = false;
        const Destination destination = state().destination;
        if (b == ';' && destination == Destination::FontTable) {
            flushBytes();
            if (Font* font = currentFont())
                font->complete = true;
            return;
        }
        if (b == ';' && destination == Destination::ColorTable) {
            commitColor();
            return;
        }
        byte(b);
    }

    bool takeFallback()
    {
        if (m_fallback <= 0)
            return false;
        --m_fallback;
        return true;
    }

    void binary(qint64 length)
    {
        length = std::max<qint64>(length, 0);
        if (length > m_size - m_pos) {
            fail(QStringLiteral("The RTF file is damaged: binary data of %1 bytes at byte %2 runs past its end.")
                     .arg(length)
                     .arg(m_pos));
            return;
        }
        flushBytes();
        const bool dropped = takeFallback();
        if (!dropped && state().destination == Destination::Picture)
            m_picture.data.append(m_data + m_pos, length);
        m_pos += length;
    }

    // ---------------------------------------------------------------- words

    void apply(Word word, bool hasParameter, int n)
    {
        GroupState& s = state();
        const bool on = !hasParameter || n != 0; // toggles: \b on, \b0 off
        switch (word) {
        case Word::Rtf: break;
        case Word::Ansi: m_codePage = kDefaultCodePage; break;
        case Word::Mac: m_codePage = kDefaultCodePage; break;
        case Word::Pc: m_codePage = 437; break;
        case Word::Pca: m_codePage = 850; break;
        case Word::AnsiCodePage:
            if (isSupportedCodePage(n))
                m_codePage = n;
            break;
        case Word::DefaultFont: m_defaultFont = n; break;
        case Word::UnicodeSkip: s.unicodeSkip = std::max(n, 0); break;
        case Word::Unicode: unicode(n); break;
        case Word::Binary: break; // handled before
        case Word::FontTable: s.destination = Destination::FontTable; break;
        case Word::ColorTable:
            s.destination = Destination::ColorTable;
            m_colors.clear();
            break;
        case Word::Pict: startPicture(); break;
        case Word::ShapePicture: break; // its \pict is the picture
        case Word::SkippedDestination: s.destination = Destination::Skip; break;
        case Word::Font:
            if (s.destination == Destination::FontTable)
                selectFontEntry(n);
            else
                s.chars.font = n;
            break;
        case Word::Charset:
            if (Font* font = currentFont())
                font->codePage = codePageOfCharset(n);
            break;
        case Word::CodePage:
            if (Font* font = currentFont(); font && isSupportedCodePage(n))
                font->codePage = n;
            break;
        case Word::Red: m_color.setRed(std::clamp(n, 0, 255)); m_colorGiven = true; break;
        case Word::Green: m_color.setGreen(std::clamp(n, 0, 255)); m_colorGiven = true; break;
        case Word::Blue: m_color.setBlue(std::clamp(n, 0, 255)); m_colorGiven = true; break;
        default: applyFormat(word, hasParameter, n, on); break;
        }
    }

    void applyFormat(Word word, bool hasParameter, int n, bool on)
    {
        if (state().destination != Destination::Main) {
            applyPicture(word, n);
            return;
        }
        CharState& c = state().chars;
        ParaState& p = state().para;
        switch (word) {
        case Word::Plain: c = CharState{}; break;
        case Word::Bold: c.bold = on; break;
        case Word::Italic: c.italic = on; break;
        case Word::Underline: c.underline = on; break;
        case Word::UnderlineNone: c.underline = false; break;
        case Word::Strike: c.strike = on; break;
        case Word::Foreground: c.foreground = n; break;
        case Word::Background: c.background = n; break;
        case Word::FontSize: c.halfPoints = hasParameter && n > 0 ? std::min(n, kMaxHalfPoints) : kDefaultHalfPoints; break;
        case Word::Hidden: c.hidden = on; break;
        case Word::Super: c.vertical = QTextCharFormat::AlignSuperScript; break;
        case Word::Sub: c.vertical = QTextCharFormat::AlignSubScript; break;
        case Word::NoSuperSub: c.vertical = QTextCharFormat::AlignNormal; break;
        case Word::Expand: c.spacingTwips = std::clamp(n, -kMaxTwips / 5, kMaxTwips / 5) * 5; break; // quarter points
        case Word::ExpandTwips: c.spacingTwips = std::clamp(n, -kMaxTwips, kMaxTwips); break;
        case Word::Par: endParagraph(false); break;
        case Word::Pard: p = ParaState{}; break;
        case Word::AlignLeft: p.alignment = Qt::AlignLeft; break;
        case Word::AlignRight: p.alignment = Qt::AlignRight; break;
        case Word::AlignCenter: p.alignment = Qt::AlignHCenter; break;
        case Word::AlignJustify: p.alignment = Qt::AlignJustify; break;
        case Word::LineSpacing: p.lineSpacing = std::clamp(n, -kMaxTwips, kMaxTwips); break;
        case Word::LineMultiple: p.lineMultiple = on; break;
        case Word::LeftIndent: p.left = n; break;
        case Word::RightIndent: p.right = n; break;
        case Word::FirstIndent: p.firstLine = n; break;
        case Word::SpaceBefore: p.before = n; break;
        case Word::SpaceAfter: p.after = n; break;
        case Word::InTable: p.inTable = true; break;
        case Word::Tab: appendText(QStringLiteral("\t")); break;
        case Word::Line: appendText(QString(QChar::LineSeparator)); break;
        case Word::Cell: endParagraph(true); break;
        case Word::Row: endRow(); break;
        // Tables inside tables become paragraphs of the outer cell.
        case Word::NestedCell: endParagraph(false); break;
        case Word::EmDash: appendText(QString(QChar(0x2014))); break;
        case Word::EnDash: appendText(QString(QChar(0x2013))); break;
        case Word::EmSpace: appendText(QString(QChar(0x2003))); break;
        case Word::EnSpace: appendText(QString(QChar(0x2002))); break;
        case Word::QuarterEmSpace: appendText(QString(QChar(0x2005))); break;
        case Word::Bullet: appendText(QString(QChar(0x2022))); break;
        case Word::LeftQuote: appendText(QString(QChar(0x2018))); break;
        case Word::RightQuote: appendText(QString(QChar(0x2019))); break;
        case Word::LeftDoubleQuote: appendText(QString(QChar(0x201C))); break;
        case Word::RightDoubleQuote: appendText(QString(QChar(0x201D))); break;
        case Word::ZeroWidth: break;
        default: applyTableWord(word, n); break;
        }
    }

    void applyTableWord(Word word, int n)
    {
        CellDef& cell = m_row.pending;
        switch (word) {
        case Word::RowDefaults:
            m_row = RowDef{};
            m_borderTarget = false;
            break;
        case Word::CellEdge:
            if (int(m_row.cells.size()) >= RtfReader::MaxTableCells) {
                fail(QStringLiteral("The RTF file holds a table of more than %1 cells.").arg(RtfReader::MaxTableCells));
                return;
            }
            cell.geometry.right = std::clamp(n, -kMaxTwips, kMaxTwips);
            m_row.cells.push_back(cell);
            cell = CellDef{};
            m_borderTarget = false;
            break;
        case Word::MergeFirst: cell.geometry.horizontal = RtfTableLayout::Merge::First; break;
        case Word::MergeNext: cell.geometry.horizontal = RtfTableLayout::Merge::Next; break;
        case Word::VerticalMergeFirst: cell.geometry.vertical = RtfTableLayout::Merge::First; break;
        case Word::VerticalMergeNext: cell.geometry.vertical = RtfTableLayout::Merge::Next; break;
        case Word::CellTop: cell.alignment = QTextCharFormat::AlignTop; break;
        case Word::CellMiddle: cell.alignment = QTextCharFormat::AlignMiddle; break;
        case Word::CellBottom: cell.alignment = QTextCharFormat::AlignBottom; break;
        case Word::CellShading: cell.shading = n; break;
        case Word::RowGap: m_row.gap = std::clamp(n, 0, kMaxTwips); break;
        case Word::RowLeft: m_row.left = std::clamp(n, -kMaxTwips, kMaxTwips); break;
        case Word::RowCenter: m_row.alignment = Qt::AlignHCenter; break;
        case Word::RowRight: m_row.alignment = Qt::AlignRight; break;
        case Word::CellBorder:
        case Word::RowBorder: m_borderTarget = true; break;
        case Word::BorderStyle: m_row.borders = m_row.borders || m_borderTarget; break;
        case Word::BorderNone: break;
        case Word::BorderWidth:
            if (m_borderTarget)
                m_row.borderTwips = std::clamp(n, 0, kMaxTwips);
            break;
        case Word::BorderColor:
            if (m_borderTarget)
                m_row.borderColor = n;
            break;
        default: break;
        }
    }

    void applyPicture(Word word, int n)
    {
        if (state().destination != Destination::Picture)
            return;
        switch (word) {
        case Word::PngBlip: m_picture.kind = Picture::Png; break;
        case Word::JpegBlip: m_picture.kind = Picture::Jpeg; break;
        case Word::GoalWidth: m_picture.goalWidth = std::max(n, 0); break;
        case Word::GoalHeight: m_picture.goalHeight = std::max(n, 0); break;
        case Word::ScaleX: m_picture.scaleX = std::max(n, 1); break;
        case Word::ScaleY: m_picture.scaleY = std::max(n, 1); break;
        default: break;
        }
    }

    void unicode(int n)
    {
        m_fallback = state().unicodeSkip;
        // Negative numbers are the upper half of 16 bits; some writers give
        // characters beyond 16 bits whole.
        const char32_t c = char32_t(n < 0 ? n + 65536 : n);
        if (n >= -32768 && c <= 0x10FFFF)
            appendText(QString::fromUcs4(&c, 1));
    }

    // ---------------------------------------------------------------- tables of fonts and colours

    Font* currentFont()
    {
        if (state().destination != Destination::FontTable)
            return nullptr;
        const auto it = m_fonts.find(m_fontEntry);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    void selectFontEntry(int index)
    {
        if (m_fonts.find(index) == m_fonts.end() && int(m_fonts.size()) >= RtfReader::MaxTableEntries) {
            fail(QStringLiteral("The RTF file has more than %1 fonts.").arg(RtfReader::MaxTableEntries));
            return;
        }
        m_fontEntry = index;
        m_fonts[index] = Font{};
        m_formatState.reset();
    }

    void commitColor()
    {
        if (int(m_colors.size()) >= RtfReader::MaxTableEntries) {
            fail(QStringLiteral("The RTF file has more than %1 colours.").arg(RtfReader::MaxTableEntries));
            return;
        }
        m_colors.push_back(m_colorGiven ? m_color : QColor());
        m_formatState.reset();
        m_color = QColor(0, 0, 0);
        m_colorGiven = false;
    }

    QColor color(int index) const
    {
        return index > 0 && index < int(m_colors.size()) ? m_colors[size_t(index)] : QColor();
    }

    const Font* font(int index) const
    {
        const auto it = m_fonts.find(index < 0 ? m_defaultFont : index);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    int codePage()
    {
        if (state().destination == Destination::FontTable) {
            const Font* entry = currentFont();
            return entry && entry->codePage ? entry->codePage : m_codePage;
        }
        const Font* f = font(state().chars.font);
        return f && f->codePage ? f->codePage : m_codePage;
    }

    // ---------------------------------------------------------------- text

    // Bytes are gathered until something else comes, so that the two bytes
    // of a double-byte character are decoded together.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString decoded = decode(m_bytes, codePage());
        m_bytes.clear();
        appendText(decoded);
    }

    void appendText(const QString& text)
    {
        GroupState& s = state();
        if (s.destination == Destination::FontTable) {
            if (Font* entry = currentFont(); entry && !entry->complete)
                entry->name += text;
            return;
        }
        if (s.destination != Destination::Main || s.chars.hidden)
            return;
        m_textLength += text.size();
        if (m_textLength > RtfReader::MaxTextLength) {
            fail(QStringLiteral("The RTF file's text is longer than %1 characters.").arg(RtfReader::MaxTextLength));
            return;
        }
        QString clean = text;
        clean.removeIf([](QChar c) { return isStructuralCharacter(c.unicode()); });
        if (clean.isEmpty())
            return;
        std::vector<Run>& runs = m_paragraph.runs;
        if (!runs.empty() && runs.back().picture < 0 && runs.back().state == s.chars)
            runs.back().text += clean;
        else if (countRun())
            runs.push_back({clean, s.chars, -1});
    }

    bool countRun()
    {
        if (++m_runs > RtfReader::MaxRuns)
            return fail(QStringLiteral("The RTF file changes its text format more than %1 times.").arg(RtfReader::MaxRuns));
        return true;
    }

    QTextCharFormat charFormat(const CharState& c)
    {
        if (m_formatState && *m_formatState == c)
            return m_format;
        QTextCharFormat f;
        if (const Font* entry = font(c.font); entry && !entry->name.trimmed().isEmpty())
            f.setFontFamilies({entry->name.trimmed()});
        f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        if (const QColor fg = color(c.foreground); fg.isValid())
            f.setForeground(fg);
        if (const QColor bg = color(c.background); bg.isValid())
            f.setBackground(bg);
        if (c.vertical != QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(c.vertical);
        if (c.spacingTwips != 0) {
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(pixels(c.spacingTwips));
        }
        m_formatState = c;
        m_format = f;
        return f;
    }

    QTextBlockFormat blockFormat(const ParaState& p) const
    {
        QTextBlockFormat f;
        f.setAlignment(p.alignment);
        if (p.left)
            f.setLeftMargin(pixels(p.left));
        if (p.right)
            f.setRightMargin(pixels(p.right));
        if (p.firstLine)
            f.setTextIndent(pixels(p.firstLine));
        if (p.before)
            f.setTopMargin(pixels(p.before));
        if (p.after)
            f.setBottomMargin(pixels(p.after));
        if (p.lineSpacing != 0 && p.lineMultiple) {
            // \sl counts 240ths of a single line here.
            const double percent = std::min(std::abs(p.lineSpacing) * 100.0 / 240.0, kMaxMagnitude);
            if (std::lround(percent) != 100)
                f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        } else if (p.lineSpacing > 0) {
            f.setLineHeight(pixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        } else if (p.lineSpacing < 0) {
            f.setLineHeight(pixels(-p.lineSpacing), QTextBlockFormat::FixedHeight);
        }
        return f;
    }

    // ---------------------------------------------------------------- paragraphs and tables

    Paragraph takeParagraph()
    {
        Paragraph p = std::move(m_paragraph);
        m_paragraph = Paragraph{};
        p.format = blockFormat(state().para);
        p.mark = state().chars;
        return p;
    }

    bool countParagraph()
    {
        if (++m_paragraphs > RtfReader::MaxParagraphs)
            return fail(QStringLiteral("The RTF file has more than %1 paragraphs.").arg(RtfReader::MaxParagraphs));
        return true;
    }

    void endParagraph(bool endsCell)
    {
        if (!countParagraph())
            return;
        Paragraph p = takeParagraph();
        if (endsCell || state().para.inTable) {
            m_cell.push_back(std::move(p));
            if (endsCell)
                endCell();
            return;
        }
        closeTable();
        writeMain(p);
    }

    void closeTable()
    {
        if (!m_cell.empty() || !m_rowCells.empty())
            endRow();
        finishTable();
    }

    void endCell()
    {
        if (m_tableCells + qint64(m_rowCells.size()) >= RtfReader::MaxTableCells) {
            fail(QStringLiteral("The RTF file holds a table of more than %1 cells.").arg(RtfReader::MaxTableCells));
            return;
        }
        m_rowCells.push_back(std::move(m_cell));
        m_cell.clear();
    }

    void endRow()
    {
        if (!m_cell.empty())
            endCell();
        TableRow row{m_row, std::move(m_rowCells)};
        m_rowCells.clear();
        // Rows that define fewer cells than they hold get one-inch cells;
        // defined cells without content stay empty.
        while (row.def.cells.size() < row.cells.size()) {
            CellDef extra;
            extra.geometry.right = std::min(
                (row.def.cells.empty() ? row.def.left : row.def.cells.back().geometry.right) + kDefaultCellTwips,
                kMaxTwips);
            row.def.cells.push_back(extra);
        }
        row.cells.resize(row.def.cells.size());
        if (row.cells.empty())
            return;
        m_tableCells += qint64(row.cells.size());
        if (m_tableCells > RtfReader::MaxTableCells) {
            fail(QStringLiteral("The RTF file holds a table of more than %1 cells.").arg(RtfReader::MaxTableCells));
            return;
        }
        m_table.push_back(std::move(row));
    }

    void writeMain(const Paragraph& p)
    {
        writeParagraph(m_cursor, p, m_fillBlock, false);
        m_fillBlock = false;
    }

    // `fill`: the cursor's block is new and empty and takes the paragraph;
    // otherwise a block is added. The first block of a table cell keeps its
    // character format, which is the cell's own.
    void writeParagraph(QTextCursor& cursor, const Paragraph& p, bool fill, bool cellStart)
    {
        if (!fill) {
            cursor.insertBlock(p.format, charFormat(p.mark));
        } else {
            cursor.setBlockFormat(p.format);
            if (!cellStart)
                cursor.setBlockCharFormat(charFormat(p.mark));
        }
        for (const Run& run : p.runs) {
            if (run.picture >= 0)
                cursor.insertText(run.text, m_pictureFormats[size_t(run.picture)]);
            else
                cursor.insertText(run.text, charFormat(run.state));
        }
    }

    void finishTable()
    {
        if (m_table.empty())
            return;
        std::vector<TableRow> rows = std::move(m_table);
        m_table.clear();
        m_tableCells = 0;
        std::vector<RtfTableLayout::Row> layoutRows;
        for (const TableRow& row : rows) {
            RtfTableLayout::Row r{row.def.left, {}};
            for (const CellDef& cell : row.def.cells)
                r.cells.push_back(cell.geometry);
            layoutRows.push_back(std::move(r));
        }
        const RtfTableLayout::Grid grid = RtfTableLayout::layOut(layoutRows);
        const qint64 cells = qint64(rows.size()) * qint64(grid.columnWidths.size());
        m_allTableCells += cells;
        if (cells > RtfReader::MaxTableCells || m_allTableCells > 4 * qint64(RtfReader::MaxTableCells)) {
            fail(QStringLiteral("The RTF file holds a table of more than %1 cells.").arg(RtfReader::MaxTableCells));
            return;
        }
        // Every cell is a paragraph of its own, empty or not.
        m_paragraphs += int(cells);
        if (!countParagraph())
            return;
        QTextTable* table = m_cursor.insertTable(int(rows.size()), int(grid.columnWidths.size()),
                                                 tableFormat(rows.front().def, grid));
        for (const RtfTableLayout::Placement& cell : grid.cells) {
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        }
        for (const RtfTableLayout::Placement& cell : grid.cells)
            fillCell(*table, cell, rows);
        m_cursor.setPosition(table->lastPosition() + 1);
        m_fillBlock = true;
    }

    QTextTableFormat tableFormat(const RowDef& def, const RtfTableLayout::Grid& grid) const
    {
        QTextTableFormat f;
        f.setAlignment(def.alignment);
        f.setCellSpacing(0);
        f.setCellPadding(pixels(def.gap));
        f.setBorderCollapse(true);
        if (def.borders) {
            f.setBorder(std::max(1.0, pixels(def.borderTwips)));
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            if (const QColor c = color(def.borderColor); c.isValid())
                f.setBorderBrush(c);
        } else {
            f.setBorder(0);
        }
        QList<QTextLength> widths;
        for (int twips : grid.columnWidths)
            widths << QTextLength(QTextLength::FixedLength, std::max(1.0, pixels(twips)));
        f.setColumnWidthConstraints(widths);
        return f;
    }

    void fillCell(QTextTable& table, const RtfTableLayout::Placement& placement, const std::vector<TableRow>& rows)
    {
        const auto [sourceRow, sourceCell] = placement.sources.front();
        const CellDef& def = rows[size_t(sourceRow)].def.cells[size_t(sourceCell)];
        QTextTableCell cell = table.cellAt(placement.row, placement.column);
        // Setting a cell's format replaces its spans too.
        QTextTableCellFormat format;
        format.setTableCellRowSpan(placement.rowSpan);
        format.setTableCellColumnSpan(placement.columnSpan);
        if (def.alignment != QTextCharFormat::AlignTop)
            format.setVerticalAlignment(def.alignment);
        if (const QColor c = color(def.shading); c.isValid())
            format.setBackground(c);
        cell.setFormat(format);
        QTextCursor cursor = cell.firstCursorPosition();
        bool first = true;
        // Cells merged into this one give their text too; nothing is lost.
        for (const auto& [r, c] : placement.sources) {
            const CellContent& content = rows[size_t(r)].cells[size_t(c)];
            const bool empty = std::all_of(content.begin(), content.end(),
                                           [](const Paragraph& p) { return p.runs.empty(); });
            if (!first && empty)
                continue;
            for (const Paragraph& p : content) {
                writeParagraph(cursor, p, first, true);
                first = false;
            }
        }
    }

    bool finishDocument()
    {
        if (!m_paragraph.runs.empty())
            endParagraph(false);
        closeTable();
        m_cursor.endEditBlock();
        m_document->setUndoRedoEnabled(true);
        return !failed();
    }

    // ---------------------------------------------------------------- pictures

    void startPicture()
    {
        GroupState& s = state();
        if (s.destination != Destination::Main) {
            s.destination = Destination::Skip;
            return;
        }
        s.destination = Destination::Picture;
        m_picture = Picture{};
    }

    void pictureDigit(uchar c)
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

    void finishPicture()
    {
        const Picture picture = std::move(m_picture);
        m_picture = Picture{};
        if (picture.kind == Picture::Other) {
            qCDebug(lcRichText) << "RTF picture of a kind other than PNG or JPEG left out";
            return;
        }
        const int number = ++m_pictures;
        if (number > RtfReader::MaxPictures) {
            fail(QStringLiteral("The RTF file holds more than %1 pictures.").arg(RtfReader::MaxPictures));
            return;
        }
        QByteArray data = picture.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.kind == Picture::Png ? "png" : "jpeg");
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty()) {
            fail(QStringLiteral("Picture %1 of the RTF file is damaged.").arg(number));
            return;
        }
        const qint64 area = qint64(size.width()) * size.height();
        m_picturePixels += area;
        if (size.width() > RtfReader::MaxPictureSide || size.height() > RtfReader::MaxPictureSide
            || area > RtfReader::MaxPicturePixels) {
            fail(QStringLiteral("Picture %1 of the RTF file is too large (%2 x %3).")
                     .arg(number).arg(size.width()).arg(size.height()));
            return;
        }
        if (m_picturePixels > RtfReader::MaxAllPicturePixels) {
            fail(QStringLiteral("The pictures of the RTF file are too large together."));
            return;
        }
        QImage image;
        if (!reader.read(&image) || image.size() != size) {
            fail(QStringLiteral("Picture %1 of the RTF file is damaged.").arg(number));
            return;
        }
        const QString name = pictureName(picture.data);
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        const double width = displaySize(picture.goalWidth, picture.scaleX, size.width());
        const double height = displaySize(picture.goalHeight, picture.scaleY, size.height());
        if (std::lround(width) != size.width() || std::lround(height) != size.height()) {
            format.setWidth(width);
            format.setHeight(height);
        }
        if (!state().chars.hidden && countRun()) {
            m_paragraph.runs.push_back({QString(QChar::ObjectReplacementCharacter), state().chars,
                                        int(m_pictureFormats.size())});
            m_pictureFormats.push_back(format);
        }
    }

    // The size a picture is shown at: its goal size in twips, else its own
    // size in pixels, scaled by percent.
    static double displaySize(qint64 goalTwips, qint64 scalePercent, int ownPixels)
    {
        const double base = goalTwips > 0 ? goalTwips / kTwipsPerPixel : double(ownPixels);
        return std::clamp(std::round(base * double(scalePercent) / 100.0), 1.0, kMaxMagnitude);
    }

    // ---------------------------------------------------------------- state

    const char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;

    std::vector<GroupState> m_stack;
    GroupState m_outer;
    bool m_starred = false; // \* came: the next destination is optional
    int m_fallback = 0;     // bytes still to skip after \u
    QByteArray m_bytes;     // text bytes not yet decoded
    int m_codePage = kDefaultCodePage;
    int m_defaultFont = 0;

    std::unordered_map<int, Font> m_fonts;
    int m_fontEntry = -1;
    std::vector<QColor> m_colors;
    QColor m_color{0, 0, 0};
    bool m_colorGiven = false;

    std::optional<CharState> m_formatState; // m_format is the format of this state
    QTextCharFormat m_format;

    Paragraph m_paragraph;
    int m_paragraphs = 0;
    int m_runs = 0;
    qsizetype m_textLength = 0;

    RowDef m_row;
    bool m_borderTarget = false; // the border words describe a cell or row border
    CellContent m_cell;
    std::vector<CellContent> m_rowCells;
    std::vector<TableRow> m_table;
    qint64 m_tableCells = 0;    // in the table being read
    qint64 m_allTableCells = 0; // in the tables written

    Picture m_picture;
    std::vector<QTextImageFormat> m_pictureFormats;
    int m_pictures = 0;
    qint64 m_picturePixels = 0;

    QTextCursor m_cursor;
    bool m_fillBlock = true; // the cursor's block is empty and takes the next paragraph
};

} // namespace

RtfReader::ReadResult RtfReader::read(const QByteArray& bytes)
{
    return Reader().run(bytes);
}
