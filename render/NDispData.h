#pragma once

#include "LanguageMessage.h"
#include "RenderSettings.h"
#include "WinColor.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class NqzRegion;
class QPainter;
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
    // The PC's local time now; the drawn kinds show it.
    using ClockSource = std::function<QDateTime()>;

    // The parts of a time region.
    enum class TimePart { Date, Week, Time };
    // The hands of a clock.
    enum class Hand { Hour = 0, Minute = 1, Second = 2 };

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

    // Where the current local time comes from (the system clock by default).
    void SetClockSource(ClockSource clock);
    QDateTime Now() const;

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

    // Renders any region for the editor view by its kind, live values
    // included (a hypertext region shows its current item), and returns the
    // page count.
    int RenderRegion(const NqzRegion& region, bool dualColor);

    // Pictures. RenderPicture turns `bitmap`, or else the picture file at
    // `path`, into pages for the region set last: every frame of a ".gif" a
    // page, each stretched to the region. A picture that cannot be read
    // gives 0 pages and LastError() says why.
    int RenderPicture(const QString& path, const QImage* bitmap = nullptr);
    // One item of a hypertext region: its page count, -1 when its file does
    // not exist, 0 for a file of another type or one that cannot be read.
    int RenderHypertextItem(const NqzRegion& region, int index, bool dualColor);
    // What the last render could not read; empty when it read everything.
    const LanguageMessage& LastError() const { return m_lastError; }

    // A time region as one page. `content`, when given, receives the drawn
    // lines at their own size.
    int RenderTime(const NqzRegion& region, bool dualColor, QImage* content = nullptr);
    int TimeLineWidth(const NqzRegion& region, TimePart part) const;
    QString TimeLineText(const NqzRegion& region, TimePart part) const;
    // Paints built-in glyph `index` in its whole cell at (left, top): set
    // pixels in `colour`, the others black.
    static void DrawGlyph(QPainter& painter, int index, WinColor colour, int size, int left, int top);

    // The drawn kinds as one page each, on the background of their rich-text
    // content; `bitmap`, when given, keeps the drawing. The live value
    // (hands, count, temperature) is drawn only when asked for.
    int RenderClock(const NqzRegion& region, bool dualColor, QImage* bitmap, bool drawHands);
    int RenderCountdown(const NqzRegion& region, bool dualColor, QImage* bitmap, bool drawCount);
    int RenderTemperature(const NqzRegion& region, bool dualColor, QImage* bitmap, bool drawValue);

    // Dial radius of a clock region: D = min(width, height) - 2 hourRadius,
    // D / 2 rounded toward zero, less 1 when D is even.
    static int ClockRadius(int width, int height, int hourRadius);
    static void FillCircle(QPainter& painter, QPoint centre, int radius, WinColor colour);
    static void FillTriangle(QPainter& painter, QPoint a, QPoint b, QPoint c, WinColor colour);
    void DrawHand(QPainter& painter, QPoint centre, int dialRadius, int halfWidth, Hand hand, WinColor colour) const;
    // The digits of `value` (none for 0), at least `minimum`.
    static int DigitCount(qint64 value, int minimum);

    const QByteArray& OutputStream() const { return m_output; }

private:
    void DrawTimePart(QPainter& painter, const NqzRegion& region, TimePart part, int x, int y) const;
    QImage NewRegionBitmap(const NqzRegion& region) const;
    void DrawBackground(QPainter& painter, const NqzRegion& region, QPoint origin, bool aligned);
    int FinishDrawn(const NqzRegion& region, bool dualColor, const QImage& bitmap);
    int RenderPictureFrames(const QString& path);
    bool AppendPicturePage(const QImage& picture);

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
    ClockSource m_clock;
    LanguageMessage m_lastError;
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
