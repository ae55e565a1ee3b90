#pragma once

#include <QByteArray>

#include <optional>

class BorderPatternSource;
class NqzProgram;

// A program's pattern border as border data: the red plane, then the green
// plane, each as many rows as the pattern is wide (row 0 at the screen's
// outer edge) of ceil(length / 8) bytes, position k along the edge at bit
// 7 - (k mod 8) of byte k / 8. Only programs with the pattern border
// (`BorderMode` 2) have it.
class BorderData
{
public:
    static constexpr int PatternBorder = 2;
    static constexpr quint8 ModePurity = 0;
    static constexpr quint8 ModeCustom = 2;

    // The library kind and pattern index a program's border uses: purity
    // for mode 0, motley for any other mode but the custom one.
    static int PatternKind(const NqzProgram& program);
    static int PatternIndex(const NqzProgram& program);

    // The two planes from a library pattern's data block: a purity block
    // (one plane) becomes the red plane when bit 1 of `purityColor` is set
    // and the green plane when bit 2 is, the other planes zero; a motley
    // block is both planes already.
    static QByteArray Planes(quint8 magicMode, quint8 purityColor, const QByteArray& block);

    // The program's border data; empty unless it has the pattern border.
    static QByteArray Build(const NqzProgram& program, BorderPatternSource& patterns);

    // What the screen window draws for the program's border: the border
    // data with the pattern's length and width. None when the program has no
    // pattern border and the window shows its plain background.
    struct WindowBorder
    {
        QByteArray data;
        int length = 0;
        int width = 0;
    };
    static std::optional<WindowBorder> ForWindow(const NqzProgram& program, BorderPatternSource& patterns);

    // Keeps a pattern border within `maxWidth` (NqzProgram::GetMaxBorderWidth):
    // when the program's border is wider, every pattern wider than the
    // maximum falls back to pattern 0 (a custom picture is emptied) and
    // `BorderWidth` and `magic_length` become the width and length of the
    // pattern now chosen. True when anything changed.
    static bool FitToWidth(NqzProgram& program, BorderPatternSource& patterns, int maxWidth);
};
