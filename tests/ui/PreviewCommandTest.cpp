/*
 * Triggers the main window's preview command and checks when it plays and when it only shows a
 * tip. The fixture writes the language files and configuration before a window is made, because
 * each test builds its AppWindow afterwards. Tests that need a screen get their window from
 * startWithNewScreen and then change the screen's document directly before triggering the command.
 * Refusals are read from the tip box, and the playing case is observed from inside the modal
 * dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "DispBuffer.h"
#include "NControl.h"
#include "NFile.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNPreviewForm.h"
#include "TipBox.h"

namespace {

class PreviewCommand : public ::testing::Test
{
protected:
    PreviewCommand()
    {
        writeLanguageFiles(home.path());
        writeConfig(home.path(), 2, false);
    }

    std::unique_ptr<AppWindow> startWithNewScreen()
    {
        auto w = std::make_unique<AppWindow>();
        acceptScreenSettings();
        w->show();
        // EXPECT is used because ASSERT returns without a value, which a function returning a
        // pointer cannot do.
        EXPECT_TRUE(waitFor([&] { return (*w)->treeView->topLevelItemCount() == 1; }));
        return w;
    }

    static QString tipText(TMainForm* m) { return m->findChild<TipBox*>("msg")->text(); }

    TempAppFolder home;
    RecordingMessages messages;
};

} // namespace

TEST_F(PreviewCommand, withoutAScreenItAsksForOne)
{
    AppWindow w;
    w.showCancellingNewScreen();
    w->preveiwBtn->trigger();
    EXPECT_EQ(tipText(w.window.get()), "Please select a screen");
    EXPECT_FALSE(NPreviewForm->IsPlaying());
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(PreviewCommand, overlappingRegionsAreRefusedWithTheProgramName)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    m->Control()->GetFile(0)->Document().type = 1;
    m->addProg->trigger();
    m->addText->trigger();
    m->addText->trigger();
    NqzProgram* program = m->Control()->GetFile(0)->Document().GetProgram(0);
    ASSERT_EQ(program->GetRegionCount(), 2);
    for (int i = 0; i < 2; ++i) {
        NqzRegion* r = program->GetRegion(i);
        // Both regions get the same 16 x 16 rectangle at the origin, so they overlap completely.
        r->RegionX = 0;
        r->RegionY = 0;
        r->RegionW = 16;
        r->RegionH = 16;
    }
    ASSERT_TRUE(m->Control()->GetCurrentProgram()->HasOverlappingRegions());
    m->preveiwBtn->trigger();
    EXPECT_TRUE(tipText(m).startsWith(m->Control()->GetCurrentProgram()->GetName() + " ")) << tipText(m).toStdString();
    EXPECT_FALSE(NPreviewForm->IsPlaying());
}

TEST_F(PreviewCommand, playsTheCurrentProgramModallyAndStopsWhenClosed)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    NqzFile& screen = m->Control()->GetFile(0)->Document();
    screen.type = 1;
    m->addProg->trigger();
    m->addText->trigger();
    NqzProgram* program = screen.GetProgram(0);
    program->BorderMode = 1;
    program->classic_effect = '2';

    // These are filled in while the dialog runs and checked afterwards; the false defaults make
    // the test fail if no dialog appears.
    bool shown = false;
    QSize box;
    bool lit = false;
    // The handler has to be set before the trigger, which does not return until the modal dialog
    // has ended.
    onNextModal([&](QWidget* dialog) {
        shown = dialog == NPreviewForm;
        box = NPreviewForm->DispBox->size();
        // The ring border lights the screen's corner LED.
        lit = waitFor([&] { return NPreviewForm->Buffer()->RedAt(0, 0); });
        // Closing ends the modal loop and lets the trigger below return.
        dialog->close();
    });
    m->preveiwBtn->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(lit);
    const QSize expected = DispBuffer::BitmapSize(int(screen.width), int(screen.height), screen.preview);
    EXPECT_EQ(box, expected);
    EXPECT_FALSE(NPreviewForm->IsPlaying());
}
