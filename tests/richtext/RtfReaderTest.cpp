/*
 * Checks the RTF reader by turning each document it makes into plain lines of text and comparing
 * them with the lines expected. The good inputs sit in a table of fixtures, and each result is
 * also saved and loaded in the editor's own format and described again. The bad inputs must give
 * no document and a particular message, with sizes chosen just past the reader's limits. The
 * describing functions call each other for tables and cell contents, so the expected strings
 * depend on their exact order and spacing.
 */
#include "RichTextFormat.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <cctype>

namespace {

// Encodes in memory, with QBuffer writing straight into `bytes`. `format` is the name Qt knows the
// encoder by, such as "PNG" or "JPEG".
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Even columns are green and odd ones red. The descriptions show only a picture's size, so the
// lossy colours of a JPEG do no harm.
QImage stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    return image;
}

// Fixtures carry pictures as placeholders: %PNG% is the hex of a 4 x 2 PNG,
// %JPEG% that of an 8 x 8 JPEG.
QByteArray withPictures(QByteArray rtf)
{
    // The size of an encoded picture can vary with the image library, so the fixtures hold a
    // marker that is filled in at run time. Text without a marker passes through unchanged.
    rtf.replace("%PNG%", encoded(stripes(4, 2), "PNG").toHex());
    rtf.replace("%JPEG%", encoded(stripes(8, 8), "JPEG").toHex());
    return rtf;
}

// Four significant digits with trailing zeros dropped, so 12.0 prints as "12" and 2000 / 15 as
// "133.3". Expected strings must be rounded in the same way.
QString number(double value)
{
    return QString::number(value, 'g', 4);
}

// Lists only what the format sets, in a fixed order that the expected strings follow. Testing for
// the property, not its value, tells an unset size or colour from one that was stored with the
// default value.
QString describeChars(const QTextCharFormat& f)
{
    QStringList parts;
    if (f.hasProperty(QTextFormat::FontFamilies))
        parts << f.fontFamilies().toStringList().join(',');
    if (f.hasProperty(QTextFormat::FontPointSize))
        parts << number(f.fontPointSize()) + "pt";
    if (f.fontWeight() == QFont::Bold)
        parts << "bold";
    if (f.fontItalic())
        parts << "italic";
    if (f.fontUnderline())
        parts << "underline";
    if (f.fontStrikeOut())
        parts << "strike";
    // Automatic colour must leave no brush at all: \cf0 and a number missing from the colour table
    // both print nothing here.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << "fg" + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "bg" + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << "super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << "sub";
    // Spacing is in pixels. \expndtw30 is 30 twips, 1.5 points or 2 pixels; \expnd-4 is in quarter
    // points, so -1 point or -1.333 pixels.
    if (f.hasProperty(QTextFormat::FontLetterSpacing))
        parts << "spacing" + number(f.fontLetterSpacing());
    return parts.join(' ');
}

QString describePicture(const QTextImageFormat& f, const QTextDocument& doc)
{
    // The picture is looked up in the document by the name in the format. If it were not stored
    // there the image would be null and print as 0x0, so a lost picture fails the comparison.
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    QString text = QStringLiteral("[picture %1x%2").arg(image.width()).arg(image.height());
    // Present only when the file gives a size of its own. A goal of 240 x 120 twips is 16 x 8
    // pixels, and at 50 percent it shows as 8x4. With a scale but no goal, the 8 x 8 JPEG at 200
    // percent shows as 16x16.
    if (f.hasProperty(QTextFormat::ImageWidth))
        text += QStringLiteral(" shown %1x%2").arg(number(f.width()), number(f.height()));
    return text + "]";
}

QString describeBlock(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    // Keyed by the whole alignment value, so an unexpected combination of flags prints "?" and
    // fails instead of passing as one of the four.
    static const QHash<int, QString> alignments{{int(Qt::AlignLeft), "left"},
                                                {int(Qt::AlignRight), "right"},
                                                {int(Qt::AlignHCenter), "center"},
                                                {int(Qt::AlignJustify), "justify"}};
    QString text = alignments.value(int(f.alignment()), "?");
    // The names start with a blank because they are joined straight to the text before them. A
    // margin stored as 0 would still print, so the reader has to leave unset margins out.
    const std::pair<QTextFormat::Property, const char*> margins[] = {
        {QTextFormat::BlockLeftMargin, " left"},   {QTextFormat::BlockRightMargin, " right"},
        {QTextFormat::TextIndent, " first"},       {QTextFormat::BlockTopMargin, " before"},
        {QTextFormat::BlockBottomMargin, " after"}};
    for (const auto& [property, name] : margins) {
        if (f.hasProperty(property))
            text += name + number(f.doubleProperty(property));
    }
    // Single spacing prints nothing and so must not be stored. \sl360 with \slmult1 is 360 / 240 =
    // 150%; without the multiple, \sl300 is 20 pixels at least, and the negative \sl-300 is 20
    // pixels exactly.
    if (f.hasProperty(QTextFormat::LineHeight)) {
        static const QHash<int, QString> kinds{{QTextBlockFormat::ProportionalHeight, "%"},
                                               {QTextBlockFormat::MinimumHeight, "px at least"},
                                               {QTextBlockFormat::FixedHeight, "px exactly"}};
        text += " line" + number(f.lineHeight()) + kinds.value(f.lineHeightType(), "?");
    }
    text += ":";
    // Neighbouring text with the same format forms one fragment. A run split by a format that
    // differs in some hidden way would therefore show as two quoted pieces.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat()) {
            text += " " + describePicture(fragment.charFormat().toImageFormat(), *block.document());
            continue;
        }
        QString content = fragment.text();
        // Makes tabs and line breaks within a paragraph visible, and keeps each block on one line
        // of output.
        content.replace('\t', "\\t").replace(QChar::LineSeparator, "\\n");
        const QString chars = describeChars(fragment.charFormat());
        text += " '" + content + "'" + (chars.isEmpty() ? QString() : " " + chars);
    }
    return text;
}

// Declared ahead because tables and bodies describe each other: a body may hold tables, and each
// table cell has a body.
void describeBody(QTextFrame::iterator it, const QString& indent, QStringList& out);

void describeTable(const QTextTable& table, const QString& indent, QStringList& out)
{
    const QTextTableFormat f = table.format();
    QStringList widths;
    // Widths are differences between right edges, at 15 twips to the pixel. With \trleft-108 the
    // edges 1332 and 2772 give (1332 + 108) / 15 = 96 and (2772 - 1332) / 15 = 96.
    for (const QTextLength& w : f.columnWidthConstraints())
        widths << number(w.rawValue());
    QString head = QStringLiteral("table %1x%2 widths %3").arg(table.rows()).arg(table.columns()).arg(widths.join(','));
    // \brdrw15 is 15 twips and prints as border1. The colour follows only if a brush was stored.
    if (f.border() > 0)
        head += " border" + number(f.border()) + (f.hasProperty(QTextFormat::FrameBorderBrush)
                                                       ? " " + f.borderBrush().color().name() : QString());
    // \trgaph30 gives 30 / 15 = 2 pixels, and \trgaph108 gives 7.2.
    if (f.cellPadding() > 0)
        head += " padding" + number(f.cellPadding());
    out << indent + head;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A merged cell is returned for each position it covers, and is described once, where
            // it begins.
            if (cell.row() != r || cell.column() != c)
                continue;
            QString line = indent + QStringLiteral("  cell %1,%2").arg(r).arg(c);
            // Spans come from merge marks, and also from edges: a row whose only cell ends at
            // 2772, below one with edges 1332 and 2772, becomes one cell over both columns.
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                line += QStringLiteral(" span %1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
            const QTextCharFormat cf = cell.format();
            if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
                line += " middle";
            if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
                line += " bottom";
            if (cf.hasProperty(QTextFormat::BackgroundBrush))
                line += " bg" + cf.background().color().name();
            out << line;
            // Cell contents go four blanks deeper than the table and two deeper than the cell's
            // own line.
            describeBody(cell.begin(), indent + "    ", out);
        }
    }
}

void describeBody(QTextFrame::iterator it, const QString& indent, QStringList& out)
{
    for (; !it.atEnd(); ++it) {
        // The iterator stands either on a block or on a child frame. On a block the current frame
        // is null, the cast gives null, and the block is described instead.
        if (const auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            describeTable(*table, indent, out);
        else
            out << indent + describeBlock(it.currentBlock());
    }
}

// One line a paragraph: alignment, indents and spacing, then each run's
// text with its font, size and style; tables with their cells below them.
std::string describe(const QTextDocument& doc)
{
    QStringList lines;
    describeBody(doc.rootFrame()->begin(), QString(), lines);
    return lines.join('\n').toStdString();
}

// One good input and what it must become. A new case needs only an entry in the table below.
struct Fixture
{
    // Also becomes the test's name once signs and blanks are turned into underscores, so two names
    // must still differ after that.
    const char* name;
    const char* rtf;
    // Compared exactly, with one line per paragraph, table or cell and no newline at the end.
    const char* document;
};

// Lengths in RTF are twips, 1440 to the inch, and the document counts 96 pixels to the inch, so 15
// twips make a pixel: \li720 is 48, \ri360 is 24, \fi-360 is -24, \sb120 is 8 and \sa240 is 16.
// \fs counts half points, so \fs15 is 7.5pt, and text without \fs is expected at 12pt. A table is
// a frame of its own and a document has a block before and after it, which is why several
// expectations begin or end with a bare "left:".
const Fixture fixtures[] = {
    {"plain text at the default size", R"({\rtf1\ansi Hello world\par})", "left: 'Hello world' 12pt"},
    {"fonts and sizes in half points",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset0 Times New Roman;}}\f0\fs20 Small {\f1\fs48 Big}\fs15 half\par})",
     "left: 'Small ' Arial 10pt 'Big' Times New Roman 24pt 'half' Arial 7.5pt"},
    {"colours from the colour table, 0 being automatic",
     R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;\red255\green255\blue0;}\cf1 red \cf2 green\cf0  auto {\highlight3 marked}{\cf9 unknown}\par})",
     "left: 'red ' 12pt fg#ff0000 'green' 12pt fg#008000 ' auto ' 12pt 'marked' 12pt bg#ffff00 'unknown' 12pt"},
    {"bold, italic, underline, strike-out and plain",
     R"({\rtf1 a{\b b}{\i c}{\ul d\ulnone e}{\uldb f\ul0 g}{\strike h}\b\i i\plain j\par})",
     "left: 'a' 12pt 'b' 12pt bold 'c' 12pt italic 'd' 12pt underline 'e' 12pt 'f' 12pt underline 'g' 12pt "
     "'h' 12pt strike 'i' 12pt bold italic 'j' 12pt"},
    {"superscript, subscript and character spacing",
     R"({\rtf1 x{\super 2}{\sub i}{\expndtw30 wide}{\expnd-4 tight}\par})",
     "left: 'x' 12pt '2' 12pt super 'i' 12pt sub 'wide' 12pt spacing2 'tight' 12pt spacing-1.333"},
    {"the four alignments; \\pard resets, paragraph properties hold to the end of the paragraph",
     R"({\rtf1 \ql left\par \qc centre\par \qr right\par \qj justified\par \pard back \qc again\par})",
     "left: 'left' 12pt\ncenter: 'centre' 12pt\nright: 'right' 12pt\njustify: 'justified' 12pt\n"
     "center: 'back again' 12pt"},
    {"line spacing, indents and space around paragraphs",
     R"({\rtf1 \sl360\slmult1 half again\par \pard\sl-300\slmult0 exact\par \pard\sl300 at least\par)"
     R"(\pard\sl240\slmult1 single\par \pard\li720\ri360\fi-360\sb120\sa240 indented\par})",
     "left line150%: 'half again' 12pt\nleft line20px exactly: 'exact' 12pt\nleft line20px at least: 'at least' 12pt\n"
     "left: 'single' 12pt\nleft left48 right24 first-24 before8 after16: 'indented' 12pt"},
    {"paragraph properties are scoped by groups",
     R"({\rtf1 {\qc\b centred\par}plain\par})", "center: 'centred' 12pt bold\nleft: 'plain' 12pt"},
    {"empty paragraphs stay, the file's final paragraph mark adds none",
     R"({\rtf1 one\par\par\fs40\par two\par})", "left: 'one' 12pt\nleft:\nleft:\nleft: 'two' 20pt"},
    {"tabs, line breaks and special characters",
     R"({\rtf1\ansi a\tab b\line c\emdash d\endash e\~f\bullet\lquote g\rquote\ldblquote h\rdblquote\{\}\\\'e9\'80)"
     "\n\r" R"(\-i\par})",
     "left: 'a\\tb\\nc—d–e\u00a0f•‘g’“h”{}\\é€i' 12pt"},
    {"Chinese in code page 936 through the font's character set, font name too",
     R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fswiss\fcharset0 Arial;}})"
     R"(\f0\fs24 \'d6\'d0\'ce\'c4\'b2\'e2\'ca\'d4 {\f1 Latin \'e9}\par})",
     "left: '中文测试 ' 宋体 12pt 'Latin é' Arial 12pt"},
    {"Chinese in the document's code page 936 when the font names none",
     R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil SimSun;}}\f0 \'c4\'e3\'ba\'c3, \'ca\'c0\'bd\'e7\par})",
     "left: '你好, 世界' SimSun 12pt"},
    {"a double-byte character whose second byte is plain text",
     R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fnil\fcharset128 MS Gothic;}}\f0 \'83\'5c\'83e\par})",
     "left: 'ソテ' MS Gothic 12pt"},
    {"Unicode with \\uc fallbacks skipped, also across group ends and as negative numbers",
     R"({\rtf1\ansi\uc1\u20013?\u25991?\uc2\u20320\'c4\'e3\u-15036??{\uc1\u22909 ?}x\u128512??\par})",
     "left: '中文你아好x😀' 12pt"},
    {"unknown words and optional destinations are left out, fields show their result",
     R"({\rtf1{\*\generator Writer 1.0;}{\info{\title A title}{\author Someone}}{\stylesheet{\s0 Normal;}})"
     R"({\*\unknowndest hidden}\foo\bar12 visible {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}})"
     R"({\header head}{\footnote note}{\v hidden text}\par})",
     "left: 'visible link' 12pt"},
    {"a PNG picture as hex, at its own size and at its goal size",
     R"({\rtf1 a{\pict\pngblip\picw4\pich2 %PNG%}b{\pict\pngblip\picwgoal240\pichgoal120\picscalex50\picscaley50 %PNG%}\par})",
     "left: 'a' 12pt [picture 4x2] 'b' 12pt [picture 4x2 shown 8x4]"},
    {"a JPEG picture as Word writes it, with its metafile copy left out",
     R"({\rtf1 {\*\shppict{\pict{\*\picprop\shplid1025}\picscalex200\picscaley200\jpegblip %JPEG%}})"
     R"({\nonshppict{\pict\wmetafile8 0100090000}}\par})",
     "left: [picture 8x8 shown 16x16]"},
    {"pictures of other kinds are left out", R"({\rtf1 x{\pict\emfblip 0102}{\pict\dibitmap0 28}y\par})",
     "left: 'xy' 12pt"},
    {"a 2 x 3 table with cells merged across and down",
     R"({\rtf1 Before\par)"
     R"(\trowd\trgaph30\clmgf\cellx1440\clmrg\cellx2880\clvmgf\clvertalc\cellx4320)"
     R"(\pard\intbl A\cell \cell C\cell \row)"
     R"(\trowd\trgaph30\cellx1440\cellx2880\clvmrg\cellx4320)"
     R"(\pard\intbl D\cell{\b E}\cell \cell \row)"
     R"(\pard After\par})",
     "left: 'Before' 12pt\n"
     "table 2x3 widths 96,96,96 padding2\n"
     "  cell 0,0 span 1x2\n    left: 'A' 12pt\n"
     "  cell 0,2 span 2x1 middle\n    left: 'C' 12pt\n"
     "  cell 1,0\n    left: 'D' 12pt\n"
     "  cell 1,1\n    left: 'E' 12pt bold\n"
     "left: 'After' 12pt"},
    {"merged cells keep the text of every cell they take in",
     R"({\rtf1\trowd\clmgf\cellx1500\clmrg\cellx3000\intbl A\cell B\cell\row\pard\par})",
     "left:\ntable 1x1 widths 200\n  cell 0,0\n    left: 'A' 12pt\n    left: 'B' 12pt\nleft:"},
    {"a table as current word processors write it: row definitions repeated, wider cells, borders, shading",
     R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
     R"(\trowd\irow0\trgaph108\trleft-108\clbrdrt\brdrs\brdrw15\brdrcf1\clbrdrb\brdrs\brdrw15\brdrcf1\cellx1332)"
     R"(\clcbpat2\cellx2772\pard\plain\intbl\qc{\fs20 one}\cell two\par second line\cell)"
     R"(\pard\plain\intbl{\trowd\irow0\trgaph108\trleft-108\clbrdrt\brdrs\brdrw15\brdrcf1\cellx1332\clcbpat2\cellx2772\row})"
     R"(\trowd\irow1\trgaph108\trleft-108\cellx2772\pard\plain\intbl wide\cell)"
     R"(\pard\plain\intbl{\trowd\irow1\trgaph108\trleft-108\cellx2772\row}\pard\plain\par})",
     "left:\n"
     "table 2x2 widths 96,96 border1 #ff0000 padding7.2\n"
     "  cell 0,0\n    center: 'one' 10pt\n"
     "  cell 0,1 bg#0000ff\n    center: 'two' 12pt\n    center: 'second line' 12pt\n"
     "  cell 1,0 span 1x2\n    left: 'wide' 12pt\n"
     "left:"},
    {"tables inside tables become paragraphs of the outer cell",
     R"({\rtf1\trowd\cellx2000\pard\intbl outer\par\pard\intbl\itap2 in1\nestcell in2\nestcell)"
     R"({\*\nesttableprops\trowd\cellx500\cellx1000\nestrow}\pard\intbl\itap1\cell\row\pard end\par})",
     "left:\n"
     "table 1x1 widths 133.3\n"
     "  cell 0,0\n    left: 'outer' 12pt\n    left: 'in1' 12pt\n    left: 'in2' 12pt\n    left:\n"
     "left: 'end' 12pt"},
    {"a table at the end of the file without a closing \\row",
     R"({\rtf1\trowd\cellx1500\cellx3000\intbl a\cell b})",
     "left:\ntable 1x2 widths 100,100\n  cell 0,0\n    left: 'a' 12pt\n  cell 0,1\n    left: 'b' 12pt\nleft:"},
    {"what a simple word processor writes",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
     "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello \\b World\\b0\\par\r\n}\r\n\0",
     "left after13.33 line115%: 'Hello ' Calibri 11pt 'World' Calibri 11pt bold"},
    {"what an office suite writes",
     R"({\rtf1\ansi\deff4\adeflang1025)"
     R"({\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}{\f4\fswiss\fprq2\fcharset0 Liberation Sans{\*\falt Arial};}})"
     R"({\colortbl;\red0\green0\blue0;\red255\green0\blue0;})"
     R"({\stylesheet{\s0\snext0\hich\af4\dbch\af5\afs24\loch\f4\fs24\lang1033 Normal;}})"
     R"({\*\generator LibreOffice/7.4$Linux_X86_64 LibreOffice_project/1})"
     R"({\info{\creatim\yr2024\mo1\dy1\hr0\min0}})"
     R"(\deftab709\hyphauto1\viewscale100)"
     R"({\*\pgdsctbl{\pgdsc0\pgdscuse451\pgwsxn11906\pghsxn16838{\*\pgdscnxt0 Default Page Style;}}})"
     R"(\pgndec\pard\plain \s0\rtlch\af4\afs24\alang1081\ltrch\hich\af4\dbch\af5\langfe2052\dbch\af4\afs24\loch\f4\fs24\lang1033\qc)"
     R"({\cf2\b\rtlch\ab\ltrch\loch Red bold}{\loch  normal \u8364\'80}\par})",
     "center: 'Red bold' Liberation Sans 12pt bold fg#ff0000 ' normal €' Liberation Sans 12pt"},
};

// Adds nothing of its own; it ties the parameter type to a suite name for the test and the
// instantiation below.
class RtfFixture : public testing::TestWithParam<Fixture>
{
};

} // namespace

TEST_P(RtfFixture, becomesTheDocumentItDescribes)
{
    // The length passed on is strlen plus one, so the terminator of the literal becomes the last
    // byte of the input. In the fixture that spells out a NUL, counting stops there and that NUL
    // is the one included.
    const Fixture& f = GetParam();
    // With the NUL that some writers leave after the last brace.
    const RtfReader::ReadResult result = RtfReader::read(withPictures(QByteArray(f.rtf, qsizetype(strlen(f.rtf)) + 1)));
    ASSERT_TRUE(result.ok()) << result.error.key().toStdString();
    EXPECT_EQ(describe(*result.document), std::string(f.document));

    // What was read is a document the editor can save and load again.
    const RichTextFormat::ReadResult reloaded = RichTextFormat::read(RichTextFormat::write(*result.document));
    ASSERT_TRUE(reloaded.ok()) << reloaded.error.key().toStdString();
    // The same expected text serves for the reloaded copy, so whatever the reader produces has to
    // survive saving unchanged.
    EXPECT_EQ(describe(*reloaded.document), std::string(f.document));
}

INSTANTIATE_TEST_SUITE_P(RtfReader, RtfFixture, testing::ValuesIn(fixtures),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name. "tabs, line breaks" becomes "tabs__line_breaks", with one
                             // underscore for the comma and one for the blank.
                             std::string name;
                             // The cast to uchar matters because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(uchar(*c)) ? *c : '_';
                             return name;
                         });

namespace {

// `depth` counts the groups inside the outer one, so the file nests depth + 1 deep. MaxGroupDepth
// is therefore one too many, and MaxGroupDepth - 1 is exactly the limit.
QByteArray nested(int depth)
{
    return "{\\rtf1 " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "}";
}

// The kind is given apart from the data, so that a test can announce a PNG and deliver a JPEG.
QByteArray pictureRtf(const QByteArray& blip, const QByteArray& data)
{
    return "{\\rtf1 {\\pict\\" + blip + " " + data.toHex() + "}\\par}";
}

// The picture is encoded once and its hex repeated. The copies are identical, and each still has
// to count towards the total.
QByteArray manyPictures(int count, const QImage& image)
{
    QByteArray rtf = "{\\rtf1 ";
    const QByteArray hex = encoded(image, "PNG").toHex();
    for (int i = 0; i < count; ++i)
        rtf += "{\\pict\\pngblip " + hex + "}";
    return rtf + "}";
}

// `message`: what the reader says; only the arguments given are compared
// (the position in the file, say, is left out where it says little).
struct BadInput
{
    const char* name;
    // A byte array, not a C string, because many of these inputs are built or repeated at run
    // time.
    QByteArray rtf;
    LanguageMessage message;
};

// Pictures are built as one-bit images, which keeps the encoded files small while their pixel
// counts are large. Each input is meant to break one limit only, so that the message shows which
// check caught it.
std::vector<BadInput> badInputs()
{
    // Only 8193 pixels in all, so the limit on the side is the one that is passed.
    QImage tall(1, RtfReader::MaxPictureSide + 1, QImage::Format_Mono);
    // A new QImage has undefined contents, so it is filled before it is encoded.
    tall.fill(0);
    // Both sides stay under 8192, so the number of pixels is what gets this picture refused.
    QImage big(5000, 5000, QImage::Format_Mono); // 25 million pixels, a small file
    big.fill(0);
    // 4096 x 4096 is 16 times 1024 x 1024, which is allowed for a single picture. Four copies make
    // 64 times that and the fifth makes 80, so the total is refused.
    QImage quarter(4096, 4096, QImage::Format_Mono);
    quarter.fill(0);
    // Positions count from 0: "{\rtf1 Hello}" takes up 0 to 12, so the extra brace is at 13, and
    // in the next entry the blank at 13 is passed over and the text found at 14. Repeated inputs
    // go one step past their limit. In the one for formats each "{\b a}b" makes two runs, so half
    // the limit plus one is enough.
    return {
        {"not RTF at all", "Hello, world", LanguageMessage("RtfNotRtf")},
        {"empty", "", LanguageMessage("RtfNotRtf")},
        {"cut short in text", "{\\rtf1 Hello", LanguageMessage("RtfCutShort")},
        {"cut short in a group", "{\\rtf1 {\\b Hello}", LanguageMessage("RtfCutShort")},
        {"cut short after a backslash", "{\\rtf1 Hello\\", LanguageMessage("RtfCutShort")},
        {"cut short inside \\'", "{\\rtf1 Hello\\'c", LanguageMessage("RtfCutShort")},
        {"a closing brace too many", "{\\rtf1 Hello}}", LanguageMessage("RtfAfterEnd", 13)},
        {"text after the end", "{\\rtf1 Hello} more", LanguageMessage("RtfAfterEnd", 14)},
        {"\\bin longer than the file", "{\\rtf1 {\\pict\\pngblip\\bin999999 abc}}", LanguageMessage("RtfBinaryPastEnd", 999999)},
        {"\\bin far longer than the file", "{\\rtf1 \\bin2147483647 x}", LanguageMessage("RtfBinaryPastEnd", 2147483647)},
        {"a number beyond 32 bits", "{\\rtf1 \\fs4294967296 x}", LanguageMessage("RtfNumberOutOfRange")},
        {"a number of many digits", "{\\rtf1 \\fs000000000001 x}", LanguageMessage("RtfNumberTooLong")},
        {"groups nested thousands deep", nested(100000), LanguageMessage("RtfTooDeep", 256)},
        {"groups nested just too deep", nested(RtfReader::MaxGroupDepth), LanguageMessage("RtfTooDeep", 256)},
        {"a picture taller than allowed", pictureRtf("pngblip", encoded(tall, "PNG")), LanguageMessage("RtfPictureTooLarge", 1, 1, 8193, 8192, 16)},
        {"a picture of too many pixels", pictureRtf("pngblip", encoded(big, "PNG")), LanguageMessage("RtfPictureTooLarge", 1, 5000, 5000, 8192, 16)},
        {"pictures of too many pixels together", manyPictures(5, quarter), LanguageMessage("RtfPicturesTooLarge", 64)},
        {"a damaged PNG", pictureRtf("pngblip", QByteArray("\x89PNG\r\n\x1a\nbroken")), LanguageMessage("RtfPictureDamaged", 1)},
        {"a JPEG said to be a PNG", pictureRtf("pngblip", encoded(stripes(2, 2), "JPEG")), LanguageMessage("RtfPictureDamaged", 1)},
        {"a PNG cut short", pictureRtf("pngblip", encoded(stripes(64, 64), "PNG").left(60)), LanguageMessage("RtfPictureDamaged", 1)},
        {"a row of too many cells", "{\\rtf1 \\trowd" + QByteArray("\\cellx1").repeated(RtfReader::MaxTableCells + 1) + "}",
         LanguageMessage("RtfTableTooLarge", 10000)},
        {"a table of too many cells", "{\\rtf1 \\trowd\\cellx100" + QByteArray("\\row").repeated(RtfReader::MaxTableCells + 1) + "}",
         LanguageMessage("RtfTableTooLarge", 10000)},
        {"too many paragraphs", "{\\rtf1 " + QByteArray("\\par").repeated(RtfReader::MaxParagraphs + 1) + "}",
         LanguageMessage("RtfTooManyParagraphs", 100000)},
        {"too many changes of format", "{\\rtf1 " + QByteArray("{\\b a}b").repeated(RtfReader::MaxRuns / 2 + 1) + "}",
         LanguageMessage("RtfTooManyFormats", 100000)},
        {"too much text", "{\\rtf1 " + QByteArray(RtfReader::MaxTextLength + 1, 'x') + "}", LanguageMessage("RtfTextTooLong", 4194304)},
        {"too many fonts", "{\\rtf1 {\\fonttbl" + [] {
             QByteArray fonts;
             // The loop includes its upper bound, which makes one font more than the limit.
             for (int i = 0; i <= RtfReader::MaxTableEntries; ++i)
                 fonts += "\\f" + QByteArray::number(i) + " F;";
             return fonts;
         }() + "}}", LanguageMessage("RtfTooManyFonts", 10000)},
        {"too large a file", "{\\rtf1 " + QByteArray(RtfReader::MaxBytes, ' ') + "}", LanguageMessage("RtfTooLarge", 67108864)},
    };
}

} // namespace

TEST(RtfReader, refusesBadInputWithAMessageAndNoDocument)
{
    for (const BadInput& bad : badInputs()) {
        SCOPED_TRACE(bad.name);
        const RtfReader::ReadResult result = RtfReader::read(bad.rtf);
        EXPECT_FALSE(result.ok());
        // A refused file must not hand back the part that was read before the error.
        EXPECT_EQ(result.document, nullptr);
        EXPECT_EQ(result.error.key(), bad.message.key());
        // Cuts the reader's arguments to as many as were given here. An entry without arguments
        // checks the key alone, and a message with too few arguments still fails.
        EXPECT_EQ(result.error.arguments().mid(0, bad.message.arguments().size()), bad.message.arguments());
    }
}

TEST(RtfReader, readsGroupsNestedUpToItsLimit)
{
    // With the outer group this comes to exactly MaxGroupDepth, which must still be accepted.
    const RtfReader::ReadResult result = RtfReader::read(nested(RtfReader::MaxGroupDepth - 1));
    ASSERT_TRUE(result.ok()) << result.error.key().toStdString();
    EXPECT_EQ(result.document->toPlainText(), "deep");
}

TEST(RtfReader, insertsAtTheCursorWithItsPictures)
{
    const RtfReader::ReadResult rtf = RtfReader::read(
        withPictures(R"({\rtf1 {\b bold}{\pict\pngblip %PNG%}\par second\par})"));
    ASSERT_TRUE(rtf.ok()) << rtf.error.key().toStdString();

    QTextDocument target;
    QTextCursor cursor(&target);
    cursor.insertText("before  after");
    // "before " is seven characters long, so the text goes in between the two blanks and each side
    // keeps one.
    cursor.setPosition(7);
    RichTextFormat::insert(*rtf.document, cursor);

    // U+FFFC is the character that holds the picture's place. The final \par adds no paragraph, so
    // " after" goes on in the line of "second".
    EXPECT_EQ(target.toPlainText(), QStringLiteral("before bold\uFFFC\nsecond after"));
    // The picture went with it: the target saves and loads it.
    const RichTextFormat::ReadResult saved = RichTextFormat::read(RichTextFormat::write(target));
    ASSERT_TRUE(saved.ok()) << saved.error.key().toStdString();
    // The words typed into the target have no size of their own and print none, while the inserted
    // runs keep their 12pt.
    EXPECT_EQ(describe(*saved.document),
              "left: 'before ' 'bold' 12pt bold [picture 4x2]\nleft: 'second' 12pt ' after'");
}

TEST(RtfReader, readsPictureBytesGivenAsBinaryData)
{
    // Raw bytes may hold braces, backslashes and NULs; \bin takes them as they are.
    const QByteArray png = encoded(stripes(4, 2), "PNG");
    // The count is that of the raw bytes. The blank after the number ends the control word and is
    // not part of the data, and the closing brace is read as RTF again once that many bytes have
    // been taken.
    const RtfReader::ReadResult result = RtfReader::read(
        "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}b\\par}");
    ASSERT_TRUE(result.ok()) << result.error.key().toStdString();
    EXPECT_EQ(describe(*result.document), "left: 'a' 12pt [picture 4x2] 'b' 12pt");
}
