#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "AppFixture.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNCommSettingForm.h"
#include "TScreenSettingForm.h"

namespace {

void narrowTheScreen(QWidget* dialog)
{
    auto* form = qobject_cast<TScreenSettingForm*>(dialog);
    ASSERT_NE(form, nullptr) << "expected the screen settings, not " << ModalGuard::describe(dialog).toStdString();
    form->sWidth->selectAll();
    QTest::keyClicks(form->sWidth, "112");
}

void takeTheSmallestPackets(QWidget* dialog)
{
    auto* form = qobject_cast<TNCommSettingForm*>(dialog);
    ASSERT_NE(form, nullptr) << "expected the communication settings, not "
                             << ModalGuard::describe(dialog).toStdString();
    QTest::keyClick(form->packetSize, Qt::Key_Home);
}

void closeTheMainWindow()
{
    MainForm->close();
}

// As at the end of a desktop session: Qt closes the windows, the modal
// dialog first.
void quitTheApplication()
{
    QCoreApplication::quit();
}

struct Case {
    const char* what;
    // The command that opens the dialog on the screen the start-up reopened;
    // none: the first start, which offers a new screen.
    QAction* TMainForm::*command;
    // An edit made in the dialog, then how the main window goes.
    void (*edit)(QWidget* dialog);
    void (*end)();
    // What the exit must have saved: the screen's width (0: no screen was
    // made) and the packet size in "config.xml".
    quint32 savedWidth;
    int savedPacketSize;
};

constexpr int DefaultWidth = 128;
constexpr int DefaultPacketSize = 1020;

const Case cases[] = {
    {"a new screen's settings, the window closed", nullptr, narrowTheScreen, closeTheMainWindow, 0,
     DefaultPacketSize},
    {"a new screen's settings, the application quitting", nullptr, narrowTheScreen, quitTheApplication, 0,
     DefaultPacketSize},
    {"an open screen's settings, the window closed", &TMainForm::sScreen, narrowTheScreen, closeTheMainWindow, 112,
     DefaultPacketSize},
    {"an open screen's settings, the application quitting", &TMainForm::sScreen, narrowTheScreen,
     quitTheApplication, 112, DefaultPacketSize},
    {"the communication settings, the window closed", &TMainForm::sComm, takeTheSmallestPackets,
     closeTheMainWindow, DefaultWidth, 64},
};

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs the program as its main does, opens the case's dialog once the
// remembered screen is open, and makes the edit and ends the window from
// inside the dialog. False when the program did not end by itself.
bool runUntilTheWindowGoes(const Case& c, const QString& lockFolder)
{
    QTimer opener;
    QObject::connect(&opener, &QTimer::timeout, [&opener, &c] {
        if (!MainForm || MainForm->treeView->topLevelItemCount() == 0)
            return;
        opener.stop();
        (MainForm->*c.command)->trigger();
    });
    if (c.command)
        opener.start(20);
    onNextModal([&c](QWidget* dialog) {
        c.edit(dialog);
        c.end();
    });
    return runProgram(lockFolder, 2 * kWaitLimitMs);
}

} // namespace

// However the main window goes while a device dialog is open, even one run
// modally from the start-up or a command, the dialog ends first, keeping its
// edits as any close of it does; the program then ends and saves what an
// ordinary exit saves, and nothing touches what is gone (the address
// sanitizer run watches that).
TEST(ShutDown, theMainWindowGoingWhileADeviceDialogIsOpenEndsTheProgramWithItsSaves)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAppFolder home;
        writeLanguageFiles(home.path());
        const QString projects = home.path() + QStringLiteral("/ProjFile/");
        QStringList remembered;
        if (c.command) {
            ASSERT_TRUE(QDir().mkpath(projects));
            NqzFile screen;
            screen.SetFolder(projects);
            screen.SetFileName(QStringLiteral("Hall.qzl"));
            ASSERT_TRUE(screen.Save().ok());
            remembered << screen.GetPath();
        }
        writeConfig(home.path(), NLanguage::English, false, remembered);
        QTemporaryDir runtime;
        RecordingMessages messages;

        EXPECT_TRUE(runUntilTheWindowGoes(c, runtime.path())) << "the program went on after its window had gone";
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.value(0).text.toStdString();
        const QString config = readAll(home.path() + QStringLiteral("/config.xml"));
        EXPECT_TRUE(config.contains(QStringLiteral("PacketSize=\"%1\"").arg(c.savedPacketSize)))
            << "config.xml:\n" << config.toStdString();
        if (c.savedWidth == 0) {
            EXPECT_TRUE(QDir(projects).entryList(QDir::Files).isEmpty()) << "the new screen was never finished";
            continue;
        }
        EXPECT_TRUE(config.contains("<OpenFile>" + remembered[0] + "</OpenFile>")) << config.toStdString();
        NqzFile saved;
        ASSERT_TRUE(saved.LoadFromFile(remembered[0]).ok());
        EXPECT_EQ(saved.width, c.savedWidth);
    }
}
