/*
 * Turns the name of a control word into the action the reader takes for it. A table built on first
 * use maps the many spellings to fewer meanings; a name that misses it gets one more chance as a
 * border style by its prefix, and otherwise is reported as unknown. The tokenizer calls this with
 * the letters alone, without backslash or number, and passes on known words only.
 */
#include "RtfWords.h"

#include <unordered_map>

namespace Rtf {

namespace {

// Hands out the one shared table by reference. Its keys are views, not copies, so a key added here
// must point to text that lives as long as the program, as string literals do.
const std::unordered_map<std::string_view, Word>& words()
{
    // Filled by the lambda on the first call only; C++ makes other threads wait until it is done,
    // and the const table is only read after that.
    static const std::unordered_map<std::string_view, Word> table = [] {
        // Case matters in the keys. Words with the brdr prefix that are not styles, such as brdrw
        // and brdrcf, must stand here, or wordFor() would take them for a border style. The
        // emplace calls below do not overwrite, so a name listed here keeps its meaning if it is
        // repeated there. controlWord() handles bin itself and does not look it up.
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

} // namespace

// Exact match first, prefix second. The result means something only when known comes back true, so
// callers must test that before using it.
Word wordFor(std::string_view name, bool& known)
{
    const auto& table = words();
    const auto it = table.find(name);
    known = it != table.end();
    // A word in the table is settled here, so brdrnone stays BorderNone and does not reach the
    // prefix test.
    if (known)
        return it->second;
    // The many border styles (\brdrs, \brdrdb, \brdrdot...) all mean "a border".
    known = name.size() > 4 && name.substr(0, 4) == "brdr";
    // Reached for unknown words too. brdrs has five characters and passes as a style; brdr alone
    // has four and, like any other miss, returns this value with known false.
    return Word::BorderStyle;
}

} // namespace Rtf
