// The RTF reader's destinations: what control words and text do in the main
// text and in the font and colour tables. Text bytes are decoded in the code
// page of their font, and character and paragraph states become formats.

#include "RtfParser.h"

#include "AnsiCodec.h"
#include "RtfReader.h"

#include <QSet>

#include <cmath>

namespace Rtf {

namespace {

bool isSupportedCodePage(int codePage)
{
    // Callers ignore a page outside this set and keep the one they had.
    static const QSet<int> supported{437, 850, 874, 932, 936, 949, 950, 1250, 1251,
                                     1252, 1253, 1254, 1255, 1256, 1257, 1258};
    return supported.contains(codePage);
}

// The Windows code page of a font's \fcharset; 0 where the document's own
// code page (\ansicpg) applies.
int codePageOfCharset(int charset)
{
    // A 0 is stored in the font like any other page; codePage() then falls back to the document's
    // page.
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
    // One byte from 0x80 up sends the whole string through the codec, because the second byte of a
    // double-byte character can itself be below 0x80.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return AnsiCodec(codePage).decode(bytes);
}

// Characters that would make blocks, frames or objects in a QTextDocument,
// and control characters; none of them is text a file may carry.
bool isStructuralCharacter(char16_t c)
{
    // The line separator 0x2028 is deliberately let through: \line is added as text and has to
    // survive this filter.
    return (c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
}

} // namespace

// Handles the words that concern the document, the destinations and the font and colour tables,
// and passes the rest to applyFormat(). What is written to `s` belongs to the current group; the
// m_ fields hold for the whole document.
void Parser::apply(Word word, bool hasParameter, int n)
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
        // The same word has two meanings: inside the font table it opens an entry, elsewhere it
        // picks the font of the text that follows.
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
    // Any one component marks the entry as given, and those not named stay 0, so \red255 alone
    // makes pure red.
    case Word::Red: m_color.setRed(std::clamp(n, 0, 255)); m_colorGiven = true; break;
    case Word::Green: m_color.setGreen(std::clamp(n, 0, 255)); m_colorGiven = true; break;
    case Word::Blue: m_color.setBlue(std::clamp(n, 0, 255)); m_colorGiven = true; break;
    default: applyFormat(word, hasParameter, n, on); break;
    }
}

// Formatting words count only in the main text; in any other destination the word is offered to
// the picture code and character and paragraph states stay untouched. Words not listed here go on
// to applyTableWord().
void Parser::applyFormat(Word word, bool hasParameter, int n, bool on)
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
    // Sizes are kept in half points, so \fs24 is 12 points. A missing, zero or negative size gives
    // the default instead of an invisible font.
    case Word::FontSize: c.halfPoints = hasParameter && n > 0 ? std::min(n, kMaxHalfPoints) : kDefaultHalfPoints; break;
    case Word::Hidden: c.hidden = on; break;
    case Word::Super: c.vertical = QTextCharFormat::AlignSuperScript; break;
    case Word::Sub: c.vertical = QTextCharFormat::AlignSubScript; break;
    case Word::NoSuperSub: c.vertical = QTextCharFormat::AlignNormal; break;
    // Clamped to a fifth of the limit before multiplying, so the product can neither overflow nor
    // pass kMaxTwips. A quarter point is 5 twips: 4 becomes 20 twips, one point.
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

void Parser::unicode(int n)
{
    m_fallback = state().unicodeSkip;
    // Negative numbers are the upper half of 16 bits; some writers give
    // characters beyond 16 bits whole.
    const char32_t c = char32_t(n < 0 ? n + 65536 : n);
    // -3913 becomes 61623 (0xF0B7). The lower bound is tested on `n` because -40000 would turn
    // into 25536 and look like a valid character.
    if (n >= -32768 && c <= 0x10FFFF)
        appendText(QString::fromUcs4(&c, 1));
}

// Null outside the font table and before its first entry, which makes a stray \fcharset or \cpg
// harmless to the fonts already read.
Font* Parser::currentFont()
{
    if (state().destination != Destination::FontTable)
        return nullptr;
    const auto it = m_fonts.find(m_fontEntry);
    return it == m_fonts.end() ? nullptr : &it->second;
}

void Parser::selectFontEntry(int index)
{
    // Only a new index counts towards the limit; a repeated one replaces its entry with a blank
    // font.
    if (m_fonts.find(index) == m_fonts.end() && int(m_fonts.size()) >= RtfReader::MaxTableEntries) {
        fail(LanguageMessage("RtfTooManyFonts", RtfReader::MaxTableEntries));
        return;
    }
    m_fontEntry = index;
    m_fonts[index] = Font{};
    // The cached format is keyed by a CharState, which holds only table indexes. It has to be
    // dropped when an entry changes, or the same key would return the old font.
    m_formatState.reset();
}

void Parser::commitColor()
{
    if (int(m_colors.size()) >= RtfReader::MaxTableEntries) {
        fail(LanguageMessage("RtfTooManyColours", RtfReader::MaxTableEntries));
        return;
    }
    // An entry with no components, such as the usual empty first one, is stored as an invalid
    // colour. It still takes up an index, so later colours keep their numbers.
    m_colors.push_back(m_colorGiven ? m_color : QColor());
    m_formatState.reset();
    m_color = QColor(0, 0, 0);
    m_colorGiven = false;
}

QColor Parser::color(int index) const
{
    // Index 0 and indexes outside the table give an invalid colour, which charFormat() takes as
    // "set none".
    return index > 0 && index < int(m_colors.size()) ? m_colors[size_t(index)] : QColor();
}

const Font* Parser::font(int index) const
{
    // A negative index means the default font, resolved at each lookup rather than when the state
    // was made.
    const auto it = m_fonts.find(index < 0 ? m_defaultFont : index);
    return it == m_fonts.end() ? nullptr : &it->second;
}

// A font name is decoded in the page of its own entry, main text in that of the run's font. A font
// without a page, or one not in the table, uses the document's.
int Parser::codePage()
{
    if (state().destination == Destination::FontTable) {
        const Font* entry = currentFont();
        return entry && entry->codePage ? entry->codePage : m_codePage;
    }
    const Font* f = font(state().chars.font);
    return f && f->codePage ? f->codePage : m_codePage;
}

// Bytes are gathered until something else comes, so that the two bytes
// of a double-byte character are decoded together.
void Parser::flushBytes()
{
    // The code page is looked up here and not when the bytes arrive, so gathered bytes must be
    // flushed before a font or group change alters the state they belong to.
    if (m_bytes.isEmpty())
        return;
    const QString decoded = decode(m_bytes, codePage());
    m_bytes.clear();
    appendText(decoded);
}

void Parser::appendText(const QString& text)
{
    GroupState& s = state();
    if (s.destination == Destination::FontTable) {
        // Names can arrive in several pieces and are joined until the entry is marked complete.
        if (Font* entry = currentFont(); entry && !entry->complete)
            entry->name += text;
        return;
    }
    if (s.destination != Destination::Main || s.chars.hidden)
        return;
    // The total runs over the whole document and is taken before filtering, so dropped characters
    // count too, while hidden text does not.
    m_textLength += text.size();
    if (m_textLength > RtfReader::MaxTextLength) {
        fail(LanguageMessage("RtfTextTooLong", RtfReader::MaxTextLength));
        return;
    }
    QString clean = text;
    clean.removeIf([](QChar c) { return isStructuralCharacter(c.unicode()); });
    if (clean.isEmpty())
        return;
    std::vector<Run>& runs = m_paragraph.runs;
    // Text in an unchanged state extends the last run and costs nothing against the run limit. A
    // picture run is never extended.
    if (!runs.empty() && runs.back().picture < 0 && runs.back().state == s.chars)
        runs.back().text += clean;
    else if (countRun())
        runs.push_back({clean, s.chars, -1});
}

bool Parser::countRun()
{
    if (++m_runs > RtfReader::MaxRuns)
        return fail(LanguageMessage("RtfTooManyFormats", RtfReader::MaxRuns));
    return true;
}

// Turns table indexes into real fonts and colours. The last result is remembered, so successive
// runs in the same state share one format; commitColor() and selectFontEntry() discard it.
QTextCharFormat Parser::charFormat(const CharState& c)
{
    if (m_formatState && *m_formatState == c)
        return m_format;
    QTextCharFormat f;
    // A missing entry or blank name sets no family, which leaves the choice to the document's
    // default font.
    if (const Font* entry = font(c.font); entry && !entry->name.trimmed().isEmpty())
        f.setFontFamilies({entry->name.trimmed()});
    // Divided as a double so that odd values keep their half: 21 gives 10.5 points.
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

// Measures of zero are left unset rather than written as 0, so the format carries only what the
// paragraph asked for.
QTextBlockFormat Parser::blockFormat(const ParaState& p) const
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
    // The multiple is tested first, so its sign is ignored: 360 and -360 both give 150 percent.
    // Without it the sign decides, positive for a minimum height and negative for an exact one; 0
    // leaves the default spacing.
    if (p.lineSpacing != 0 && p.lineMultiple) {
        // \sl counts 240ths of a single line here.
        const double percent = std::min(std::abs(p.lineSpacing) * 100.0 / 240.0, kMaxMagnitude);
        // Rounded before comparing, so 239 (99.6 percent) also counts as single spacing and sets
        // nothing.
        if (std::lround(percent) != 100)
            f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    } else if (p.lineSpacing > 0) {
        f.setLineHeight(pixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    } else if (p.lineSpacing < 0) {
        f.setLineHeight(pixels(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    return f;
}

} // namespace Rtf
