// A number typed into a panel's field and not confirmed with Return is what
// every command uses: a shortcut, a tool button or a close box leaves the
// focus in the field, and the command must not read the screen without it.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include "AppFixture.h"
#include "BackgroundTextEditor.h"
#include "BackgroundValuePanel.h"
#include "CloseBox.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RegionKindPanel.h"
#include "StartupForms.h"
#include "RichTextStyle.h"
#include "TExportFileForm.h"
#include "TG_NWindow.h"
#include "TMainForm.h"
#include "TNCountDownParams.h"
#include "TNPreviewForm.h"
#include "TNProgParams.h"
#include "TNTempParams.h"
#include "TNTextParams.h"
#include "TScreenSettingForm.h"

namespace {

// A number field of a parameter panel, the node whose panel shows it, what
// is typed into it and what the screen keeps once it is confirmed.
struct Field {
    const char* name;
    int program;
    int region; // -1: the program's own panel
    // Typed after the field has been emptied; "" therefore stands for a field left empty.
    const char* typed;
    // The number after the field's limits were applied. It must differ from what the project
    // starts with, which Start checks.
    qint64 kept;
    QWidget* (*widget)(QWidget* panel);
    // Takes any document, so the same reader serves the open screen and a copy loaded back from
    // disk.
    qint64 (*value)(const NqzFile& screen);
};

// This cast and those below are unchecked. They hold only while the program and region in the
// table of fields select a node whose panel is of that type.
QWidget* regionX(QWidget* panel) { return static_cast<RegionKindPanel*>(panel)->EditX; }
QWidget* regionWidth(QWidget* panel) { return static_cast<RegionKindPanel*>(panel)->EditW; }
QWidget* dwellTime(QWidget* panel) { return static_cast<TNTextParams*>(panel)->DwellTime; }
QWidget* programId(QWidget* panel) { return static_cast<TNProgParams*>(panel)->IDLabel; }
QWidget* correction(QWidget* panel) { return static_cast<TNTempParams*>(panel)->TempAdjust; }

// Hands out a modifiable region even from a const screen: the project writer sets values through
// it and the field readers use it too. The program must exist and have a region.
NqzRegion& regionOf(const NqzFile& screen, int program)
{
    return *screen.GetProgram(program)->GetRegion(0);
}

qint64 temperatureCorrection(const NqzFile& screen)
{
    return regionOf(screen, 1).GetAttribute(QStringLiteral("TempAdjust"));
}

// The kept numbers follow from the project below. A region 32 wide on a screen 128 wide can start
// at 96 at most, so 999 and 99999 both become 96. An empty x becomes 0, but an empty width becomes
// 8, just as a typed 0 does. A dwell time of 300 stops at 255, and a lone "-" counts as 0. The
// order matters: the last test of the file takes entry 10 by its index.
const Field fields[] = {
    {"region x", 0, 0, "24", 24, regionX, [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionX; }},
    {"region x beyond the screen", 0, 0, "999", 96, regionX,
     [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionX; }},
    {"region x emptied", 0, 0, "", 0, regionX, [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionX; }},
    {"region x far beyond the screen", 0, 0, "99999", 96, regionX,
     [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionX; }},
    {"region width", 0, 0, "40", 40, regionWidth, [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionW; }},
    {"region width emptied", 0, 0, "", 8, regionWidth,
     [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionW; }},
    {"region width 0", 0, 0, "0", 8, regionWidth, [](const NqzFile& s) -> qint64 { return regionOf(s, 0).RegionW; }},
    {"text dwell time beyond its range", 2, 0, "300", 255, dwellTime,
     [](const NqzFile& s) -> qint64 { return regionOf(s, 2).DwellTime; }},
    {"program ID", 0, -1, "42", 42, programId, [](const NqzFile& s) -> qint64 { return s.GetProgram(0)->ID; }},
    {"program ID emptied", 1, -1, "", 0, programId, [](const NqzFile& s) -> qint64 { return s.GetProgram(1)->ID; }},
    {"temperature correction", 1, 0, "-7", -7, correction, temperatureCorrection},
    {"temperature correction emptied", 1, 0, "", 0, correction, temperatureCorrection},
    {"temperature correction a sign alone", 1, 0, "-", 0, correction, temperatureCorrection},
    {"temperature correction beyond its range", 1, 0, "999", TNTempParams::AdjustLimit, correction,
     temperatureCorrection},
};

// The project every case starts from, a 128 x 32 screen: a time region 32
// wide, 16 from the left edge, a temperature region corrected by 5, a text
// region and a countdown region, each the one region of its program.
QString writeProject(const QString& folder)
{
    // The folder has to exist before the screen is saved into it.
    QDir().mkpath(folder);
    NqzFile screen;
    screen.SetFolder(folder + "/");
    screen.SetFileName(QStringLiteral("Hall.qzl"));
    // The order in which programs are added fixes the indices used in the tables of fields: 0
    // time, 1 temperature, 2 text, 3 countdown.
    NqzRegion* time = screen.AddProgram()->AddRegion(NqzRegion::KindTime);
    time->RegionX = 16;
    time->RegionW = 32;
    time->RegionH = 32;
    for (quint32 kind : {NqzRegion::KindTemperature, NqzRegion::KindText, NqzRegion::KindCountdown}) {
        NqzRegion* region = screen.AddProgram()->AddRegion(kind);
        region->RegionW = 128;
        region->RegionH = 32;
        region->plainText = "hello";
    }
    // Starts from a number other than 0; otherwise an emptied correction, kept as 0, would look
    // the same as an entry that got lost.
    regionOf(screen, 1).SetAttribute(QStringLiteral("TempAdjust"), 5);
    // EXPECT and not ASSERT, since gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(screen.Save().ok());
    return screen.GetPath();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the file into a new document, so the answer comes from disk and not from the open window.
// A file that cannot be read is reported and gives nullopt, which equals no expected number.
std::optional<qint64> savedValue(const QString& path, const Field& field)
{
    NqzFile saved;
    if (!saved.LoadFromFile(path).ok()) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return std::nullopt;
    }
    return field.value(saved);
}

// One case: a window opened on the project, with the field's node selected
// and the number typed into the field, the focus left there.
struct Case {
    explicit Case(const Field& f) : field(f) {}

    // A reference, so the field must outlive the case; the entries of the constant table do.
    const Field& field;
    QString path;
    QString folder;
    // Empty until Start opens the window. The accessors below go through it and may be called only
    // after that.
    std::unique_ptr<AppWindow> app;
    // Becomes null by itself when the window deletes the field, so a check made after a command
    // can tell that the field is gone.
    QPointer<QWidget> edit;

    TMainForm* m() const { return app->window.get(); }
    // File 0 is the project, the one file the window is opened with.
    NFile* screen() const { return m()->Control()->GetFile(0); }
    const NqzFile& document() const { return screen()->Document(); }
    NqzProgram* program() const { return document().GetProgram(field.program); }
    // What the screen holds for the field now.
    qint64 current() const { return field.value(document()); }
};

// Gives the text as the user sees it. Spin boxes and date fields are no QLineEdit, so they are
// asked first; anything else, a deleted field included, gives an empty string.
QString shownIn(const QWidget* field)
{
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    return edit ? edit->text() : QString();
}

void clickTool(QToolBar* bar, QAction* action)
{
    // The click goes to the button on the bar and not to the action, so the focus is treated as it
    // is for a user. A button that did not fit on the bar would be hidden and fail the check
    // below.
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickMenuItem(QMenu* menu, QAction* item)
{
    // The menu may open only after the opening click has returned, hence the wait. If it fails,
    // only this helper returns; the test stops at its own check for fatal failures.
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); })) << menu->objectName().toStdString();
    // The pointer is moved first, so that the menu has the item under it when the button goes
    // down.
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Opens a menu of the menu bar with a click, then clicks its item.
void clickMainMenu(TMainForm* m, QMenu* menu, QAction* item)
{
    QMenuBar* bar = m->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    clickMenuItem(menu, item);
}

void clickTreeMenu(TMainForm* m, QTreeWidgetItem* node, QMenu* menu, QAction* item)
{
    // visualItemRect is given in the viewport's coordinates, so the click has to go to the
    // viewport and not to the tree itself.
    QTest::mouseClick(m->treeView->viewport(), Qt::RightButton, {}, m->treeView->visualItemRect(node).center());
    clickMenuItem(menu, item);
}

// Answers the next save dialog with `path`, the whole path at once.
void answerSaveDialog(const QString& path)
{
    // Must be set up before the command that opens the dialog, because a modal dialog holds up the
    // caller until it is closed. The path is captured by value since the handler runs after this
    // function has returned.
    onNextModal([path](QWidget* dialog) {
        auto* save = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(save, nullptr);
        // The name is that of the entry in Qt's own file dialog; a native dialog has no such
        // child.
        save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog declares accept() protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(save)->accept();
    });
}

// Waits until the screen has been closed and gives what its file holds.
std::optional<qint64> savedOnClose(Case& c)
{
    // The screen's node leaves the tree when the screen closes, so an empty tree is the sign that
    // the file can be read.
    if (!waitFor([&] { return c.m()->treeView->topLevelItemCount() == 0; })) {
        ADD_FAILURE() << "the screen did not close";
        return std::nullopt;
    }
    return savedValue(c.path, c.field);
}

// The value that `output`, made by the command, was made with: the screen's,
// when the screen made the same bytes again.
std::optional<qint64> madeFrom(const Case& c, const QByteArray& output, const QByteArray& again)
{
    // Two things can go wrong. If the command sent bytes made with a correction of 5 and the
    // screen took the typed -7 afterwards, the bytes differ and this fails. If the field never
    // gave its number, the bytes agree, but the value returned is still 5 and the caller's
    // comparison fails.
    if (output != again) {
        ADD_FAILURE() << "the command used the screen as it was before the field gave its value";
        return std::nullopt;
    }
    return c.current();
}

QByteArray image(const Case& c)
{
    QByteArray bytes;
    c.document().WriteImage(bytes);
    return bytes;
}

// One way of giving a command, and what the command used of the field, read
// from its output: a file, the bytes sent or exported, or what a dialog was
// shown.
struct Way {
    // What becomes of the window and its focus: a dialog, a menu of the tree
    // or a closed screen takes the focus from the field for good.
    enum After { FocusStays, FocusMoves, ScreenCloses };

    const char* name;
    // Gives nullopt after reporting a failure, so a way that could not be carried out never passes
    // as a value.
    std::function<std::optional<qint64>(Case&)> run;
    // Tells the test which checks still make sense once the command has run.
    After after;
};

// Commands that read the screen, each given every way the window offers.
struct Commands {
    const char* name;
    QList<Way> ways;
};

std::optional<qint64> saveByShortcut(Case& c)
{
    // The key goes to the field itself, so the shortcut has to get past a field that is being
    // edited.
    QTest::keyClick(c.edit, Qt::Key_S, Qt::ControlModifier);
    return savedValue(c.path, c.field);
}

// What Return itself makes of the entry: the number every other way must keep.
std::optional<qint64> returnThenSave(Case& c)
{
    QTest::keyClick(c.edit, Qt::Key_Return);
    return saveByShortcut(c);
}

std::optional<qint64> saveFromFileMenu(Case& c)
{
    clickMainMenu(c.m(), c.m()->fMenu, c.m()->fSave);
    return savedValue(c.path, c.field);
}

std::optional<qint64> saveFromTreeMenu(Case& c)
{
    clickTreeMenu(c.m(), c.m()->treeView->topLevelItem(0), c.m()->fileMenu, c.m()->pfSave);
    return savedValue(c.path, c.field);
}

std::optional<qint64> saveAsByShortcut(Case& c)
{
    const QString copy = c.folder + "/Copy.qzl";
    answerSaveDialog(copy);
    QTest::keyClick(c.edit, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    // Reads the copy, not the project: the typed number has to be in the file the command wrote.
    return savedValue(copy, c.field);
}

std::optional<qint64> closeBox(Case& c)
{
    clickCloseBox(c.m()->mdiArea->subWindowList().value(0));
    return savedOnClose(c);
}

std::optional<qint64> closeFromTreeMenu(Case& c)
{
    clickTreeMenu(c.m(), c.m()->treeView->topLevelItem(0), c.m()->fileMenu, c.m()->pfClose);
    return savedOnClose(c);
}

std::optional<qint64> closeTheWindow(Case& c)
{
    c.m()->close();
    return savedValue(c.path, c.field);
}

std::optional<qint64> exitFromFileMenu(Case& c)
{
    clickMainMenu(c.m(), c.m()->fMenu, c.m()->fExit);
    // The window may close only after the click on the menu item has returned, so the file is read
    // once the window is hidden.
    if (!waitFor([&] { return !c.m()->isVisible(); }))
        ADD_FAILURE() << "File > Exit left the window open";
    return savedValue(c.path, c.field);
}

std::optional<qint64> screenSettingsByShortcut(Case& c)
{
    std::optional<qint64> shown;
    // The handler runs while the key press below is still being handled, so the captured locals
    // are alive. It notes the value at the moment the dialog is up, before rejecting it; another
    // dialog leaves `shown` empty and is reported.
    onNextModal([&](QWidget* dialog) {
        if (qobject_cast<TScreenSettingForm*>(dialog))
            shown = c.current();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(c.edit, Qt::Key_F5);
    if (!shown)
        ADD_FAILURE() << "F5 showed no screen settings";
    return shown;
}

std::optional<qint64> sendFromToolBar(Case& c)
{
    // Both ends are set to the same speed, and the line must be open before Send is clicked.
    FakeSerialController controller(57600);
    NCommBox& box = *c.m()->CommBox();
    box.SetPortName(controller.portName());
    box.SetBaudrate(57600);
    box.SetActive(true);
    if (!controller.ok() || !QTest::qWaitFor([&] { return box.IsOpen(); }, kWaitLimitMs)) {
        ADD_FAILURE() << "no serial line to the fake controller";
        return std::nullopt;
    }
    clickTool(c.m()->addiBar, c.m()->sendProj);
    const bool heard = controller.waitForHeard(1, kWaitLimitMs);
    // The line is switched off before the result is judged, so it is closed on the failing path as
    // well.
    box.SetActive(false);
    if (!heard) {
        ADD_FAILURE() << "the controller heard nothing";
        return std::nullopt;
    }
    // The first frame heard is compared with packet 0 built anew from the screen as it is now.
    QByteArray packet;
    c.program()->WritePacket(packet, 0);
    return madeFrom(c, controller.heardFrames().front().data, packet);
}

std::optional<qint64> exportToDiskFromToolBar(Case& c)
{
    QTemporaryDir usb;
    // Makes the temporary folder the place to export to. The variable belongs to the whole
    // process, so it is removed right after the command and cannot lead a later case to a deleted
    // folder.
    qputenv("VELMORA_REMOVABLE", usb.path().toLocal8Bit());
    onNextModal([](QWidget* dialog) {
        auto* form = qobject_cast<TExportFileForm*>(dialog);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->exportFile, Qt::LeftButton);
    });
    clickTool(c.m()->addiBar, c.m()->exportFile);
    qunsetenv("VELMORA_REMOVABLE");
    QFile exported(usb.filePath("default.qzs"));
    if (!exported.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "nothing exported";
        return std::nullopt;
    }
    return madeFrom(c, exported.readAll(), image(c));
}

std::optional<qint64> exportToFileFromFileMenu(Case& c)
{
    const QString path = c.folder + "/out.qzs";
    answerSaveDialog(path);
    clickMainMenu(c.m(), c.m()->fMenu, c.m()->fExportQZS);
    QFile exported(path);
    if (!exported.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "nothing exported";
        return std::nullopt;
    }
    return madeFrom(c, exported.readAll(), image(c));
}

std::optional<qint64> previewFromToolBar(Case& c)
{
    // The played block is copied out while the preview is open, because the dialog is closed in
    // the same handler. Another dialog leaves it empty, which is reported below.
    QByteArray played;
    onNextModal([&](QWidget* dialog) {
        if (dialog == NPreviewForm)
            played = NPreviewForm->Params().programBlock;
        dialog->close();
    });
    clickTool(c.m()->previewBar, c.m()->preveiwBtn);
    if (played.isEmpty()) {
        ADD_FAILURE() << "no preview";
        return std::nullopt;
    }
    // The block is made once more from the present screen, with the send data built first, to
    // compare it with what was played.
    NProgram* program = c.screen()->GetProgram(c.field.program);
    program->BuildSendData();
    QByteArray again;
    program->Document().WriteBlock(again, 0);
    return madeFrom(c, played, again);
}

// This command writes nothing to compare, so the screen's value after the switch is the result:
// changing all the captions must not lose the entry.
std::optional<qint64> switchLanguageFromMenu(Case& c)
{
    clickMainMenu(c.m(), c.m()->lMenu, c.m()->languageItems[NLanguage::SimplifiedChinese]);
    if (c.m()->Language().Language() != NLanguage::SimplifiedChinese)
        ADD_FAILURE() << "the language did not switch";
    return c.current();
}

// Each group becomes a test of its own under its name, so that name may hold only letters and
// digits. The names of the ways are free text for failure messages.
const Commands commands[] = {
    {"SaveAndSaveAs",
     {{"Return, then Ctrl+S", returnThenSave, Way::FocusStays},
      {"Ctrl+S", saveByShortcut, Way::FocusStays},
      {"File > Save", saveFromFileMenu, Way::FocusStays},
      {"the tree's Save", saveFromTreeMenu, Way::FocusMoves},
      {"Ctrl+Alt+S", saveAsByShortcut, Way::FocusMoves}}},
    {"CloseAndExit",
     {{"the screen window's close box", closeBox, Way::ScreenCloses},
      {"the tree's Close", closeFromTreeMenu, Way::ScreenCloses},
      {"closing the main window", closeTheWindow, Way::ScreenCloses},
      {"File > Exit", exitFromFileMenu, Way::ScreenCloses}}},
    {"SendAndExport",
     {{"the tool bar's Send", sendFromToolBar, Way::FocusStays},
      {"the tool bar's Export", exportToDiskFromToolBar, Way::FocusMoves},
      {"File > Export .qzs", exportToFileFromFileMenu, Way::FocusMoves}}},
    {"Preview", {{"the tool bar's Preview", previewFromToolBar, Way::FocusMoves}}},
    {"ScreenSettingsAndLanguage",
     {{"F5", screenSettingsByShortcut, Way::FocusMoves},
      {"the Language menu", switchLanguageFromMenu, Way::FocusStays}}},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Commands.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Commands& commands, std::ostream* out)
{
    *out << commands.name;
}

class UnconfirmedNumber : public ::testing::TestWithParam<Commands>
{
protected:
    // The language files and the settings have to be in place before a window is created. English
    // is set here, so choosing Chinese later is a real switch and choosing English is none.
    UnconfirmedNumber()
    {
        writeLanguageFiles(home.path());
        writeConfig(home.path(), NLanguage::English, false);
    }

    // Opens a fresh copy of the project, selects the field's node with a
    // click and types the field's number, leaving the focus in the field.
    void Start(Case& c, int number)
    {
        // A folder for each number keeps a case from reading the file another case has saved.
        c.folder = home.path() + QStringLiteral("/case%1").arg(number);
        c.path = writeProject(c.folder);
        c.app = std::make_unique<AppWindow>(QStringList{c.path});
        c.app->show();
        TMainForm* m = c.m();
        ASSERT_TRUE(waitFor([&] { return m->treeView->topLevelItemCount() == 1; }));
        // Programs are the children of the screen's node and regions the children of a program. A
        // region of -1 stays on the program's node.
        QTreeWidgetItem* node = m->treeView->topLevelItem(0)->child(c.field.program);
        if (c.field.region >= 0)
            node = node->child(c.field.region);
        // Opens collapsed parents and brings the node into view; otherwise its rectangle could not
        // be clicked.
        m->treeView->scrollToItem(node);
        QTest::mouseClick(m->treeView->viewport(), Qt::LeftButton, {}, m->treeView->visualItemRect(node).center());
        ASSERT_TRUE(waitFor([&] { return m->HostedPanel() && m->HostedPanel()->isVisible(); }));
        c.edit = c.field.widget(m->HostedPanel());
        ASSERT_TRUE(c.edit->isVisible() && c.edit->isEnabled())
            << "the field is not there to type in: visible " << c.edit->isVisible() << ", enabled " << c.edit->isEnabled()
            << ", panel " << m->HostedPanel()->metaObject()->className();
        // If the screen already held the expected number, an entry that got lost would go
        // unnoticed.
        ASSERT_NE(c.current(), c.field.kept) << "the project already holds the number";

        QTest::mouseClick(c.edit, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return c.edit->hasFocus(); }));
        // Real keys are used because setText would not count as the user's editing. For an emptied
        // field Backspace is the last key, since keyClicks sends nothing for "". Return is left
        // out on purpose.
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        QTest::keyClicks(c.edit, QString::fromLatin1(c.field.typed));
    }

    TempAppFolder home;
    RecordingMessages messages;
};

TEST_P(UnconfirmedNumber, isWhatTheCommandsUse)
{
    int number = 0;
    for (const Way& way : GetParam().ways) {
        // Every way is tried with every field, each time in a new window: the 5 ways of saving and
        // the 14 fields make 70 cases.
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string(way.name) + ", " + field.name + " typed " + field.typed);
            Case c(field);
            Start(c, ++number);
            // A fatal assertion inside a helper leaves only that helper. Without this check the
            // way would run on a window that was not set up.
            ASSERT_FALSE(HasFatalFailure());
            const std::optional<qint64> used = way.run(c);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(used, std::optional<qint64>(field.kept));
            // After a close there is neither an open screen nor a field left to look at.
            if (way.after != Way::ScreenCloses) {
                EXPECT_EQ(c.current(), field.kept);
                // The field must show the corrected number as well: after "999" for x it has to
                // read 96.
                EXPECT_EQ(shownIn(c.edit).toStdString(), std::to_string(field.kept)) << "the field shows another number";
            }
            if (way.after == Way::FocusStays) {
                QWidget* focus = QApplication::focusWidget();
                // The focus may rest on a child of the field, so a descendant counts too. The
                // pointer is tested first because the command may have deleted the field.
                EXPECT_TRUE(c.edit && focus && (focus == c.edit || c.edit->isAncestorOf(focus)))
                    << "the focus left the field";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, UnconfirmedNumber, ::testing::ValuesIn(commands),
                         [](const ::testing::TestParamInfo<Commands>& info) { return info.param.name; });

} // namespace

namespace {

// The focus resting in a field the user has not typed into: no command may
// change the screen through it.
struct RestingField {
    const char* name;
    int program;
    // Sets the scene in the region's panel and gives the field.
    QWidget* (*prepare)(QWidget* panel);
};

// The cast holds only for panels with a background editor, so this is for the scenes of program 1.
BackgroundTextEditor* backgroundOf(QWidget* panel)
{
    return static_cast<BackgroundValuePanel*>(panel)->AdvPanel3;
}

// Two paragraphs, "A" and "B", given `first` and `second` with `spacing`,
// then both selected with the caret in the second, which the spacing then
// shows.
QWidget* twoParagraphs(QWidget* panel, QSpinBox* BackgroundTextEditor::*spacing, int first, int second)
{
    // Which spacing is meant comes in as a pointer to member, so one scene serves both the line
    // and the character spacing.
    BackgroundTextEditor* editor = backgroundOf(panel);
    QTextEdit* rve = editor->rve;
    rve->setFocus();
    // Selects whatever is there, so that the "A" replaces it and the document ends up with just
    // the two paragraphs.
    QTest::keyClick(rve, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rve, QStringLiteral("A"));
    QTest::keyClick(rve, Qt::Key_Return);
    QTest::keyClicks(rve, QStringLiteral("B"));
    // Each paragraph's text is selected before its value is set, since the spacing applies to the
    // editor's selection.
    for (const auto& [block, value] : {std::pair{0, first}, std::pair{1, second}}) {
        QTextCursor cursor(rve->document()->findBlockByNumber(block));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        rve->setTextCursor(cursor);
        (editor->*spacing)->setValue(value);
    }
    // A new cursor starts at the beginning, so moving to the end with the anchor kept selects both
    // and leaves the caret in "B". The field then shows 150 while "A" has 100. A command that
    // wrote the shown number back would set both to 150, which is the change the test looks for.
    QTextCursor both(rve->document());
    both.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rve->setTextCursor(both);
    EXPECT_EQ((editor->*spacing)->value(), second) << "the spacing does not show the caret's paragraph";
    return editor->*spacing;
}

// Each paragraph of the background, with its line and character spacing.
QString paragraphs(QWidget* panel)
{
    QString shown;
    for (QTextBlock block = backgroundOf(panel)->rve->document()->begin(); block.isValid(); block = block.next()) {
        shown += QStringLiteral("%1: line %2, characters %3; ")
                     .arg(block.text())
                     .arg(RichTextStyle::LineSpacingOf(block.blockFormat()))
                     .arg(RichTextStyle::CharSpacingOf(block.begin().fragment().charFormat()));
    }
    return shown;
}

// The two values of a scene must differ, or writing one over the other would change nothing. The
// date needs no scene: the panel's field is used as it comes.
const RestingField restingFields[] = {
    {"line spacing", 1,
     [](QWidget* panel) { return twoParagraphs(panel, &BackgroundTextEditor::lineSpacing, 100, 150); }},
    {"character spacing", 1,
     [](QWidget* panel) { return twoParagraphs(panel, &BackgroundTextEditor::charSpacing, 0, 7); }},
    {"countdown target date", 3,
     [](QWidget* panel) -> QWidget* { return static_cast<TNCountDownParams*>(panel)->TargetDate; }},
};

// A command that leaves the window as it was.
struct Command {
    const char* name;
    void (*run)(TMainForm* m);
};

const Command restingCommands[] = {
    {"Help > About",
     [](TMainForm* m) {
         bool shown = false;
         onNextModal([&](QWidget* dialog) {
             shown = true;
             dialog->close();
         });
         QMenuBar* bar = m->menuBar();
         // The entry sits on the menu bar itself and opens the box directly, so there is no menu
         // item to click.
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m->aMenu).center());
         EXPECT_TRUE(shown) << "no about box";
     }},
    {"the current language in the Language menu",
     [](TMainForm* m) { clickMainMenu(m, m->lMenu, m->languageItems[NLanguage::English]); }},
    {"Ctrl+S", [](TMainForm*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }},
};

// Gives the plain tests a suite name of their own while reusing the folder and settings of the
// parameterised fixture. Tests built on it have no parameter and must not call GetParam.
class Resting : public UnconfirmedNumber
{
};

TEST_F(Resting, anUntouchedFieldLeavesTheScreenAsItWas)
{
    int number = 0;
    for (const RestingField& field : restingFields) {
        for (const Command& command : restingCommands) {
            SCOPED_TRACE(std::string(field.name) + ", " + command.name);
            const QString path = writeProject(home.path() + QStringLiteral("/resting%1").arg(++number));
            AppWindow app({path});
            app.show();
            TMainForm* m = app.window.get();
            ASSERT_TRUE(waitFor([&] { return m->treeView->topLevelItemCount() == 1; }));
            QTreeWidgetItem* node = m->treeView->topLevelItem(0)->child(field.program)->child(0);
            m->treeView->scrollToItem(node);
            QTest::mouseClick(m->treeView->viewport(), Qt::LeftButton, {}, m->treeView->visualItemRect(node).center());
            ASSERT_TRUE(waitFor([&] { return m->HostedPanel() && m->HostedPanel()->isVisible(); }));
            QWidget* panel = m->HostedPanel();
            QWidget* edit = field.prepare(panel);
            NFile* screen = m->Control()->GetFile(0);
            // Setting the scene has changed the screen, so it is saved first. Only then do the
            // unsaved flag and the file's bytes give a baseline for the command.
            ASSERT_TRUE(screen->Save().ok());
            const QByteArray saved = readAll(path);
            // The countdown panel has no such paragraphs, so its scene stays empty and is not
            // compared.
            const QString scene = field.program == 1 ? paragraphs(panel) : QString();

            QTest::mouseClick(edit, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
            // Tells a change made by the click from one made by the command that follows.
            ASSERT_FALSE(screen->HasUnsavedChanges()) << "the click alone changed the screen";
            command.run(m);
            ASSERT_FALSE(HasFatalFailure());

            if (field.program == 1) {
                EXPECT_EQ(paragraphs(panel).toStdString(), scene.toStdString());
            }
            EXPECT_FALSE(screen->HasUnsavedChanges());
            // Compared inside EXPECT_TRUE so that a failure does not print the whole file.
            EXPECT_TRUE(readAll(path) == saved) << "the file was written with another screen";
            // The window's own focus: a dialog takes the application's
            // while it is open, and offscreen no window is active after it.
            QWidget* focus = m->focusWidget();
            EXPECT_TRUE(focus && (focus == edit || edit->isAncestorOf(focus))) << "the focus left the field";
        }
    }
}

// A command confirms the entry as Return would, but leaves the cursor where
// it was: the next key adds to the number instead of replacing it.
class Typing : public UnconfirmedNumber
{
};

TEST_F(Typing, onAfterACommandAddsToTheNumber)
{
    // Picked by position, so the name is checked next: an entry inserted higher up in the table
    // would shift it.
    Case c(fields[10]);
    ASSERT_STREQ(c.field.name, "temperature correction");
    Start(c, 1);
    ASSERT_FALSE(HasFatalFailure());
    // Start has left "-7" in the field. With everything selected, the "1" replaces it.
    QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c.edit, QStringLiteral("1"));
    QTest::keyClick(c.edit, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(savedValue(c.path, c.field), std::optional<qint64>(1));
    // Nothing is selected before this key. If saving had selected the text or moved the cursor to
    // the front, the field would read "2" or "21" and not "12".
    QTest::keyClicks(c.edit, QStringLiteral("2"));
    EXPECT_EQ(shownIn(c.edit).toStdString(), "12");
    QTest::keyClick(c.edit, Qt::Key_S, Qt::ControlModifier);
    // The second save must pick up the longer number, so the earlier confirmation of 1 may not
    // count as the final one.
    EXPECT_EQ(savedValue(c.path, c.field), std::optional<qint64>(12));
}

} // namespace
