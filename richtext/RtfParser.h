#pragma once

#include "RichTextReader.h"
#include "RtfState.h"
#include "RtfWords.h"

#include <QColor>
#include <QTextCursor>
#include <QTextFormat>

#include <optional>
#include <unordered_map>
#include <vector>

class QTextTable;

// The RTF reader at work: the tokenizer walks the bytes and calls the
// destinations (text, font and colour tables, character and paragraph
// words), which hand finished paragraphs to the tables and pictures to the
// picture reading. Each part lives in a file of its own; all share this
// state. One parser reads one file.
namespace Rtf {

class Parser : public RichTextReader
{
private:
    bool parse(const QByteArray& bytes) override;

    // ---- tokens (RtfTokenizer.cpp)
    static int hexValue(char c);
    // After the last group has closed, what the document ends with is read
    // in the outermost group's last state.
    GroupState& state() { return m_stack.empty() ? m_outer : m_stack.back(); }
    void openGroup();
    void closeGroup();
    void controlWord();
    void controlSymbol(char c);
    void byte(uchar b);
    void text(uchar b);
    bool takeFallback();
    void binary(qint64 length);

    // ---- words, the font and colour tables and text (RtfDestinations.cpp)
    void apply(Word word, bool hasParameter, int n);
    void applyFormat(Word word, bool hasParameter, int n, bool on);
    void unicode(int n);
    Font* currentFont();
    void selectFontEntry(int index);
    void commitColor();
    QColor color(int index) const;
    const Font* font(int index) const;
    int codePage();
    void flushBytes();
    void appendText(const QString& text);
    bool countRun();
    QTextCharFormat charFormat(const CharState& c);
    QTextBlockFormat blockFormat(const ParaState& p) const;

    // ---- paragraphs and tables (RtfTables.cpp)
    void applyTableWord(Word word, int n);
    Paragraph takeParagraph();
    bool countParagraph();
    void endParagraph(bool endsCell);
    void closeTable();
    void endCell();
    void endRow();
    void writeMain(const Paragraph& p);
    void writeParagraph(QTextCursor& cursor, const Paragraph& p, bool fill, bool cellStart);
    void finishTable();
    QTextTableFormat tableFormat(const RowDef& def, const RtfTableLayout::Grid& grid) const;
    void fillCell(QTextTable& table, const RtfTableLayout::Placement& placement, const std::vector<TableRow>& rows);
    bool finishDocument();

    // ---- pictures (RtfPictures.cpp)
    void applyPicture(Word word, int n);
    void startPicture();
    void pictureDigit(uchar c);
    void finishPicture();
    static double displaySize(qint64 goalTwips, qint64 scalePercent, int ownPixels);

    // ---- state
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

} // namespace Rtf
