#pragma once

#include <string_view>

// The control words the RTF reader acts on, by what they do: many words of
// the format mean the same here (every kind of underline is an underline,
// every border style a border).
namespace Rtf {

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

// What `name` means; `known` is false for words the reader leaves alone.
Word wordFor(std::string_view name, bool& known);

} // namespace Rtf
