#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "AppFixture.h"
#include "NLanguage.h"
#include "PlacementCheck.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNCommSettingForm.h"
#include "TNPasswordForm.h"
#include "TScreenSettingForm.h"
#include "TSysSettingForm.h"

// These tests run on an X server whose windows openbox frames and places
// (support/with-window-manager): what a dialog's title bar does there, the
// offscreen platform, which has no frames, cannot show.

namespace {

// How long a window's frame must keep still before a test takes it as the
// place the window manager gave it.
constexpr int StillMs = 150;

// Wholly on the screen, title bar included, is checked to the pixel. The
// centre is not: on a heavily loaded machine a dialog has, once in many runs,
// settled about a title bar's height from its centre, still on the screen,
// when the window manager's news came too late to place it again.
constexpr int CentreSlack = 32;

QRect FreeArea(const QWidget* window)
{
    return window->screen()->availableGeometry();
}

template<typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The frame the window manager put around `window`, title bar included, as
// the X server has it; empty while the window is not shown in a frame. Qt's
// own idea of the frame can lag behind, or keep for good a size it read while
// the window manager was still building the frame.
QRect ServerFrame(const QWidget* window)
{
    xcb_connection_t* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto client = xcb_window_t(window->winId());
    xcb_window_t frame = client;
    for (;;) {
        const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, frame), nullptr),
                                                  &std::free);
        if (!tree)
            return {};
        if (tree->parent == tree->root)
            break;
        frame = tree->parent;
    }
    const XReply<xcb_get_window_attributes_reply_t> shown(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, client), nullptr), &std::free);
    const XReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, xcb_get_geometry(x, frame), nullptr),
                                                    &std::free);
    if (frame == client || !shown || shown->map_state != XCB_MAP_STATE_VIEWABLE || !geometry)
        return {};
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

// Waits until the window manager has framed `window` and nothing moves it
// any more; its frame then, empty when that did not happen in time.
QRect SettledFrame(const QWidget* window)
{
    QRect last;
    QElapsedTimer still;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QRect frame = ServerFrame(window);
            if (frame.isEmpty() || frame != last) {
                last = frame;
                still.start();
                return false;
            }
            return still.elapsed() >= StillMs;
        },
        kWaitLimitMs);
    return settled ? last : QRect();
}

// The dialog, once framed, lies where it belongs on the main window.
void ExpectPlaced(const QWidget* dialog, const QWidget* main, const std::string& when)
{
    const QRect frame = SettledFrame(dialog);
    ASSERT_FALSE(frame.isEmpty()) << when << ": not framed within " << kWaitLimitMs << " ms";
    const QString fault = PlacementFault(frame, ServerFrame(main), FreeArea(main), CentreSlack);
    EXPECT_TRUE(fault.isEmpty()) << when << ": " << fault.toStdString();
}

// Where the user puts the main window: its frame, in the free area's terms.
struct MainPlace {
    const char* name;
    std::function<QRect(const QRect& area)> frame;
};

const QList<MainPlace>& MainPlaces()
{
    static const QList<MainPlace> places = {
        {"top-left corner", [](const QRect& a) { return QRect(a.topLeft(), QSize(760, 560)); }},
        {"bottom-right corner",
         [](const QRect& a) { return QRect(a.bottomRight() - QPoint(759, 559), QSize(760, 560)); }},
        {"small, at the top-left corner", [](const QRect& a) { return QRect(a.topLeft(), QSize(420, 300)); }},
        {"small, at the bottom-right corner",
         [](const QRect& a) { return QRect(a.bottomRight() - QPoint(419, 299), QSize(420, 300)); }},
        {"partly above and left of the screen",
         [](const QRect& a) { return QRect(a.topLeft() - QPoint(300, 200), QSize(760, 560)); }},
        {"partly below and right of the screen",
         [](const QRect& a) { return QRect(a.bottomRight() - QPoint(459, 359), QSize(760, 560)); }},
        {"filling the screen", [](const QRect& a) { return a; }},
        {"in the middle", [](const QRect& a) { return QRect(a.center() - QPoint(450, 330), QSize(900, 660)); }},
    };
    return places;
}

// Moves and resizes the main window as a user would, and waits until the
// window manager has done it.
void PlaceMain(TMainForm* main, const QRect& frame, const std::string& when)
{
    const QRect before = SettledFrame(main);
    const QPoint corner = main->geometry().topLeft() - before.topLeft();
    main->setGeometry(QRect(frame.topLeft() + corner, frame.size() - (before.size() - main->size())));
    EXPECT_FALSE(SettledFrame(main).isEmpty()) << when << ": the main window did not settle";
}

// A dialog that, like the program's forms, fills in its text as it is shown,
// and so grows after it was placed and before the window manager has framed
// it.
class GrowingDialog : public QDialog
{
public:
    explicit GrowingDialog(QWidget* owner) : QDialog(owner), m_text(new QLabel(this))
    {
        (new QVBoxLayout(this))->addWidget(m_text);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        m_text->setText(QStringLiteral("A line of the dialog's text\n").repeated(40).trimmed());
    }

private:
    QLabel* m_text;
};

} // namespace

class DialogsUnderAWindowManager : public ::testing::TestWithParam<int>
{
protected:
    DialogsUnderAWindowManager()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
        writeConfig(home.path(), GetParam(), true);
    }

    std::string Language() const { return NLanguage::FileName(GetParam()).toStdString(); }

    // Opens the screen settings through the password prompt, checks both,
    // moves the settings as the user would and closes them.
    void ScreenSettings(TMainForm* main, const std::string& when)
    {
        bool seen = false;
        onNextModal([&](QWidget* prompt) {
            ASSERT_NE(qobject_cast<TNPasswordForm*>(prompt), nullptr) << when;
            ExpectPlaced(prompt, main, when + ", password prompt");
            onNextModal([&](QWidget* dialog) {
                ASSERT_NE(qobject_cast<TScreenSettingForm*>(dialog), nullptr) << when;
                ExpectPlaced(dialog, main, when + ", screen settings");
                seen = true;
                dialog->move(FreeArea(main).topLeft() + QPoint(8, 8));
                EXPECT_FALSE(SettledFrame(dialog).isEmpty()) << when << ": screen settings not moved";
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            QTest::keyClicks(qobject_cast<TNPasswordForm*>(prompt)->pwEdit, QStringLiteral("593"));
            QTest::keyClick(prompt, Qt::Key_Return);
        });
        QApplication::setActiveWindow(main);
        QTest::keyClick(main, Qt::Key_F5);
        EXPECT_TRUE(seen) << when << ": no screen settings";
    }

    // Opens the permanent form that `key` shows, checks it and closes it.
    template<typename Form>
    void PermanentForm(TMainForm* main, Qt::Key key, const std::string& when)
    {
        bool seen = false;
        onNextModal([&](QWidget* dialog) {
            ASSERT_NE(qobject_cast<Form*>(dialog), nullptr) << when;
            ExpectPlaced(dialog, main, when);
            seen = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QApplication::setActiveWindow(main);
        QTest::keyClick(main, key);
        EXPECT_TRUE(seen) << when << ": not shown";
    }

    TempAppFolder home;
    RecordingMessages messages;
};

// Seen once: after the main window and the screen settings had been moved
// and resized, the communication settings opened at the screen's top-left
// corner and the system settings then with their title bar above the screen,
// where it cannot be dragged.
TEST_P(DialogsUnderAWindowManager, settingsDialogsKeepTheirTitleBarOnTheScreenWhereverTheMainWindowIs)
{
    bool newScreen = false;
    AppWindow app;
    onNextModal([&](QWidget* dialog) {
        ExpectPlaced(dialog, app.window.get(), Language() + ", the first screen's settings");
        newScreen = true;
        QTest::mouseClick(qobject_cast<TScreenSettingForm*>(dialog)->sBasicFinsh, Qt::LeftButton);
    });
    app.window->show();
    ASSERT_TRUE(waitFor([&] { return newScreen && app->treeView->topLevelItemCount() == 1; }));
    TMainForm* main = app.window.get();

    // Each place shows the permanent forms again, after the main window moved.
    for (const MainPlace& place : MainPlaces()) {
        const std::string when = Language() + ", main window " + place.name;
        PlaceMain(main, place.frame(FreeArea(main)), when);
        ScreenSettings(main, when);
        PermanentForm<TNCommSettingForm>(main, Qt::Key_F6, when + ", communication settings");
        PermanentForm<TSysSettingForm>(main, Qt::Key_F7, when + ", system settings");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogsUnderAWindowManager,
                         ::testing::Values(NLanguage::Russian, NLanguage::English),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NLanguage::FileName(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
                         });

// A dialog placed against the top of the screen before the window manager
// had framed it got its window, not its frame, at the top: the title bar
// went above the screen.
TEST(GrowingDialogUnderAWindowManager, keepsItsTitleBarOnTheScreenWhenPlacedAgainstTheTop)
{
    TempAppFolder home;
    RecordingMessages messages;
    copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
    writeConfig(home.path(), NLanguage::English, false);
    AppWindow app;
    app.showCancellingNewScreen();
    TMainForm* main = app.window.get();
    const QRect area = FreeArea(main);
    PlaceMain(main, QRect(area.topLeft() - QPoint(200, 150), QSize(760, 560)), "main window partly above the screen");

    GrowingDialog dialog(main);
    for (int showing = 0; showing < 3; ++showing) {
        const std::string when = "showing " + std::to_string(showing);
        dialog.show();
        ExpectPlaced(&dialog, main, when);
        EXPECT_GT(dialog.height(), area.height() / 2) << when << ": the dialog did not grow";
        dialog.hide();
    }
}
