#pragma once

#include "LanguageMessage.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

// Formats a rich-text document off screen and draws it page by page: the
// report component the LED renderer works with. Documents are laid out with no
// margins on a fixed 96-dpi device, in fonts of whole pixel sizes without
// anti-aliasing (a half-lit edge pixel would become a whole LED), and drawn on
// black with red as the colour of text that names none, like the editor's
// normal text style.
//
// Pages are numbered from 1. A page break falls after the last line that fits
// completely; a line taller than a page is cut at the page height.
class RichTextReport
{
public:
    RichTextReport();
    ~RichTextReport();
    RichTextReport(const RichTextReport&) = delete;
    RichTextReport& operator=(const RichTextReport&) = delete;

    // Reads a stored document. When it cannot be read the report holds an
    // empty document and error() says why.
    bool load(const QByteArray& bytes);
    // Takes a document that is already in memory (a null one counts as empty).
    void setDocument(std::unique_ptr<QTextDocument> document);
    const QTextDocument& document() const { return *m_document; }
    const LanguageMessage& error() const { return m_error; }

    // Lays the document out `pageWidth` pixels wide; forgets formatted pages.
    void format(int pageWidth);
    // Formats the next page, `pageHeight` pixels high; false when no text is left.
    bool formatNextPage(int pageHeight);
    int pageCount() const { return int(m_pages.size()); }
    // Whether text is left after the last formatted page.
    bool hasMoreText() const;
    int pageWidth() const { return m_pageWidth; }
    // The height of the document as laid out, in whole pixels.
    int documentHeight() const;

    // Where the text of page `page` ends, measured from the page's top.
    int textHeight(int page) const;
    int lastPageTextHeight() const { return m_pages.empty() ? 0 : textHeight(pageCount()); }
    // The part of page `page` that drawing can touch, in page coordinates;
    // what lies outside stays black.
    QRect contentRect(int page) const;

    // Draws page `page` with its top-left corner at `origin`, clipped to the
    // page width and `height` pixels, on a black background.
    void drawPage(int page, QPainter& painter, QPoint origin, int height) const;

    // Drops the document and every formatted page.
    void clear();

private:
    struct Page
    {
        double top;
        double bottom;
    };
    struct Extent
    {
        double top;
        double bottom;
        double left;
        double right;
    };

    void prepareForLeds();
    void collectExtents();
    double nextCut(double start, double limit) const;

    std::unique_ptr<QTextDocument> m_document;
    QImage m_device; // fixes the layout's resolution at 96 dpi
    LanguageMessage m_error;
    int m_pageWidth = 0;
    double m_height = 0;
    std::vector<Extent> m_lines;       // every text line, by top
    std::vector<Extent> m_areas;       // painted areas besides lines: frames, block backgrounds
    std::vector<double> m_cleanCuts;   // line or frame bottoms that no line straddles, ascending
    std::vector<Page> m_pages;
};
