// A number typed without Return after a file dialog, under a real window
// manager: the keys and clicks go through the X server to the window it
// gives the keyboard to, as a user's do, so that what Qt makes of a popup
// left open and of the keyboard coming back shows as it does for a user.
// The offscreen platform activates no window after a dialog at all.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppFixture.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RegionKindPanel.h"
#include "TMainForm.h"

namespace {

// Sends real input with xdotool; the waits of each test make sure it has
// arrived before the test goes on. Started with posix_spawn: the thread
// sanitizer's runtime stops at the clone() with which QProcess starts one.
void xdotool(const QStringList& arguments)
{
    std::vector<QByteArray> words{QByteArrayLiteral("xdotool")};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0) << "xdotool did not start";
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWaitLimitMs);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "xdotool did not end within " << kWaitLimitMs << " ms";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed: " << words[1].toStdString();
}

void clickInto(const QWidget* widget, const QPoint& at)
{
    const QPoint global = widget->mapToGlobal(at);
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
             QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void clickInto(const QWidget* widget)
{
    clickInto(widget, widget->rect().center());
}

void pressKeys(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

// Whether the X server gives the keyboard to `window`, which Qt may count as
// active a little earlier, when it asked for the focus.
bool HasXFocus(const QWidget* window)
{
    xcb_connection_t* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr), &std::free);
    return focus && focus->focus == xcb_window_t(window->winId());
}

// Types `text` into `field` key by key, each once the one before shows
// there: on a busy machine a key sent while a suggestion list is still
// taking the keyboard could be lost, and the test would be about that.
void typeInto(const QLineEdit* field, const QString& text)
{
    for (qsizetype typed = 1; typed <= text.size(); ++typed) {
        ASSERT_NO_FATAL_FAILURE(xdotool({QStringLiteral("type"), text.mid(typed - 1, 1)}));
        ASSERT_TRUE(waitFor([&] { return field->text() == text.left(typed); }))
            << "the field shows " << field->text().toStdString();
    }
}

// A 128 x 32 screen whose one program holds a time region 32 wide at the
// left edge.
void writeProject(const QString& path)
{
    NqzFile screen;
    screen.SetFolder(QFileInfo(path).absolutePath() + "/");
    screen.SetFileName(QFileInfo(path).fileName());
    NqzRegion* time = screen.AddProgram()->AddRegion(NqzRegion::KindTime);
    time->RegionW = 32;
    time->RegionH = 32;
    ASSERT_TRUE(screen.Save().ok());
}

std::optional<int> savedX(const QString& path)
{
    NqzFile saved;
    if (!saved.LoadFromFile(path).ok())
        return std::nullopt;
    return int(saved.GetProgram(0)->GetRegion(0)->RegionX);
}

QCompleter* CompleterOf(QWidget* dialog)
{
    return dialog->findChild<QCompleter*>();
}

// Opens "Screen-1.qzl" with File > Open: its name typed into the dialog
// until the suggestion list shows it, then Return. Gives the dialog.
QPointer<QWidget> OpenByTypedName(TMainForm* m)
{
    QPointer<QWidget> shown;
    onNextModal([&](QWidget* dialog) {
        shown = dialog;
        ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, kWaitLimitMs));
        ASSERT_TRUE(waitFor([&] { return HasXFocus(dialog); })) << "the dialog never had the keyboard";
        // The suggestions come from the folder's listing, read in the background.
        auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(waitFor([&] { return files->model()->rowCount(files->rootIndex()) > 0; }));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(waitFor([&] { return name->hasFocus(); }));
        ASSERT_NO_FATAL_FAILURE(typeInto(name, QStringLiteral("Screen-1.qzl")));
        QCompleter* completer = CompleterOf(dialog);
        ASSERT_NE(completer, nullptr);
        ASSERT_TRUE(waitFor([&] { return completer->popup()->isVisible(); }))
            << "the dialog showed no suggestions for the name typed";
        pressKeys(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); })) << "Return did not open the file";
    });
    pressKeys(QStringLiteral("ctrl+o"));
    EXPECT_TRUE(waitFor([&] { return m->treeView->topLevelItemCount() == 2; })) << "File > Open opened nothing";
    return shown;
}

// Clicks the region's node once, as a user does, and gives the panel that
// shows. A suggestion list left open by the file dialog would take that click
// to close itself and select nothing: the fault the test is about, which a
// second click would hide.
RegionKindPanel* SelectRegion(TMainForm* m, QTreeWidgetItem* node)
{
    m->treeView->scrollToItem(node);
    const auto shown = [m] {
        auto* panel = qobject_cast<RegionKindPanel*>(m->HostedPanel());
        return panel && panel->isVisible() && panel->EditX->isVisible() ? panel : nullptr;
    };
    clickInto(m->treeView->viewport(), m->treeView->visualItemRect(node).center());
    return waitFor([&] { return shown() != nullptr; }) ? shown() : nullptr;
}

// A way of giving the command once the number is typed into the X field,
// and the file it should have saved.
struct Way {
    const char* name;
    std::function<void(TMainForm* m, RegionKindPanel* panel)> run;
};

const Way ways[] = {
    {"CtrlS", [](TMainForm*, RegionKindPanel*) { pressKeys(QStringLiteral("ctrl+s")); }},
    {"ClosingTheMainWindow", [](TMainForm* m, RegionKindPanel*) { m->close(); }},
    {"ClickIntoYThenCtrlS",
     [](TMainForm*, RegionKindPanel* panel) {
         clickInto(panel->EditY);
         ASSERT_TRUE(waitFor([&] { return panel->window()->focusWidget() == panel->EditY; }));
         pressKeys(QStringLiteral("ctrl+s"));
     }},
};

void PrintTo(const Way& way, std::ostream* out)
{
    *out << way.name;
}

class AfterAFileDialog : public ::testing::TestWithParam<Way>
{
protected:
    AfterAFileDialog()
    {
        writeLanguageFiles(home.path());
        writeConfig(home.path(), NLanguage::English, false);
        QDir().mkpath(home.path() + "/ProjFile");
        writeProject(home.path() + "/Hall.qzl");
        writeProject(path);
    }

    TempAppFolder home;
    RecordingMessages messages;
    const QString path = home.path() + "/ProjFile/Screen-1.qzl";
};

TEST_P(AfterAFileDialog, aTypedNumberIsWhatTheCommandSaves)
{
    AppWindow app({home.path() + "/Hall.qzl"});
    TMainForm* m = app.window.get();
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m, kWaitLimitMs));
    ASSERT_TRUE(waitFor([&] { return HasXFocus(m); })) << "the main window never had the keyboard";

    const QPointer<QWidget> dialog = OpenByTypedName(m);
    ASSERT_FALSE(HasFailure());
    QCompleter* completer = dialog ? CompleterOf(dialog) : nullptr;
    ASSERT_NE(completer, nullptr);
    EXPECT_TRUE(waitFor([&] { return !completer->popup()->isVisible(); }))
        << "the suggestion list stayed open after the dialog";
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == m; }))
        << "the main window did not become active again";

    RegionKindPanel* panel = SelectRegion(m, m->treeView->topLevelItem(1)->child(0)->child(0));
    ASSERT_NE(panel, nullptr) << "selecting the region showed no region panel";

    // The window manager gives the keyboard back to the main window whatever
    // Qt makes of it.
    ASSERT_TRUE(waitFor([&] { return HasXFocus(m); })) << "the main window never had the keyboard back";
    clickInto(panel->EditX);
    ASSERT_TRUE(waitFor([&] { return m->focusWidget() == panel->EditX; }));
    pressKeys(QStringLiteral("ctrl+a"));
    ASSERT_TRUE(waitFor([&] { return panel->EditX->selectedText() == panel->EditX->text(); }));
    ASSERT_NO_FATAL_FAILURE(typeInto(panel->EditX, QStringLiteral("30")));

    GetParam().run(m, panel);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitFor([&] { return savedX(path) == 30; })) << "saved X: " << savedX(path).value_or(-1);
}

INSTANTIATE_TEST_SUITE_P(Commands, AfterAFileDialog, ::testing::ValuesIn(ways),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

} // namespace
