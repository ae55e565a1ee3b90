#include "BorderData.h"

#include "BorderPatternSource.h"
#include "NqzProgram.h"

int BorderData::PatternKind(const NqzProgram& program)
{
    return program.magic_mode == ModePurity ? BorderPatternSource::KindPurity : BorderPatternSource::KindMotley;
}

int BorderData::PatternIndex(const NqzProgram& program)
{
    return program.magic_mode == ModePurity ? program.magic_purity_id : program.magic_motley_id;
}

// Border data from a library block of n bytes:
//   purity (mode 0):  0   red plane: the block when purityColor & 1, else n zeros
//                     n   green plane: the block when purityColor & 2, else n zeros
//   motley (others):  0   the block as it comes (red plane, then green plane)
QByteArray BorderData::Planes(quint8 magicMode, quint8 purityColor, const QByteArray& block)
{
    if (magicMode != ModePurity)
        return block;
    const QByteArray dark(block.size(), '\0');
    return ((purityColor & 1) ? block : dark) + ((purityColor & 2) ? block : dark);
}

QByteArray BorderData::Build(const NqzProgram& program, BorderPatternSource& patterns)
{
    if (program.BorderMode != PatternBorder)
        return {};
    if (program.magic_mode == ModeCustom)
        return patterns.DataFromBmp(program.customBorder);
    return Planes(program.magic_mode, program.magic_purity_color,
                  patterns.Data(PatternKind(program), PatternIndex(program)));
}

std::optional<BorderData::WindowBorder> BorderData::ForWindow(const NqzProgram& program, BorderPatternSource& patterns)
{
    if (program.BorderMode != PatternBorder)
        return std::nullopt;
    WindowBorder border;
    border.data = Build(program, patterns);
    if (program.magic_mode == ModeCustom) {
        border.length = patterns.LengthFromBmp(program.customBorder);
        border.width = patterns.WidthFromBmp(program.customBorder);
    } else {
        border.length = patterns.Length(PatternKind(program), PatternIndex(program));
        border.width = patterns.Width(PatternKind(program), PatternIndex(program));
    }
    return border;
}

bool BorderData::FitToWidth(NqzProgram& program, BorderPatternSource& patterns, int maxWidth)
{
    if (program.BorderMode != PatternBorder || maxWidth >= program.BorderWidth)
        return false;
    if (patterns.Width(BorderPatternSource::KindPurity, program.magic_purity_id) > maxWidth)
        program.magic_purity_id = 0;
    if (patterns.Width(BorderPatternSource::KindMotley, program.magic_motley_id) > maxWidth)
        program.magic_motley_id = 0;
    if (patterns.WidthFromBmp(program.customBorder) > maxWidth)
        program.customBorder.clear();
    // The preview reads the pattern's length from the program header, so
    // it must follow the pattern as the width does.
    if (program.magic_mode == ModeCustom) {
        program.BorderWidth = quint8(patterns.WidthFromBmp(program.customBorder));
        program.magic_length = quint8(patterns.LengthFromBmp(program.customBorder));
    } else {
        program.BorderWidth = quint8(patterns.Width(PatternKind(program), PatternIndex(program)));
        program.magic_length = quint8(patterns.Length(PatternKind(program), PatternIndex(program)));
    }
    return true;
}
