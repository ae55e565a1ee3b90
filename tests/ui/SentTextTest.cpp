// What the controller is sent after a text region's content changed, by each
// way it can change: the text in the program packet is the plain-text export
// of the content the screen window shows, and content the user did not
// change leaves the stored plain text alone.

#include "AnsiCodec.h"
#include "AppFixture.h"
#include "EditorDriver.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NRegion.h"
#include "NqzRegion.h"
#include "PanelTestHost.h"
#include "RichTextFormat.h"
#include "RichTextPlainText.h"
#include "TMainForm.h"
#include "TNTextParams.h"

#include <QFile>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The program packet's header; the region's plain text follows it.
constexpr int PacketHeaderBytes = 21;

// The plain-text export of a stored content, in the PC's code page.
QByteArray ExportOf(const QByteArray& content)
{
    RichTextFormat::ReadResult read = RichTextFormat::read(content);
    return read.ok() ? RichTextPlainText::toAnsi(*read.document, AnsiCodec::system()) : QByteArray("<unreadable>");
}

// A main window in English with one screen, its serial line open to the fake
// controller. Each case makes a program with a text region of its own.
class SentText : public ::testing::Test
{
protected:
    SentText()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
        writeConfig(home.path(), NLanguage::English, false);
        window = std::make_unique<AppWindow>();
        acceptScreenSettings();
        window->show();
    }

    void SetUp() override
    {
        ASSERT_TRUE(waitFor([&] { return m()->treeView->topLevelItemCount() == 1; }));
        ASSERT_TRUE(controller.ok());
        ASSERT_TRUE(openSerialLine(*m(), controller.portName()));
    }

    void TearDown() override { m()->CommBox()->SetActive(false); }

    TMainForm* m() const { return window->window.get(); }
    TNTextParams* Text() const
    {
        return static_cast<TNTextParams*>(m()->Control()->GetPanel(NControl::TextPanel));
    }

    // A new program whose text region shows `typed`, typed in the panel.
    NRegion* NewTextRegion(const QString& typed)
    {
        m()->addProg->trigger();
        m()->addText->trigger();
        Type(typed);
        return m()->Control()->GetCurrentRegion();
    }
    void Type(const QString& text) const
    {
        Text()->rve->setFocus();
        QTest::keyClicks(Text()->rve, text);
    }

    // Sends the current program as the region node's send command does and
    // returns the text of the 'A' frame the controller heard.
    QByteArray SendAndHear()
    {
        const std::size_t before = controller.heardFrames().size();
        m()->prSend->trigger();
        if (!controller.waitForHeard(before + 1, kWaitLimitMs))
            return "<nothing heard>";
        const FakeSerialController::Frame frame = controller.heardFrames()[before];
        if (frame.command != 'A' || frame.data.size() < PacketHeaderBytes)
            return "<not a program packet>";
        return frame.data.mid(PacketHeaderBytes);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    TempAppFolder home;
    RecordingMessages messages;
    std::unique_ptr<AppWindow> window;
    FakeSerialController controller{57600};
};

// The editor dialog that the "Table" entry opens: `act` runs in it after the
// table dialog is answered with `table`.
void InEditorDialog(TNTextParams* panel, bool table, std::function<void(TNhfEditorForm&)> act)
{
    bool opened = false;
    onNextTableDialog(table);
    onNextEditor(std::move(act), &opened);
    ClickMenuEntry(panel, panel->N8);
    ASSERT_TRUE(opened) << "the editor dialog did not open";
}

void ToTheEnd(TNhfEditorForm& editor)
{
    QTest::keyClick(editor.rve, Qt::Key_End, Qt::ControlModifier);
}

::testing::AssertionResult ChooseEffect(TNTextParams* panel, int code)
{
    return Choose(panel->DispEffects, panel->DispEffects->findData(code));
}

} // namespace

TEST_F(SentText, theControllerGetsTheExportOfTheContentHoweverItChanged)
{
    const QString rtf = WriteFile("insert.rtf", "{\\rtf1\\ansi {\\b BOLD} RTF\\par NEXT}");
    const QString txt = WriteFile("insert.txt", "FROM FILE\nSECOND");
    struct Case {
        const char* change;
        std::function<void(NRegion&)> make;
        QByteArray sent;
        bool asStored; // the content is not changed: the stored plain text stays
    };
    const Case cases[] = {
        {"the editor dialog fills a new table",
         [&](NRegion&) {
             InEditorDialog(Text(), true, [](TNhfEditorForm& editor) { TypeInto(editor, QStringLiteral("A1")); });
         },
         "\r\nA1\r\n\r\n\r\n\r\nHELLO LED 1", false},
        {"the editor dialog adds lines",
         [&](NRegion&) {
             InEditorDialog(Text(), false, [](TNhfEditorForm& editor) {
                 ToTheEnd(editor);
                 for (const char* line : {"SECOND PAGE TEXT", "LINE3"}) {
                     QTest::keyClick(editor.rve, Qt::Key_Return);
                     TypeInto(editor, QString::fromLatin1(line));
                 }
             });
         },
         "HELLO LED 1\r\nSECOND PAGE TEXT\r\nLINE3", false},
        {"the editor dialog inserts an RTF file",
         [&](NRegion&) {
             InEditorDialog(Text(), false, [&](TNhfEditorForm& editor) {
                 ToTheEnd(editor);
                 ASSERT_TRUE(editor.InsertFile(rtf));
             });
         },
         "HELLO LED 1BOLD RTF\r\nNEXT", false},
        {"the editor dialog closes without a change",
         [&](NRegion& region) {
             region.Document().plainText = "STORED";
             NFile* file = m()->Control()->GetCurrentFile();
             ASSERT_TRUE(file->Save().ok());
             InEditorDialog(Text(), false, [](TNhfEditorForm&) {});
             EXPECT_FALSE(file->HasUnsavedChanges()) << "the screen is left as saved";
         },
         "STORED", true},
        {"a one-line effect joins lines without asking",
         [&](NRegion&) {
             QTest::keyClick(Text()->rve, Qt::Key_Return);
             Type(QStringLiteral("SECOND"));
             ASSERT_TRUE(ChooseEffect(Text(), 102));
         },
         "HELLO LED 1SECOND", false},
        {"a one-line effect drops a table after asking",
         [&](NRegion&) {
             Text()->rve->textCursor().insertTable(1, 2);
             ASSERT_TRUE(ChooseEffect(Text(), 203));
             ASSERT_FALSE(messages.boxes.isEmpty());
             EXPECT_TRUE(messages.boxes.last().question);
         },
         "HELLO LED 1", false},
        {"a one-line effect on a text on one line",
         [&](NRegion& region) {
             region.Document().plainText = "STORED";
             ASSERT_TRUE(ChooseEffect(Text(), 102));
         },
         "STORED", true},
        {"an RTF file inserted in the panel",
         [&](NRegion&) { ASSERT_TRUE(Text()->InsertFile(rtf)); },
         "HELLO LED 1BOLD RTF\r\nNEXT", false},
        {"a text file inserted in the panel",
         [&](NRegion&) { ASSERT_TRUE(Text()->InsertFile(txt)); },
         "HELLO LED 1FROM FILE\r\nSECOND", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        NRegion* region = NewTextRegion(QStringLiteral("HELLO LED 1"));
        ASSERT_NE(region, nullptr);
        ASSERT_EQ(region->Document().plainText, QByteArray("HELLO LED 1"));
        const QByteArray contentBefore = region->Document().content;

        c.make(*region);

        const NqzRegion& doc = region->Document();
        EXPECT_EQ(doc.plainText, c.sent) << "the stored plain text";
        EXPECT_EQ(SendAndHear(), c.sent) << "the text the controller was sent";
        if (c.asStored)
            EXPECT_EQ(doc.content, contentBefore) << "the content is left as it was";
        else
            EXPECT_EQ(doc.plainText, ExportOf(doc.content)) << "the plain text is the export of the content";
    }
}
