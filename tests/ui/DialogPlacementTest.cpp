#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "DialogPlacement.h"
#include "NLanguage.h"
#include "PlacementCheck.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNPasswordForm.h"
#include "TScreenSettingForm.h"

namespace {

// The dialog is where it belongs on the main window, once the layout work its
// showing queued has run.
void ExpectPlaced(QWidget* dialog, const QWidget* main, const std::string& when)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString fault =
        PlacementFault(dialog->frameGeometry(), main->frameGeometry(), main->screen()->availableGeometry());
    EXPECT_TRUE(fault.isEmpty()) << when << ": " << fault.toStdString();
}

} // namespace

// The program's dialogs with the language files and fonts it ships.
class DialogPlacementTest : public ::testing::Test
{
protected:
    DialogPlacementTest()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
    }

    // A started window in `language`, the password lock on, with one screen.
    std::unique_ptr<AppWindow> Start(int language)
    {
        writeConfig(home.path(), language, true);
        acceptScreenSettings();
        auto app = std::make_unique<AppWindow>();
        app->show();
        EXPECT_TRUE(waitFor([&] { return (*app)->treeView->topLevelItemCount() == 1; }));
        return app;
    }

    TempAppFolder home;
    RecordingMessages messages;
};

class ScreenSettingPlacement : public DialogPlacementTest, public ::testing::WithParamInterface<int>
{
};

// The screen settings were placed with the size they had before their texts
// were filled in, then grew to the right and down: off-centre in every
// language and past the screen's edge in the longer ones.
TEST_P(ScreenSettingPlacement, opensCentredOnTheMainWindowAndOnTheScreenEveryTime)
{
    const auto app = Start(GetParam());
    TMainForm* main = app->window.get();
    const std::string language = NLanguage::FileName(GetParam()).toStdString();
    for (int opening = 0; opening < 6; ++opening) {
        const bool newScreen = opening % 2 == 1;
        const std::string when = language + (newScreen ? ", Ctrl+N" : ", F5") + " opening " + std::to_string(opening);
        bool placed = false;
        onNextModal([&](QWidget* prompt) {
            ASSERT_NE(qobject_cast<TNPasswordForm*>(prompt), nullptr) << when;
            ExpectPlaced(prompt, main, when + " (password prompt)");
            onNextModal([&](QWidget* dialog) {
                ASSERT_NE(qobject_cast<TScreenSettingForm*>(dialog), nullptr) << when;
                ExpectPlaced(dialog, main, when);
                placed = true;
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            QTest::keyClicks(qobject_cast<TNPasswordForm*>(prompt)->pwEdit, QStringLiteral("593"));
            QTest::keyClick(prompt, Qt::Key_Return);
        });
        QApplication::setActiveWindow(main);
        if (newScreen)
            QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
        else
            QTest::keyClick(main, Qt::Key_F5);
        EXPECT_TRUE(placed) << when;
    }
    EXPECT_EQ(main->treeView->topLevelItemCount(), 1) << "Esc keeps no new screen";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenSettingPlacement,
                         ::testing::Values(NLanguage::English, NLanguage::Russian, NLanguage::Spanish,
                                           NLanguage::Polish, NLanguage::SimplifiedChinese),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NLanguage::FileName(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
                         });

// The permanent forms are hidden and shown again: each showing is centred on
// where the main window is now, not where it was the first time.
TEST_F(DialogPlacementTest, permanentFormsAreCentredAgainEachTimeTheyAreShown)
{
    const auto app = Start(NLanguage::Russian);
    TMainForm* main = app->window.get();
    const QList<QDialog*> forms = main->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(forms.size(), 12);
    const QPoint start = main->pos();
    for (QDialog* form : forms) {
        const std::string name = form->metaObject()->className();
        for (const QPoint shift : {QPoint(0, 0), QPoint(-24, -16)}) {
            main->move(start + shift);
            form->show();
            ExpectPlaced(form, main, name + " after a move by " + std::to_string(shift.x()));
            form->close();
        }
    }
}

// A dialog that grows while it opens is centred again. Once the user
// worked in it, it was centred again too, and moved what was under the
// pointer: now it keeps its top edge and its leading side, moving only to
// stay on the screen, and so does a dialog the user has moved.
TEST_F(DialogPlacementTest, aDialogInUseThatGrowsKeepsItsTopEdgeAndLeadingSide)
{
    const auto app = Start(NLanguage::English);
    TMainForm* main = app->window.get();
    const QRect available = main->screen()->availableGeometry();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const std::string side = direction == Qt::RightToLeft ? "right to left" : "left to right";
        const auto leading = [direction](const QWidget& d) {
            return direction == Qt::RightToLeft ? d.frameGeometry().right() : d.frameGeometry().left();
        };
        QDialog dialog(main);
        dialog.setLayoutDirection(direction);
        dialog.resize(300, 200);
        dialog.show();
        dialog.resize(360, 240);
        ExpectPlaced(&dialog, main, side + ", grown while opening");
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));

        const QRect shown = dialog.frameGeometry();
        dialog.resize(460, 300);
        EXPECT_EQ(dialog.frameGeometry().top(), shown.top()) << side;
        EXPECT_EQ(leading(dialog), direction == Qt::RightToLeft ? shown.right() : shown.left()) << side;
        dialog.resize(available.width() - 40, 300);
        EXPECT_TRUE(available.contains(dialog.frameGeometry()))
            << side << ": " << Describe(dialog.frameGeometry()).toStdString();
        EXPECT_EQ(dialog.frameGeometry().top(), shown.top()) << side;

        dialog.resize(300, 200);
        const QPoint moved = available.topLeft() + QPoint(available.width() / 2 - 150, 10);
        dialog.move(moved);
        const QRect put = dialog.frameGeometry();
        dialog.resize(340, 220);
        EXPECT_EQ(dialog.frameGeometry().top(), put.top()) << side << ": a moved dialog keeps its top edge";
        EXPECT_EQ(leading(dialog), direction == Qt::RightToLeft ? put.right() : put.left()) << side;
        dialog.resize(600, 220);
        EXPECT_TRUE(available.contains(dialog.frameGeometry()))
            << side << ": " << Describe(dialog.frameGeometry()).toStdString();
        EXPECT_EQ(dialog.frameGeometry().top(), put.top()) << side;
    }
}

TEST(DialogPlacementGeometry, centresOnTheOwnerAndKeepsTheTitleBarInsideTheArea)
{
    const QRect area(0, 30, 1000, 700);
    // Centred, wholly inside.
    EXPECT_EQ(DialogPlacement::CentredFrame(QSize(200, 100), QRect(100, 100, 600, 400), area), QPoint(300, 250));
    // Owner near the right edge: pulled in.
    EXPECT_EQ(DialogPlacement::CentredFrame(QSize(400, 100), QRect(700, 100, 300, 400), area), QPoint(600, 250));
    // Owner above the free area (a panel on top): pulled down.
    EXPECT_EQ(DialogPlacement::CentredFrame(QSize(200, 300), QRect(0, 0, 400, 100), area), QPoint(100, 30));
    // Larger than the area: its top-left corner stays inside.
    EXPECT_EQ(DialogPlacement::CentredFrame(QSize(1200, 800), QRect(100, 100, 600, 400), area), QPoint(0, 30));
}

TEST(DialogPlacementGeometry, aResizedFrameKeepsItsTopEdgeAndLeadingSideAndStaysInsideTheArea)
{
    const QRect area(0, 30, 1000, 700);
    struct Case {
        const char* what;
        Qt::LayoutDirection direction;
        QRect before;
        QSize size;
        QPoint corner;
    };
    const Case cases[] = {
        {"grown", Qt::LeftToRight, {100, 100, 300, 200}, {400, 260}, {100, 100}},
        {"grown, right to left", Qt::RightToLeft, {100, 100, 300, 200}, {400, 260}, {0, 100}},
        {"shrunk, right to left", Qt::RightToLeft, {0, 100, 400, 260}, {300, 200}, {100, 100}},
        {"grown near the bottom", Qt::LeftToRight, {100, 640, 300, 80}, {300, 120}, {100, 610}},
        {"grown near the left edge, right to left", Qt::RightToLeft, {50, 100, 300, 200}, {400, 200}, {0, 100}},
        {"grown near the right edge", Qt::LeftToRight, {650, 100, 300, 200}, {400, 200}, {600, 100}},
        {"grown larger than the area", Qt::LeftToRight, {100, 100, 300, 200}, {1200, 800}, {0, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogPlacement::ResizedFrame(c.before, c.size, area, c.direction), c.corner) << c.what;
    }
}

// Before the window manager has framed a dialog, Qt knows no frame around it:
// the dialog's window went where its frame belonged, and the frame the window
// manager then added stuck out, its title bar above the screen when the
// dialog was placed at the top.
TEST(DialogPlacementGeometry, putsTheWindowWhereItsFrameWithTheTitleBarLiesInsideTheArea)
{
    const QRect area(0, 0, 1600, 1000);
    const QMargins frame(1, 20, 1, 5);
    struct Case {
        const char* what;
        QSize size;
        QRect owner;
        QMargins frame;
        QPoint window;
    };
    const Case cases[] = {
        {"centred", QSize(398, 275), QRect(400, 200, 800, 600), frame, QPoint(601, 370)},
        {"owner partly above and left of the screen", QSize(398, 575), QRect(-200, -150, 760, 560), frame,
         QPoint(1, 20)},
        {"owner partly below and right of the screen", QSize(398, 275), QRect(1140, 640, 760, 560), frame,
         QPoint(1201, 720)},
        {"larger than the area", QSize(1700, 1100), QRect(400, 200, 800, 600), frame, QPoint(1, 20)},
        {"no frame known", QSize(400, 600), QRect(-200, -150, 760, 560), QMargins(), QPoint(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogPlacement::CentredWindow(c.size, c.frame, c.owner, area), c.window) << c.what;
}
