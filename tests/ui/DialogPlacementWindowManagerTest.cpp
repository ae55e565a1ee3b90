#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "AppFixture.h"
#include "FakeSerialController.h"
#include "GivenPortList.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "PlacementCheck.h"
#include "StartupForms.h"
#include "TExportFileForm.h"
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

// Where `widget` is on the screen, as the X server has its window there.
QPoint ServerPlace(const QWidget* widget)
{
    xcb_connection_t* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto client = xcb_window_t(widget->window()->winId());
    const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, client), nullptr), &std::free);
    if (!tree)
        return {};
    const XReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, client, tree->root, 0, 0), nullptr),
        &std::free);
    return origin ? QPoint(origin->dst_x, origin->dst_y) + widget->mapTo(widget->window(), QPoint(0, 0)) : QPoint();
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

// What the user sees of a dialog while using it: its frame, as the window
// manager drew it, and where the controls the user works with are on the
// screen.
struct Seen {
    QRect frame;
    QList<QPoint> controls;
};

Seen SeenNow(const QWidget* dialog, const QList<const QWidget*>& controls)
{
    Seen seen{SettledFrame(dialog), {}};
    for (const QWidget* control : controls)
        seen.controls << ServerPlace(control);
    return seen;
}

std::string Described(const Seen& seen)
{
    std::string text = "frame " + Describe(seen.frame).toStdString() + ", controls at";
    for (const QPoint& at : seen.controls)
        text += " " + std::to_string(at.x()) + "," + std::to_string(at.y());
    return text;
}

// The dialog kept its top edge and its leading side, and the controls their
// places on the screen.
void ExpectKeptPlace(const Seen& before, const Seen& after, bool rightToLeft, const std::string& when)
{
    ASSERT_FALSE(before.frame.isEmpty() || after.frame.isEmpty()) << when << ": not framed in time";
    const std::string seen = when + ": before " + Described(before) + "; after " + Described(after);
    EXPECT_EQ(after.frame.top(), before.frame.top()) << seen;
    if (rightToLeft) {
        EXPECT_EQ(after.frame.right(), before.frame.right()) << seen;
    } else {
        EXPECT_EQ(after.frame.left(), before.frame.left()) << seen;
    }
    EXPECT_EQ(after.controls, before.controls) << seen;
}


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

// Dialogs that grow or change a text while the user works in them, in
// left-to-right languages and a right-to-left one.
class DialogsInUseUnderAWindowManager : public DialogsUnderAWindowManager
{
protected:
    bool RightToLeft() const { return GetParam() == NLanguage::Iran; }

    // Starts the program with its first screen.
    static void Start(AppWindow& app)
    {
        acceptScreenSettings();
        app.show();
        ASSERT_TRUE(waitFor([&] { return app->Control()->GetCurrentFile() != nullptr; }));
        QApplication::setActiveWindow(app.window.get());
    }
};

// Ticking "Set clock" adds the time row: the dialog grew 40 px and moved up
// 20 px, so the check box and Export jumped from under the pointer.
TEST_P(DialogsInUseUnderAWindowManager, theUsbExportKeepsItsPlaceWhenSetClockAddsTheTimeRow)
{
    QTemporaryDir usb;
    qputenv("VELMORA_REMOVABLE", usb.path().toLocal8Bit());
    AppWindow app;
    ASSERT_NO_FATAL_FAILURE(Start(app));
    TMainForm* main = app.window.get();
    main->addProg->trigger();
    main->addText->trigger();
    bool seen = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TExportFileForm*>(dialog);
        ASSERT_NE(form, nullptr) << Language() << ": expected the USB export";
        seen = true;
        const QList<const QWidget*> controls{form->ExportTimeFile, form->exportFile};
        const Seen before = SeenNow(form, controls);
        QTest::mouseClick(form->ExportTimeFile, Qt::LeftButton);
        ASSERT_TRUE(form->AdjustTime->isVisible());
        const Seen ticked = SeenNow(form, controls);
        EXPECT_GT(ticked.frame.height(), before.frame.height()) << Language() << ": no time row";
        ExpectKeptPlace(before, ticked, RightToLeft(), Language() + ", Set clock ticked");
        QTest::mouseClick(form->ExportTimeFile, Qt::LeftButton);
        ExpectKeptPlace(before, SeenNow(form, controls), RightToLeft(), Language() + ", Set clock unticked");

        // Moved by the user near the bottom of the screen, it moves up only
        // as far as the time row needs.
        const QRect area = FreeArea(main);
        form->move(form->pos() + QPoint(0, area.bottom() - 10 - before.frame.bottom()));
        const Seen low = SeenNow(form, controls);
        QTest::mouseClick(form->ExportTimeFile, Qt::LeftButton);
        const Seen lowTicked = SeenNow(form, controls);
        const std::string when = Language() + ", ticked near the bottom: before " + Described(low) + "; after "
                                 + Described(lowTicked);
        EXPECT_EQ(lowTicked.frame.bottom(), area.bottom()) << when;
        EXPECT_EQ(lowTicked.frame.topLeft().x(), low.frame.topLeft().x()) << when;
        form->reject();
    });
    main->oExportToUDisk->trigger();
    qunsetenv("VELMORA_REMOVABLE");
    EXPECT_TRUE(seen) << Language() << ": no USB export";
}

// The dialog widened from 396 to 419 px while Detect ran, for the longer
// text its button shows meanwhile.
TEST_P(DialogsInUseUnderAWindowManager, theCommunicationSettingsKeepTheirSizeAndPlaceWhileDetectRuns)
{
    FakeSerialController controller;
    ASSERT_TRUE(controller.ok());
    controller.setSilent(true);
    useSerialPort(home.path(), controller.portName(), 57600);
    AppWindow app({}, std::make_shared<GivenPortList>(QStringList{controller.portName()}));
    ASSERT_NO_FATAL_FAILURE(Start(app));
    TMainForm* main = app.window.get();
    main->Control()->GetCurrentFile()->Document().type = 0; // a serial-only model
    // Each rate tried for a second: long enough to see the dialog meanwhile.
    main->CommBox()->SetDetectInterval(1000);
    bool seen = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TNCommSettingForm*>(dialog);
        ASSERT_NE(form, nullptr) << Language() << ": expected the communication settings";
        seen = true;
        const QList<const QWidget*> controls{form->Detection, form->CommActive};
        const Seen before = SeenNow(form, controls);
        QTest::mouseClick(form->Detection, Qt::LeftButton);
        ASSERT_TRUE(form->Detecting());
        const Seen during = SeenNow(form, controls);
        EXPECT_TRUE(form->Detecting()) << Language() << ": the detection ended before the dialog was seen";
        EXPECT_TRUE(QTest::qWaitFor([form] { return !form->Detecting(); }, 3 * kWaitLimitMs));
        const Seen after = SeenNow(form, controls);
        EXPECT_EQ(during.frame.size(), before.frame.size())
            << Language() << ": width before " << before.frame.width() << ", during " << during.frame.width()
            << ", after " << after.frame.width();
        EXPECT_EQ(after.frame.size(), before.frame.size()) << Language();
        ExpectKeptPlace(before, during, RightToLeft(), Language() + ", while Detect runs");
        ExpectKeptPlace(before, after, RightToLeft(), Language() + ", after Detect");
        form->reject();
    });
    QTest::keyClick(main, Qt::Key_F6);
    EXPECT_TRUE(seen) << Language() << ": no communication settings";
}

// Polish as well: its "Detecting..." is wider than the room English leaves.
INSTANTIATE_TEST_SUITE_P(Languages, DialogsInUseUnderAWindowManager,
                         ::testing::Values(NLanguage::English, NLanguage::Iran, NLanguage::Polish),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NLanguage::FileName(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
                         });
