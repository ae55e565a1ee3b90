// The main window's preview command.
#include "TMainForm.h"

#include "NControl.h"
#include "NFile.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "PreviewParams.h"
#include "StartupForms.h"
#include "TNPreviewForm.h"

// The checks run from file to program to overlap, and each refusal shows a tip and leaves before
// anything is built.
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
    // The send data is built before the document is written out, so that the block handed to the
    // preview follows that build.
    program->BuildSendData();
    program->Document().WriteBlock(params.programBlock, 0);
    // Start has to come before exec, because exec does not return until the preview is closed.
    NPreviewForm->Start(params);
    NPreviewForm->exec();
}
