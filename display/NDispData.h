#pragma once

#include "RenderSettings.h"
#include "WinColor.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

class NqzRegion;
class QTextDocument;
class RichTextReport;

// The renderer from region content to LED pages (layout in LedPlanes). The
// main window holds one, on its report component. Every render first sets
// the region (rectangle, vertical alignment, continuous flags, colour mode),
// empties the output stream and leaves its pages there back to back; callers
// copy them out before the next render. Main thread only.
class NDispData
{
public:
    using SettingsSource = std::function<RenderSettings()>;

    // Entry effects that lay text out as one continuous line or column.
    static constexpr quint32 EffectLineFirst = 202;
    static constexpr quint32 EffectLineLast = 203;
    static constexpr quint32 EffectColumnFirst = 204;
    static constexpr quint32 EffectColumnLast = 205;
    // A continuous line is at most this many region widths wide.
    static constexpr int MaxLineWidths = 1001;

    explicit NDispData(RichTextReport& report, SettingsSource settings = {});
    NDispData(const NDispData&) = delete;
    NDispData& operator=(const NDispData&) = delete;

    // Where the settings come from; read again at every conversion.
    void SetSettingsSource(SettingsSource settings);
    int GetTextScanRange() const;
    WinColor GetTextFilterColor() const;
    int GetPicScanRange() const;
    WinColor GetPicFilterColor() const;

    // The region to render: its rectangle in screen pixels, vertical alignment
    // (0 top, 1 bottom, else centre), entry effect and the screen's colour mode.
    void SetRegion(const QRect& rect, int vAlign, quint32 dispEffect, bool dualColor);
    // The same from a region document; the colour mode is the screen's.
    void SetRegion(const NqzRegion& region, bool dualColor);
    const QRect& GetRect() const { return m_rect; }
    bool IsDualColor() const { return m_dualColor; }
    bool IsContinuousHorizontal() const { return m_continuousHorizontal; }
    bool IsContinuousVertical() const { return m_continuousVertical; }

    int GetPaddedWidth() const;
    int GetPageSize() const;

    // Converts `bitmap` (a multiple of 8 wide, at least 8 x 8) into one page
    // in `page`; false, writing nothing, for any other size.
    bool BitmapToPlanes(const QImage& bitmap, QByteArray& page, int threshold, WinColor keyColor) const;

    // The colour of a colour index: 0 red, 1 green, anything else yellow.
    static WinColor ColorOf(int index);

    // Renders a stored rich-text document for the region set last and returns
    // the number of pages. A document that cannot be read renders as empty.
    int RenderText(const QByteArray& richText);
    // The same for a document already in memory (taken over).
    int RenderText(std::unique_ptr<QTextDocument> document);
    // Renders a text region's content after setting the region. Content that
    // is not a readable document of ours (a project written elsewhere, or a
    // damaged stream) is shown from the region's plain text instead.
    int RenderText(const NqzRegion& region, bool dualColor);

    const QByteArray& OutputStream() const { return m_output; }

private:
    int RenderLoadedText();
    int RenderPages();
    int RenderLine();
    int RenderColumn();
    int SliceHorizontal(int renderedWidth, int top, int textHeight);
    int SliceVertical(int renderedHeight, int top, int textHeight);
    int AlignmentOffset(int pageHeight, int textHeight) const;
    QImage NewPageBitmap() const;
    bool AppendTextPage(const QImage& bitmap);
    bool AppendBlankTextPage();
    RenderSettings Settings() const;

    RichTextReport& m_report;
    SettingsSource m_settings;
    QRect m_rect;
    int m_vAlign = 0;
    bool m_continuousHorizontal = false;
    bool m_continuousVertical = false;
    bool m_dualColor = false;
    QByteArray m_input;
    QByteArray m_output;
    QByteArray m_page;      // scratch page of the render in progress
    QByteArray m_blankPage; // a black page bitmap converted, once per render
    bool m_blankConverted = false;
    bool m_blankOk = false;
};
