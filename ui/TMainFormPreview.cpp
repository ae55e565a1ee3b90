// The main window's preview command.
#include "TMainForm.h"

#include "BorderData.h"
#include "NControl.h"
#include "NFile.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "PreviewParams.h"
#include "RegionData.h"
#include "StartupForms.h"
#include "TNPreviewForm.h"

namespace {

// Renders what the preview plays into the program's documents: the border
// data of a pattern border (none without a pattern library) and every
// region's data.
void RenderPreviewData(NqzProgram& program, NDispData& renderer, BorderPatternSource* patterns, bool dualColor)
{
    program.borderData = patterns ? BorderData::Build(program, *patterns) : QByteArray();
    for (int i = 0; i < program.GetRegionCount(); ++i) {
        NqzRegion& region = *program.GetRegion(i);
        region.regionData = RegionData::Build(renderer, region, dualColor).value_or(QByteArray());
    }
}

} // namespace

void TMainForm::preveiwBtnClick()
{
    NFile* file = m_control->GetCurrentFile();
    if (!file) {
        ShowTip(Text(QStringLiteral("PleaseSelectAFile")));
        return;
    }
    NProgram* program = m_control->GetCurrentProgram();
    if (!program) {
        ShowTip(Text(QStringLiteral("PleaseSelectAProgram")));
        return;
    }
    if (program->HasOverlappingRegions()) {
        ShowTip(program->GetName() + QLatin1Char(' ') + Text(QStringLiteral("ContainOverlappingRegions")));
        return;
    }
    if (!NPreviewForm)
        return;
    const NqzFile& screen = file->Document();
    PreviewParams params;
    params.dualColor = screen.color;
    params.zoom = screen.preview;
    params.width = int(screen.width);
    params.height = int(screen.height);
    RenderPreviewData(program->Document(), Renderer(), BorderPatterns(), screen.color);
    program->Document().WriteBlock(params.programBlock, 0);
    NPreviewForm->Start(params);
    NPreviewForm->exec();
}
