#include "AppFixture.h"

#include "NControl.h"
#include "NFile.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "TG_NWindow.h"
#include "StatusMessage.h"
#include "TMainForm.h"
#include "VantileBinding.h"
#include "VantileLibrary.h"

#include <QCoreApplication>
#include <QAction>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QImage PanelPicture(const TG_NWindow& window)
{
    return window.HostedPanel()->palette().brush(QPalette::Window).texture().toImage();
}

// LEDs of the border drawn red in `picture`, by the field's geometry.
int RedLeds(const QImage& picture, const TG_NWindow& window)
{
    int red = 0;
    for (int row = 0; row < window.LedHeight(); ++row)
        for (int column = 0; column < window.LedWidth(); ++column)
            if (picture.pixel(TG_NWindow::LedDotRect(window.Zoom(), column, row).topLeft()) == qRgb(255, 0, 0))
                ++red;
    return red;
}

} // namespace

// The main window hands the editor its pattern source: borders drawn in the
// screen window come from the real border-pattern library, and a library
// that cannot be found is told once.
TEST(MainFormBorderPatterns, patternBordersComeFromTheLibraryAndItsAbsenceIsToldOnce)
{
    TempAppFolder home;
    RecordingMessages messages;
    writeLanguageFiles(home.path());
    writeConfig(home.path(), 2);
    VantileLibrary::Default().SetFolder(QStringLiteral(VANTILE_LIBRARY_DIR));

    AppWindow w;
    acceptScreenSettings();
    w.show();
    ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
    NFile* file = w->Control()->GetCurrentFile();
    ASSERT_NE(file, nullptr);
    w->addProg->trigger();
    ASSERT_EQ(file->GetProgramCount(), 1);
    NProgram* program = file->GetProgram(0);
    program->Select();
    TG_NWindow* window = file->Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->HostedPanel(), nullptr);

    NqzProgram& doc = program->Document();
    doc.BorderMode = 2;
    doc.magic_mode = 0;
    doc.magic_purity_id = 0;
    doc.magic_purity_color = 1; // red
    program->ShowBorderAndRegions();

    const QByteArray block = GetMagicData(0, 0);
    const int length = GetVantileLength(0, 0);
    const int width = GetVantileWidth(0, 0);
    ASSERT_FALSE(block.isEmpty());
    int expectedRed = 0;
    const QByteArray planes = block + QByteArray(block.size(), '\0');
    for (const TG_NWindow::BorderLed& led :
         TG_NWindow::BorderLeds(planes, length, false, width, window->LedWidth(), window->LedHeight()))
        expectedRed += led.red ? 1 : 0;
    ASSERT_GT(expectedRed, 0);
    EXPECT_EQ(RedLeds(PanelPicture(*window), *window), expectedRed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.boxes.isEmpty());

    // Without the library the border shows the plain field, and the log
    // line says so once however often borders are drawn; no box interrupts.
    QTemporaryDir empty;
    VantileLibrary::Default().SetFolder(empty.path());
    program->ShowBorderAndRegions();
    EXPECT_EQ(RedLeds(PanelPicture(*window), *window), 0);
    ASSERT_TRUE(waitFor([&] { return w->logPanel->text().contains("Vantile"); }));
    w->logPanel->clear();
    program->ShowBorderAndRegions();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->logPanel->text().isEmpty());
    EXPECT_TRUE(messages.boxes.isEmpty());
}
