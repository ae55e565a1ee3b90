/*
 * Drives the editor's control object the way a user would and checks that documents, tree, lists,
 * panels and windows stay in step. Each test starts from the fixture's control, tree and host; the
 * host records tips, questions and errors and gives prepared answers. Actions go through the
 * control or the objects it returns, after which the shared Expect helpers compare the tree and
 * the selection with the model. Destroying the control is part of what is tested, since that is
 * when open screens are written and remembered. The later tests make saving fail on purpose, to
 * see what the user is asked and what stays on disk.
 */
#include "EditorTestSupport.h"

#include "EnvironmentValue.h"
#include "FileSizeLimit.h"
#include "NPanel.h"
#include "NSetting.h"
#include "ReadOnlyFolder.h"
#include "TG_NWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace {

// The expected text comes from the host's own lookup, so the tests depend on the key and not on
// any wording.
QString Tip(const char* key)
{
    return EditorTestHost::TextOf(QString::fromLatin1(key));
}

// A file that cannot be opened reads as empty, like a file without content. The tests therefore
// assert that a save succeeded before they compare bytes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using EditorControl = EditorFixture;

TEST_F(EditorControl, addingWithoutAScreenOrProgramIsRefusedWithATip)
{
    control->AddProgram();
    control->AddRegion(NRegion::Text);
    // Without a screen there is no program either, so adding a region asks for a program in both
    // cases.
    EXPECT_EQ(host.tips, QStringList({Tip("PleaseSelectAFile"), Tip("PleaseSelectAProgram")}));
    EXPECT_EQ(control->GetFileCount(), 0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);

    NewScreen();
    host.tips.clear();
    control->AddRegion(NRegion::Text);
    EXPECT_EQ(host.tips, QStringList({Tip("PleaseSelectAProgram")}));
}

TEST_F(EditorControl, newScreenTakesTheFirstNameFreeOnDiskAndAmongOpenScreens)
{
    const QString folder = host.Settings().ProjectFolder;
    // Takes the first name on disk, so the search for a free one has to go past it.
    QFile onDisk(folder + "[screen]-1.qzl");
    ASSERT_TRUE(onDisk.open(QIODevice::WriteOnly));
    onDisk.close();

    NFile* second = NewScreen();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Document().GetFileName(), "[screen]-2.qzl");
    EXPECT_FALSE(QFileInfo::exists(second->ProjectPath())); // open, never saved
    // "[screen]-2.qzl" is not on disk yet, so only a look at the open screens can rule it out.
    NFile* third = NewScreen();
    EXPECT_EQ(third->Document().GetFileName(), "[screen]-3.qzl");
    EXPECT_EQ(control->GetCurrentIndex(), 1);
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::ScreenPanel));
    ExpectTreeMatchesModel(*control, tree);
    ExpectSelectionFollowsModel(*control, tree);
}

TEST_F(EditorControl, cancelledNewScreenLeavesNoFileNodeOrWindow)
{
    NewScreen();
    // Makes the host turn down the settings dialog for the next screen; the first screen must stay
    // current and untouched.
    host.acceptScreenSettings = false;
    control->NewScreen();
    EXPECT_EQ(control->GetFileCount(), 1);
    EXPECT_EQ(control->GetCurrentIndex(), 0);
    EXPECT_EQ(host.area.subWindowList().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(host.Settings().ProjectFolder + "[screen]-2.qzl"));
    ExpectTreeMatchesModel(*control, tree);
}

TEST_F(EditorControl, programsKeepTreeAndListsInStepThroughAddDeleteAndMoves)
{
    NewScreen();
    for (int i = 0; i < 4; ++i) {
        AddProgram();
        ExpectTreeMatchesModel(*control, tree);
        ExpectSelectionFollowsModel(*control, tree);
    }
    NFile* file = control->GetCurrentFile();
    EXPECT_EQ(file->GetCurrentProgramIndex(), 3);
    EXPECT_EQ(file->GetProgram(2)->GetName(), "[program] 2");

    // Deleting position 1 leaves names 0, 2, 3 and selects no neighbour: the program index drops
    // to -1 and the screen's panel comes back.
    Click(0, 1);
    control->DeleteCurrentProgram();
    ExpectTreeMatchesModel(*control, tree);
    ExpectSelectionFollowsModel(*control, tree);
    EXPECT_EQ(file->GetCurrentProgramIndex(), -1);
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::ScreenPanel));

    // Names were 0, 2, 3 now; move the last one to the top step by step.
    Click(0, 2);
    NProgram* moving = control->GetCurrentProgram();
    // The order of names goes from 0, 2, 3 to 0, 3, 2. The current index follows the program that
    // moved and does not stay at its old position.
    moving->MoveUp();
    EXPECT_EQ(file->GetProgram(1), moving);
    EXPECT_EQ(file->GetCurrentProgramIndex(), 1);
    ExpectTreeMatchesModel(*control, tree);
    ExpectSelectionFollowsModel(*control, tree);
    moving->MoveUp();
    moving->MoveUp(); // already first: nothing
    EXPECT_EQ(file->GetProgram(0), moving);
    EXPECT_EQ(file->GetCurrentProgramIndex(), 0);
    ExpectTreeMatchesModel(*control, tree);

    // The order is now 3, 0, 2, so this picks the program named 2.
    Click(0, 2);
    NProgram* last = control->GetCurrentProgram();
    last->MoveDown(); // already last: nothing
    EXPECT_EQ(file->GetProgram(2), last);
    Click(0, 0);
    // Back to 0, 3, 2, which is why the tree's second child is "[program] 3" at the end.
    moving->MoveDown();
    EXPECT_EQ(file->GetProgram(1), moving);
    EXPECT_EQ(file->GetCurrentProgramIndex(), 1);
    ExpectTreeMatchesModel(*control, tree);
    ExpectSelectionFollowsModel(*control, tree);
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->text(0), "[program] 3");
}

TEST_F(EditorControl, aNewProgramGetsTheLowestIdNoOtherProgramUses)
{
    NewScreen();
    for (int i = 0; i < 3; ++i)
        AddProgram();
    Click(0, 1);
    control->DeleteCurrentProgram();
    // IDs 0 and 2 are in use, so the gap at 1 is filled. The name goes by position instead: the
    // new program is at position 2 and shares its name with the one before it. Names may repeat,
    // IDs may not.
    NProgram* added = AddProgram();
    EXPECT_EQ(added->Document().ID, 1u);
    EXPECT_EQ(added->GetName(), "[program] 2");
    NProgram* next = AddProgram();
    // IDs 0, 2 and 1 are taken, so the next free one is 3.
    EXPECT_EQ(next->Document().ID, 3u);
}

TEST_F(EditorControl, theHundredAndFirstProgramIsRefused)
{
    NFile* file = NewScreen();
    for (int i = 0; i < NFile::MaxPrograms; ++i)
        AddProgram();
    // Selects a program in the middle, so that a refusal which moved the selection to the last
    // program would be noticed.
    Click(0, 42);
    host.tips.clear();
    control->AddProgram();
    EXPECT_EQ(host.tips, QStringList({Tip("NumberOfProgramHasReachedItsMaximum")}));
    EXPECT_EQ(file->GetProgramCount(), 100);
    EXPECT_EQ(file->GetCurrentProgramIndex(), 42);
    ExpectTreeMatchesModel(*control, tree);
}

// One row of the table: the regions in present are added first, in that order, then added is tried
// and must either succeed or give tip.
struct RegionLimitCase {
    const char* name;
    quint32 model;
    std::vector<int> present;
    int added;
    const char* tip; // null when accepted
};

// googletest finds this through the type's namespace and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RegionLimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegionLimits : public EditorFixture, public ::testing::WithParamInterface<RegionLimitCase>
{
};

TEST_P(RegionLimits, addRegionFollowsTheModelAndTheOneTimeRules)
{
    const RegionLimitCase& c = GetParam();
    NewScreen(c.model);
    AddProgram();
    for (int kind : c.present) {
        // The setup regions must all be accepted, or the case would test another number of regions
        // than its name says.
        ASSERT_NE(AddRegion(kind), nullptr);
    }
    NProgram* program = control->GetCurrentProgram();
    // Both the count to keep on refusal and, as positions start at 0, the index of the region
    // added on success.
    const int before = program->GetRegionCount();
    host.tips.clear();
    control->AddRegion(c.added);
    if (c.tip) {
        EXPECT_EQ(host.tips, QStringList({Tip(c.tip)}));
        EXPECT_EQ(program->GetRegionCount(), before);
    } else {
        EXPECT_TRUE(host.tips.isEmpty());
        EXPECT_EQ(program->GetRegionCount(), before + 1);
        EXPECT_EQ(program->GetCurrentRegionIndex(), before);
    }
    ExpectTreeMatchesModel(*control, tree);
    ExpectSelectionFollowsModel(*control, tree);
}

// Two rules are covered. The model limits the number of regions whatever their kind, so even a
// first clock is refused on a full screen. Time, clock and temperature may each appear once in a
// program, while text and countdown may repeat. No row breaks both rules at once, so the table
// does not fix which tip would win. The function at the end turns each name into part of the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionLimits,
    ::testing::Values(
        RegionLimitCase{"secondRegionOnOneRegionModel", ModelOneRegion, {NRegion::Text}, NRegion::Text,
                        "NumberOfRegionHasReachedItsMaximum"},
        RegionLimitCase{"firstClockOnFullOneRegionModel", ModelOneRegion, {NRegion::Text}, NRegion::Clock,
                        "NumberOfRegionHasReachedItsMaximum"},
        RegionLimitCase{"thirdOnTwoRegionModel", ModelTwoRegions, {NRegion::Text, NRegion::Time}, NRegion::Text,
                        "NumberOfRegionHasReachedItsMaximum"},
        RegionLimitCase{"secondTime", ModelFiveRegions, {NRegion::Time}, NRegion::Time,
                        "OnlyAllowContainsATimeRegion"},
        RegionLimitCase{"secondClock", ModelFiveRegions, {NRegion::Clock}, NRegion::Clock,
                        "OnlyAllowContainsAClockRegion"},
        RegionLimitCase{"secondTemperature", ModelFiveRegions, {NRegion::Temperature}, NRegion::Temperature,
                        "OnlyAllowContainsATempRegion"},
        RegionLimitCase{"clockBesideTime", ModelFiveRegions, {NRegion::Time}, NRegion::Clock, nullptr},
        RegionLimitCase{"secondText", ModelFiveRegions, {NRegion::Time, NRegion::Text}, NRegion::Text, nullptr},
        RegionLimitCase{"secondCountdown", ModelFiveRegions, {NRegion::Time, NRegion::Countdown},
                        NRegion::Countdown, nullptr},
        RegionLimitCase{"fifthOfFive", ModelFiveRegions,
                        {NRegion::Text, NRegion::Text, NRegion::Hypertext, NRegion::Countdown}, NRegion::Time,
                        nullptr},
        RegionLimitCase{"sixthOfFive", ModelFiveRegions,
                        {NRegion::Text, NRegion::Text, NRegion::Hypertext, NRegion::Countdown, NRegion::Time},
                        NRegion::Text, "NumberOfRegionHasReachedItsMaximum"}),
    [](const ::testing::TestParamInfo<RegionLimitCase>& info) { return std::string(info.param.name); });

TEST_F(EditorControl, newRegionsAreNamedByKindAndPositionWithTheirKindsSettings)
{
    // Set before any region is made, because a region's attributes are already filled in when
    // AddRegion returns.
    host.Settings().language = NLanguage::Turkce;
    NewScreen();
    AddProgram();
    AddRegion(NRegion::Text);
    AddRegion(NRegion::Text);
    NRegion* clock = AddRegion(NRegion::Clock);
    // The number is the position among all regions, not among clocks: two texts come first.
    EXPECT_EQ(clock->Document().name, "[Clock] 2");
    EXPECT_EQ(clock->Document().GetAttribute("HourHand"), 2);
    NRegion* time = AddRegion(NRegion::Time);
    EXPECT_EQ(time->Document().GetAttribute("weekStyle"), 3);
    EXPECT_EQ(time->Document().GetAttribute("showDate"), 1);
    NRegion* count = AddRegion(NRegion::Countdown);
    EXPECT_EQ(count->Document().GetAttribute("Unit"), 8);
    EXPECT_EQ(count->Document().GetAttribute("dispLang"), 2);
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::CountdownPanel));
    EXPECT_EQ(count->Node()->data(0, NControl::ImageIndexRole).toInt(), 23);
}

TEST_F(EditorControl, regionsKeepTreeAndListsInStepThroughAddAndDelete)
{
    NewScreen();
    AddProgram();
    for (int i = 0; i < 4; ++i)
        AddRegion(NRegion::Text);
    ExpectTreeMatchesModel(*control, tree);
    // Positions in the list as it shrinks: 0, 1, 2, 3 loses 1, then 0, 2, 3 loses 3, then 0, 2
    // loses 0, and text 2 is left.
    for (int r : {1, 2, 0}) {
        Click(0, 0, r);
        ExpectSelectionFollowsModel(*control, tree);
        control->DeleteCurrentRegion();
        ExpectTreeMatchesModel(*control, tree);
        ExpectSelectionFollowsModel(*control, tree);
        // The program stays current when its region goes; only the region selection is cleared.
        EXPECT_EQ(control->GetCurrentProgram()->GetCurrentRegionIndex(), -1);
    }
    NProgram* program = control->GetCurrentProgram();
    ASSERT_EQ(program->GetRegionCount(), 1);
    EXPECT_EQ(program->GetRegion(0)->Document().name, "[text] 2");
}

TEST_F(EditorControl, closingScreensRenumbersAndKeepsACurrentScreen)
{
    struct Case {
        const char* name;
        int current;
        int closed;
        int currentAfter; // position of the screen current afterwards
    };
    // Closing a screen before the current one moves its position down by one (2 becomes 1). When
    // the current one is closed, the next screen takes its place, or the new last one if there is
    // no next.
    const Case cases[] = {
        {"firstWhileLastCurrent", 2, 0, 1},  {"middleWhileMiddleCurrent", 1, 1, 1},
        {"lastWhileLastCurrent", 2, 2, 1},   {"lastWhileFirstCurrent", 0, 2, 0},
        {"firstWhileFirstCurrent", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new control is built on the same tree before the old one is destroyed. This works
        // because each case closes all its screens at the end.
        control = std::make_unique<NControl>(&tree, host);
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << NewScreen()->Document().GetFileName();
        Click(c.current);
        // Read beforehand, as the file object is gone once the screen is closed.
        const QString closedPath = control->GetFile(c.closed)->ProjectPath();
        names.removeAt(c.closed);
        control->CloseFile(c.closed);

        EXPECT_TRUE(QFileInfo::exists(closedPath)); // written on closing
        ASSERT_EQ(control->GetFileCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(control->GetFile(i)->Document().GetFileName(), names[i]);
        EXPECT_EQ(control->GetCurrentIndex(), c.currentAfter);
        EXPECT_EQ(host.area.subWindowList().size(), 2);
        ExpectTreeMatchesModel(*control, tree);
        ExpectSelectionFollowsModel(*control, tree);
        EXPECT_EQ(host.area.activeSubWindow(), control->GetCurrentFile()->Window());
        // From the back, so that closing position 1 does not shift the screen at 0.
        control->CloseFile(1);
        control->CloseFile(0);
        EXPECT_EQ(control->GetCurrentIndex(), -1);
        EXPECT_EQ(host.hostedFrame, nullptr);
        EXPECT_FALSE(host.languageRefresh);
        ExpectTreeMatchesModel(*control, tree);
        // Closing wrote these files too. They are removed so that the next case finds the same
        // names free; the first closed screen is no longer in the list and is removed by its path.
        for (const QString& name : names)
            QFile::remove(host.Settings().ProjectFolder + name);
        QFile::remove(closedPath);
    }
}

TEST_F(EditorControl, openingReadsProgramsAndAnOpenFileIsBroughtForward)
{
    const QString first = WriteProject("first.qzl", 3);
    const QString second = WriteProject("second.qzl", 1);
    control->OpenFile(first);
    control->OpenFile(second);
    // A missing file adds no screen and leaves the current one alone.
    control->OpenFile(host.Settings().ProjectFolder + "missing.qzl");
    ASSERT_EQ(control->GetFileCount(), 2);
    EXPECT_EQ(control->GetCurrentIndex(), 1);
    EXPECT_EQ(control->GetFile(0)->GetProgramCount(), 3);
    EXPECT_EQ(control->GetFile(0)->GetProgram(2)->GetRegion(0)->Document().name, "region of 2");
    ExpectTreeMatchesModel(*control, tree);

    // Another spelling of the same path. Comparing the strings would open the file twice; instead
    // the open screen becomes current.
    control->OpenFile(host.Settings().ProjectFolder + "./first.qzl");
    EXPECT_EQ(control->GetFileCount(), 2);
    EXPECT_EQ(control->GetCurrentIndex(), 0);
    EXPECT_EQ(host.area.activeSubWindow(), control->GetFile(0)->Window());
    ExpectSelectionFollowsModel(*control, tree);
}

TEST_F(EditorControl, aProjectFileThatCannotBeReadIsNotOpenedAndNotOverwritten)
{
    const QString path = host.Settings().ProjectFolder + "broken.qzl";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The width is not a number, so reading fails although the XML is well formed.
    file.write("<qzfile><screen width=\"wide\"/></qzfile>");
    file.close();
    control->OpenFile(path);
    EXPECT_EQ(control->GetFileCount(), 0);
    ASSERT_EQ(host.tips.size(), 1);
    // Destroying the control writes open screens, which would replace the file if a broken one had
    // stayed in the list.
    control.reset();
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("<qzfile><screen width=\"wide\"/></qzfile>"));
}

// Each refusal was silent: the label just went back.
TEST_F(EditorControl, renameFollowsTheDocumentAndRefusesOtherNamesWithATipSayingWhy)
{
    NFile* a = NewScreen();
    NFile* b = NewScreen();
    // Only a is saved, so b's name is held by an open screen and not by a file; the two refusals
    // give different tips.
    ASSERT_TRUE(a->Save().ok());
    WriteProject("taken.qzl");
    const QString folder = QDir::toNativeSeparators(host.Settings().ProjectFolder);
    const QString own = QDir::toNativeSeparators(a->ProjectPath());
    // A name already in use is reported with the path it would have led to, a name with a folder
    // part with the screen's present path.
    const struct {
        QString name;
        QString tip;
    } refused[] = {
        {"taken.qzl", folder + "taken.qzl: " + Tip("FileExists")},
        // open, not yet on disk
        {b->Document().GetFileName(), folder + b->Document().GetFileName() + ": " + Tip("ScreenAlreadyOpen")},
        {"../up.qzl", own + ": " + Tip("FileNameInvalid")},
        {"sub/a.qzl", own + ": " + Tip("FileNameInvalid")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name.toStdString());
        host.tips.clear();
        EXPECT_FALSE(a->Rename(c.name));
        // Joining the tips also catches a second, unexpected one.
        EXPECT_EQ(host.tips.join('\n').toStdString(), c.tip.toStdString());
        EXPECT_EQ(a->Node()->text(0), "[screen]-1.qzl");
    }
    host.tips.clear();
    EXPECT_TRUE(a->Rename("[screen]-1.qzl")) << "its own name changes nothing";
    EXPECT_TRUE(host.tips.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a->ProjectPath()));

    // A rename moves the file on disk as well: the old name is gone and the document, window title
    // and tree node take the new one.
    EXPECT_TRUE(a->Rename("lobby.qzl"));
    EXPECT_EQ(a->Window()->windowTitle(), "lobby.qzl");
    EXPECT_EQ(a->Node()->text(0), "lobby.qzl");
    EXPECT_TRUE(QFileInfo::exists(host.Settings().ProjectFolder + "lobby.qzl"));
    EXPECT_FALSE(QFileInfo::exists(host.Settings().ProjectFolder + "[screen]-1.qzl"));
    ExpectTreeMatchesModel(*control, tree);
}

TEST_F(EditorControl, saveAsAddsTheExtensionOnlyWhenItIsMissing)
{
    NFile* file = NewScreen();
    const QString folder = host.folder.path() + "/";
    struct Case {
        const char* given;
        const char* written;
    };
    // The extension is matched without regard to case, so "LOUD.QZL" stays as it is. Another
    // extension is kept and added to: "notes.txt" becomes "notes.txt.qzl".
    for (const Case& c : {Case{"plain", "plain.qzl"}, Case{"LOUD.QZL", "LOUD.QZL"}, Case{"notes.txt", "notes.txt.qzl"}}) {
        ASSERT_TRUE(file->SaveAs(folder + c.given).ok());
        EXPECT_TRUE(QFileInfo::exists(folder + c.written)) << c.given;
    }
    // Saving elsewhere writes a copy; the open document keeps its own name.
    EXPECT_EQ(file->Document().GetFileName(), "[screen]-1.qzl");
}

TEST_F(EditorControl, leavingWritesEveryProjectAndRemembersItInListOrder)
{
    NFile* a = NewScreen();
    NFile* b = NewScreen();
    // Collected first, since the screens go with the control.
    const QStringList paths{a->ProjectPath(), b->ProjectPath()};
    control.reset();
    EXPECT_TRUE(QFileInfo::exists(paths[0]));
    EXPECT_TRUE(QFileInfo::exists(paths[1]));
    ASSERT_EQ(host.Settings().GetItemCount(), 2);
    EXPECT_EQ(host.Settings().IndexOf(0), paths[0]);
    EXPECT_EQ(host.Settings().IndexOf(1), paths[1]);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(host.area.subWindowList().isEmpty());
}

// A full disk stands in for every reason a save fails; it stops root too.
// Closing a screen that cannot be saved asks, naming the file, what would be
// lost and where else it can be saved; Cancel keeps it open, OK closes it.
TEST_F(EditorControl, closingAScreenThatCannotBeSavedAsksWhetherToLoseItsChanges)
{
    // The %1 is added so that the suggested folder shows up in the question, where it can be
    // checked.
    host.SetText("ScreenNotSavedClose", Tip("ScreenNotSavedClose") + " %1");
    NFile* file = NewScreen();
    ASSERT_TRUE(file->Save().ok());
    const QString path = file->ProjectPath();
    const QByteArray saved = FileBytes(path);
    // Makes the document differ from its saved copy. Without a change closing would not try to
    // write, and there would be nothing to ask about.
    file->Document().width = 64;
    {
        // Lives until the end of the block, so both attempts to close run under the limit and the
        // checks after it do not.
        const FileSizeLimit full(64);
        host.answers = {false};
        control->CloseFile(0);
        ASSERT_EQ(host.questions.size(), 1);
        const QString question = host.questions[0];
        EXPECT_TRUE(question.startsWith(path + ": " + Tip("ScreenNotSavedClose") + " "
                                        + host.Settings().ProjectFolder + "\n"))
            << "names the file and where it can be saved instead: " << question.toStdString();
        EXPECT_TRUE(question.contains("\n" + path + ": ")) << "then why it failed: " << question.toStdString();
        EXPECT_EQ(control->GetFileCount(), 1) << "Cancel keeps the screen open to be saved elsewhere";
        EXPECT_EQ(host.area.subWindowList().size(), 1);
        ExpectTreeMatchesModel(*control, tree);

        // The same close again with the other answer; it asks a second time because the change is
        // still unsaved.
        host.answers = {true};
        control->CloseFile(0);
        EXPECT_EQ(host.questions.size(), 2);
        EXPECT_EQ(control->GetFileCount(), 0) << "OK closes it without its changes";
        EXPECT_TRUE(host.area.subWindowList().isEmpty());
    }
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_TRUE(host.tips.isEmpty());
    EXPECT_EQ(FileBytes(path), saved) << "the old file stays whole";
}

// When the project folder is what refused the save, the question suggests a
// folder the user can write to instead (here the home folder of a fresh home).
TEST_F(EditorControl, aScreenThatCannotBeSavedIsSuggestedAFolderThatTakesFiles)
{
    // With the text reduced to %1, the first line of the question is just the path, a colon and
    // the folder.
    host.SetText("ScreenNotSavedClose", "%1");
    // Locals are destroyed in reverse order, so this folder outlives the two variables pointing
    // into it.
    const QTemporaryDir home;
    const EnvironmentValue homeValue("HOME", QFile::encodeName(home.path()));
    const EnvironmentValue configValue("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    NFile* file = NewScreen();
    ASSERT_TRUE(file->Save().ok());
    file->Document().width = 64;
    // Comes after the save, which still needs a writable folder. Some accounts can write
    // regardless of permissions, hence the skip.
    const ReadOnlyFolder readOnly(host.Settings().ProjectFolder);
    if (!readOnly.failure().isEmpty())
        GTEST_SKIP() << "no folder can be made read-only here: " << readOnly.failure().toStdString();

    host.answers = {false};
    control->CloseFile(0);
    ASSERT_EQ(host.questions.size(), 1);
    const QString question = host.questions[0];
    const QString prefix = file->ProjectPath() + ": ";
    ASSERT_TRUE(question.startsWith(prefix)) << question.toStdString();
    // The first line after the prefix is the suggested folder; what follows the line break is the
    // reason for the failure.
    const QString named = QDir::fromNativeSeparators(question.mid(prefix.size()).section('\n', 0, 0));
    // Making a real file is a stronger check than asking for permissions. QTemporaryFile fills in
    // the X's and removes the file again.
    QTemporaryFile probe(QDir(named).filePath("probe-XXXXXX"));
    EXPECT_TRUE(probe.open()) << "the folder suggested takes no file: " << question.toStdString();
    EXPECT_EQ(control->GetFileCount(), 1);
}

// A screen with nothing to save is not written, so a save that would fail
// does not stand in the way of closing it or of leaving.
TEST_F(EditorControl, aScreenWithoutChangesIsNotWrittenOnCloseOrAtExit)
{
    NFile* first = NewScreen();
    NFile* second = NewScreen();
    ASSERT_TRUE(first->Save().ok());
    ASSERT_TRUE(second->Save().ok());
    EXPECT_FALSE(first->HasUnsavedChanges());
    const QStringList paths{first->ProjectPath(), second->ProjectPath()};
    const QByteArray saved = FileBytes(paths[0]);
    {
        // Any write would fail here and raise a question or an error, so their absence shows that
        // none was tried.
        const FileSizeLimit full(64);
        control->CloseFile(0);
        EXPECT_EQ(control->GetFileCount(), 1);
        EXPECT_TRUE(control->SaveBeforeExit());
        control.reset();
    }
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(FileBytes(paths[0]), saved);
    // The first screen was closed earlier, so only the second was still open to be remembered.
    ASSERT_EQ(host.Settings().GetItemCount(), 1);
    EXPECT_EQ(host.Settings().IndexOf(0), paths[1]);
}

// Before the program ends, every changed screen is saved; one that cannot be
// is named in a question, and Cancel keeps the program running. When the
// user lets it go, it is not tried again as the editor goes. Without that
// question (the window went without a close), it is named as lost.
TEST_F(EditorControl, leavingAsksAboutAChangedScreenThatCannotBeSavedOrNamesItAsLost)
{
    NFile* file = NewScreen();
    ASSERT_TRUE(file->Save().ok());
    const QString path = file->ProjectPath();
    const QByteArray saved = FileBytes(path);
    file->Document().width = 64;
    {
        const FileSizeLimit full(64);
        // One answer for each call of SaveBeforeExit: the first cancels and returns false, the
        // second lets the changes go and returns true.
        host.answers = {false, true};
        EXPECT_FALSE(control->SaveBeforeExit());
        ASSERT_EQ(host.questions.size(), 1);
        EXPECT_TRUE(host.questions[0].startsWith(path + ": " + Tip("ScreenNotSavedExit") + "\n"))
            << host.questions[0].toStdString();
        EXPECT_TRUE(control->SaveBeforeExit());
        // The answer has to be remembered up to here; a new attempt to save would fail and be
        // reported as an error.
        control.reset();
        EXPECT_EQ(host.questions.size(), 2);
        EXPECT_TRUE(host.errors.isEmpty()) << "the user already let the changes go";
    }
    EXPECT_EQ(FileBytes(path), saved);

    control = std::make_unique<NControl>(&tree, host);
    control->OpenFile(path);
    ASSERT_EQ(control->GetFileCount(), 1);
    control->GetFile(0)->Document().width = 64;
    {
        const FileSizeLimit full(64);
        // Destroyed without SaveBeforeExit, so nobody was asked and the loss can only be reported,
        // no longer prevented.
        control.reset();
    }
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith(Tip("ScreenNotSavedOnExit") + "\n")) << host.errors[0].toStdString();
    EXPECT_TRUE(host.errors[0].contains(path)) << host.errors[0].toStdString();
    EXPECT_EQ(tree.topLevelItemCount(), 0) << "the program still ends";
    EXPECT_EQ(FileBytes(path), saved);
}

TEST_F(EditorControl, selectingHostsTheMatchingPanelAndProgramArea)
{
    NFile* file = NewScreen();
    NProgram* program = AddProgram();
    AddRegion(NRegion::Text);
    Click(0);
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::ScreenPanel));
    // With the screen itself selected, its window shows no program area.
    EXPECT_EQ(file->Window()->HostedPanel(), nullptr);
    Click(0, 0);
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::ProgramPanel));
    EXPECT_EQ(file->Window()->HostedPanel(), program->AreaPanel());
    // Selecting the program clears the region selected when it was added.
    EXPECT_EQ(program->GetCurrentRegionIndex(), -1);
    Click(0, 0, 0);
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::TextPanel));
    EXPECT_EQ(program->GetCurrentRegionIndex(), 0);
    EXPECT_FALSE(host.busy);
    // Out of range, so the selection stays as it was.
    control->SelectRegion(0, 0, 5); // a position that names nothing
    EXPECT_EQ(program->GetCurrentRegionIndex(), 0);
}

TEST_F(EditorControl, aZoomEventIsClampedAndRelaysTheRegionControls)
{
    NFile* file = NewScreen();
    AddProgram();
    NRegion* region = AddRegion(NRegion::Text);
    region->SetWidth(40);
    // The zoom is kept within 1 to 3: 5 is stored as 3 and 0 as 1. The region's control is its
    // width times the zoom, so 40 gives 120, 40 and 80. Each step changes the stored value, so a
    // missing relayout would show.
    for (auto [given, stored] : {std::pair{5, 3}, std::pair{0, 1}, std::pair{2, 2}}) {
        file->OnWindowZoom(given);
        EXPECT_EQ(file->Document().preview, stored);
        EXPECT_EQ(region->Control()->width(), 40 * stored);
    }
}

TEST_F(EditorControl, activatingAScreenWindowBringsTreeAndPanelInLine)
{
    NFile* first = NewScreen();
    AddProgram();
    NRegion* region = AddRegion(NRegion::Text);
    NewScreen();
    EXPECT_EQ(control->GetCurrentIndex(), 1);
    // The reverse direction: the window is activated and the tree has to follow. The checks come
    // right after without running the event loop, so the control must react within this call. It
    // also returns to the region last selected in that screen.
    host.area.setActiveSubWindow(first->Window());
    EXPECT_EQ(control->GetCurrentIndex(), 0);
    EXPECT_EQ(control->GetCurrentRegion(), region);
    EXPECT_EQ(tree.currentItem(), region->Node());
    EXPECT_EQ(host.hostedFrame, control->GetPanel(NControl::TextPanel));
    EXPECT_FALSE(host.busy);
}
