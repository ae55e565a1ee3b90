/*
 * Drives a real main window through its send and export commands and checks what comes out: the
 * frame a fake controller hears, the bytes of an exported file, or the message box and forms
 * shown. The fixture builds one screen with two programs, and the tests select a tree node where
 * the command depends on it, then trigger the menu action. Where a dialog is expected, its handler
 * is registered before the trigger, because a modal dialog runs inside that call; results travel
 * back through captured locals that are checked once the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NRegion.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "TExportFileForm.h"
#include "TFileSendForm.h"
#include "TMainForm.h"
#include "TMultipeSendForm.h"
#include "TipBox.h"

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// the bytes with an expected content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window with one screen: a program with a text region and a program
// without regions.
class SendCommands : public ::testing::Test
{
protected:
    SendCommands()
    {
        // The language files and the configuration go into the folder before the window is
        // constructed, so they are in place when it starts up.
        writeLanguageFiles(home.path());
        writeConfig(home.path(), 2, false);
        window = std::make_unique<AppWindow>();
        acceptScreenSettings();
        window->show();
        // The screen node must exist before the add commands run. The text region then lands in
        // the first program, and the program added last stays without regions.
        EXPECT_TRUE(waitFor([&] { return m()->treeView->topLevelItemCount() == 1; }));
        m()->addProg->trigger();
        m()->addText->trigger();
        m()->addProg->trigger();
        // Set straight in the document, bypassing the text panel, so the packet test knows which
        // bytes must end the packet.
        program(0)->GetRegion(0)->plainText = "hello";
    }

    TMainForm* m() const { return window->window.get(); }
    NFile* file() const { return m()->Control()->GetFile(0); }
    NqzProgram* program(int i) const { return file()->Document().GetProgram(i); }
    // Walks down from the screen: node() is the screen, node(1) its second program, node(0, 0) the
    // first region of the first program. The program must exist when a region is asked for, since
    // child() returns null for an index out of range.
    QTreeWidgetItem* node(int program = -1, int region = -1) const
    {
        QTreeWidgetItem* n = m()->treeView->topLevelItem(0);
        if (program >= 0)
            n = n->child(program);
        if (region >= 0)
            n = n->child(region);
        return n;
    }
    void select(QTreeWidgetItem* n) const { m()->treeView->setCurrentItem(n); }
    // Serialises the document as it is in memory now, which gives the export tests their expected
    // bytes.
    QByteArray image() const
    {
        QByteArray bytes;
        file()->Document().WriteImage(bytes);
        return bytes;
    }

    // Members are destroyed in reverse order, so the window goes first, while the message recorder
    // and the folder still exist.
    TempAppFolder home;
    RecordingMessages messages;
    std::unique_ptr<AppWindow> window;
};

} // namespace

TEST_F(SendCommands, sendOnAScreenNodeOpensTheSendFormOnThatScreen)
{
    select(node());
    // No list can have -1 entries, so this value left over means the count was never taken.
    int programs = -1;
    bool sendForm = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TFileSendForm*>(dialog);
        sendForm = form != nullptr;
        if (form)
            programs = form->ProgList->count();
        dialog->close();
    });
    m()->sendProj->trigger();
    EXPECT_TRUE(sendForm);
    EXPECT_EQ(programs, 2);
}

TEST_F(SendCommands, aProgramWithoutRegionsIsNotSentAndTheFixedMessageSaysSo)
{
    select(node(1));
    m()->SendProgMn->trigger();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].caption, QStringLiteral("发送失败"));
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("没有字幕或字幕内容为空"));
}

TEST_F(SendCommands, sendOnARegionNodeSendsItsProgramPacketOverTheSerialLine)
{
    FakeSerialController controller(57600);
    ASSERT_TRUE(controller.ok());
    ASSERT_TRUE(openSerialLine(*m(), controller.portName()));

    select(node(0, 0));
    m()->prSend->trigger();
    // The frame arrives asynchronously, and front() needs at least one frame to be there.
    ASSERT_TRUE(controller.waitForHeard(1, kWaitLimitMs));
    const FakeSerialController::Frame frame = controller.heardFrames().front();
    QByteArray packet;
    program(0)->WritePacket(packet, 0);
    EXPECT_EQ(frame.command, 'A');
    EXPECT_EQ(frame.data, packet);
    // Checked apart from the packet comparison, which would also pass if WritePacket left the text
    // out on both sides.
    EXPECT_TRUE(frame.data.endsWith("hello"));
    EXPECT_TRUE(messages.boxes.isEmpty());
    // The controller is local to this test while the window belongs to the fixture, so the line is
    // closed before the controller goes away.
    m()->CommBox()->SetActive(false);
}

TEST_F(SendCommands, exportToUDiskIsRefusedForAModelWithoutTheUsbWay)
{
    file()->Document().type = 3; // QZ-T1: Ethernet only
    m()->exportFile->trigger();
    ASSERT_EQ(messages.boxes.size(), 1);
    // Looked up by key, so the check follows the configured language, unlike the fixed message for
    // an empty program.
    EXPECT_EQ(messages.boxes[0].text, m()->Text(QStringLiteral("ThisModuleNotSupportUDisk")));
}

TEST_F(SendCommands, exportToUDiskWritesTheScreenImageToTheChosenDrive)
{
    QTemporaryDir usb;
    qputenv("VELMORA_REMOVABLE", usb.path().toLocal8Bit());
    bool exportForm = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TExportFileForm*>(dialog);
        exportForm = form != nullptr;
        if (form)
            QTest::mouseClick(form->exportFile, Qt::LeftButton);
        else
            dialog->close();
    });
    m()->oExportToUDisk->trigger();
    // Cleared before the first assertion, because a failing ASSERT leaves the test at once and the
    // variable would stay set for later tests.
    qunsetenv("VELMORA_REMOVABLE");
    ASSERT_TRUE(exportForm);
    EXPECT_EQ(readAll(usb.filePath("default.qzs")), image());
    ASSERT_EQ(messages.boxes.size(), 1) << "the success box";
}

// Without a drive, the help shows beside the form's empty drive list, not
// wherever the mouse pointer is, and stays long enough to read.
TEST_F(SendCommands, exportWithoutADriveShowsItsHelpBesideTheDriveList)
{
    qputenv("VELMORA_REMOVABLE", "");
    // Parks the pointer in the screen's corner, so that a tip placed at the pointer can be told
    // from one placed beside the list.
    QCursor::setPos(QPoint(1, 1));
    QRect driveList;
    QRect tipShown;
    bool shownAfterAWhile = false;
    onNextModal([&](QWidget* dialog) {
        if (auto* form = qobject_cast<TExportFileForm*>(dialog)) {
            QTest::mouseClick(form->exportFile, Qt::LeftButton);
            // Both rectangles are taken while the form is still open; one that is never filled
            // stays empty and fails its assertion below.
            driveList = onScreen(*form->driveList);
            if (m()->msg->isVisible())
                tipShown = m()->msg->geometry();
            // qWait keeps the event loop running, so a timer that hides the tip can fire during
            // these four seconds.
            QTest::qWait(4000);
            shownAfterAWhile = m()->msg->isVisible();
        }
        dialog->close();
    });
    m()->oExportToUDisk->trigger();
    qunsetenv("VELMORA_REMOVABLE");
    ASSERT_FALSE(driveList.isEmpty()) << "no export form";
    ASSERT_FALSE(tipShown.isEmpty()) << "no tip";
    EXPECT_TRUE(shownBeside(tipShown, driveList)) << "tip at " << tipShown.x() << "," << tipShown.y()
                                                  << ", drive list at " << driveList.x() << "," << driveList.y();
    EXPECT_TRUE(shownAfterAWhile) << "gone before it could be read";
}

TEST_F(SendCommands, exportToAFileAppendsTheExtensionUnlessItIsThere)
{
    QTemporaryDir out;
    // "plain" gains the extension, "CAPS.QZS" keeps its own because case does not matter, and
    // "other.txt" becomes "other.txt.qzs": a foreign extension is added to, not replaced.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"plain", "plain.qzs"}, {"CAPS.QZS", "CAPS.QZS"}, {"other.txt", "other.txt.qzs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        onNextModal([&](QWidget* dialog) {
            auto* save = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            EXPECT_TRUE(save->selectedFiles().value(0).endsWith("default.qzs"));
            // The whole path at once, as pasted: typed key by key, the dialog's
            // completion would select the folders on the way in the background.
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            const QString typed = out.filePath(QString::fromLatin1(c.typed));
            name->setText(typed);
            // Confirms that the dialog took the typed path unchanged before it is accepted.
            ASSERT_EQ(save->selectedFiles(), QStringList{typed});
            // QFileDialog makes accept() protected; the call through QDialog is allowed and, being
            // virtual, still runs the file dialog's own version.
            static_cast<QDialog*>(save)->accept(); // through the dialog, as a click does
        });
        m()->fExportQZS->trigger();
        EXPECT_EQ(readAll(out.filePath(QString::fromLatin1(c.written))), image());
    }
    // One file per case: a stray "plain" next to "plain.qzs" would raise the count.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(SendCommands, theHiddenGroupSendItemShowsTheGroupSendFormWithTheOpenScreens)
{
    // The item is hidden from the user, yet triggering it from code must still open the form.
    EXPECT_FALSE(m()->oMultipeSend->isVisible());
    int screens = -1;
    bool groupForm = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TMultipeSendForm*>(dialog);
        groupForm = form != nullptr;
        if (form)
            screens = form->FileCheckList->count();
        dialog->close();
    });
    m()->oMultipeSend->trigger();
    EXPECT_TRUE(groupForm);
    EXPECT_EQ(screens, 1);
}
