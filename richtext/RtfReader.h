#pragma once

#include "RichTextFormat.h"

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Reads RTF, as word processors write it, into a rich-text document: text in
// the file's code pages and Unicode, fonts, sizes in points (half of \fs),
// colours, bold, italic, underline, strike-out, paragraphs with alignment,
// indents, spacing and line spacing, tabs and line breaks, PNG and JPEG
// pictures and tables with merged cells. Whatever else the file holds
// (styles, lists, fields' codes, headers, other picture kinds) is left out.
// Damaged or oversized input is refused as a whole with a message.
class RtfReader
{
public:
    // Limits of the reader. Those the stored form has too are the same, so
    // that whatever was read can be saved and loaded again.
    static constexpr qsizetype MaxBytes = 64 * 1024 * 1024;
    static constexpr int MaxGroupDepth = 256;
    static constexpr int MaxParagraphs = RichTextFormat::MaxBlocks;       // table cells count too
    static constexpr int MaxRuns = 100000; // pieces of text in one format, pictures included
    static constexpr qsizetype MaxTextLength = RichTextFormat::MaxTextLength;
    static constexpr int MaxTableCells = RichTextFormat::MaxTableCells;   // in one table; 4 times that in all
    static constexpr int MaxTableEntries = 10000;                         // fonts, likewise colours
    static constexpr int MaxPictures = RichTextFormat::MaxPictures;
    static constexpr int MaxPictureSide = RichTextFormat::MaxPictureSide;
    static constexpr qint64 MaxPicturePixels = RichTextFormat::MaxPicturePixels;   // one picture
    static constexpr qint64 MaxAllPicturePixels = 4 * MaxPicturePixels;           // all pictures together

    // The document when the read succeeded, else what was wrong: the same
    // result as reading a stored document.
    using ReadResult = RichTextFormat::ReadResult;

    static ReadResult read(const QByteArray& bytes);
};
