// The parameter panels of the screen, programs and text regions, driven
// through the editor objects with real clicks and key presses.

#include "AnsiCodec.h"
#include "AppFixture.h"
#include "EditorDriver.h"
#include "PanelTestHost.h"
#include "NControl.h"
#include "NDispData.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NPanel.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "PatternRowDelegate.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"
#include "TG_NWindow.h"
#include "TMainForm.h"
#include "TNProgParams.h"
#include "TNScreenParams.h"
#include "TNTextParams.h"
#include "TempAppFolder.h"
#include "VantileBinding.h"
#include "VantileLibrary.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QPainter>
#include <QStandardItemModel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The main window with the screen, program and text panels.
class PanelHost : public PanelTestHost
{
public:
    // Each panel is handed this host by reference, so the host has to outlive the panels made
    // here. A kind without a panel gives null. The casts in Text(), Prog() and Screen() rely on
    // this mapping: change the class returned for a kind and the matching cast must change with
    // it.
    std::unique_ptr<NParamPanel> CreateParamPanel(NControl::PanelKind kind) override
    {
        switch (kind) {
        case NControl::ScreenPanel: return std::make_unique<TNScreenParams>(*this);
        case NControl::ProgramPanel: return std::make_unique<TNProgParams>(*this);
        case NControl::TextPanel: return std::make_unique<TNTextParams>(*this);
        default: return nullptr;
        }
    }
};

::testing::AssertionResult ChooseCode(QComboBox* box, int code)
{
    // Entries are looked up by their item data, so a test can name an effect by its stored code
    // wherever the list puts it. A code the list lacks gives -1 from findData, and that is passed
    // on to Choose as the entry.
    return Choose(box, box->findData(code));
}

// Gives each test its own editor objects on a host that opens no main window. NewScreen and
// NewTextRegion build the data, the three accessors reach the panel that edits it, and the tests
// then compare widgets with the document behind them.
class PanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pattern library is one shared object, so its folder is set before the control and
        // its panels exist; the program panel's pattern lists are filled from it.
        VantileLibrary::Default().SetFolder(QStringLiteral(VANTILE_LIBRARY_DIR));
        control = std::make_unique<NControl>(&tree, host);
    }
    // The control was built on the tree and the host, so it goes before either of them is
    // destroyed.
    void TearDown() override { control.reset(); }

    // Makes a screen by leaving the settings in host.editScreen and then asking the control for a
    // new screen. The callback stays in the host after this method returns, so it captures the
    // arguments by value; captured by reference they would dangle.
    NFile* NewScreen(int width = 128, int height = 32, bool dual = false, quint32 model = 1)
    {
        host.editScreen = [=](NFile& file) {
            NqzFile& doc = file.Document();
            doc.type = model;
            doc.color = dual;
            doc.SetHeight(quint32(height));
            doc.SetWidth(quint32(width));
        };
        control->NewScreen();
        return control->GetCurrentFile();
    }
    // Each call adds a whole new screen with one program and one text region, and leaves that
    // region current. Indices such as SelectRegion(0, 0, 0) therefore mean this region only while
    // the test has made a single screen.
    NRegion* NewTextRegion(int width = 128, int height = 32)
    {
        NewScreen(width, height);
        control->AddProgram();
        control->AddRegion(NRegion::Text);
        return control->GetCurrentRegion();
    }

    // The casts are unchecked. They hold because CreateParamPanel makes exactly this class for the
    // kind asked for.
    TNTextParams* Text() const { return static_cast<TNTextParams*>(control->GetPanel(NControl::TextPanel)); }
    TNProgParams* Prog() const { return static_cast<TNProgParams*>(control->GetPanel(NControl::ProgramPanel)); }
    TNScreenParams* Screen() const
    {
        return static_cast<TNScreenParams*>(control->GetPanel(NControl::ScreenPanel));
    }

    // Types into the text panel's editor.
    void Type(const QString& text)
    {
        // The keys act at the editor's caret as it stands: text is added there, and a selection is
        // replaced, which the tests use after selectAll().
        Text()->rve->setFocus();
        QTest::keyClicks(Text()->rve, text);
    }
    QString StoredText(const NRegion& region) const
    {
        // Reads the stored content back instead of asking the editor, so the result proves what
        // was written. Unreadable content gives a marker text, which keeps a failed read from
        // passing for an empty region. Paragraphs are parted by \n here, but by \r\n in the
        // plainText field.
        RichTextFormat::ReadResult read = RichTextFormat::read(region.Document().content);
        return read.ok() ? read.document->toPlainText() : QStringLiteral("<unreadable>");
    }

    // Members are destroyed in reverse order, so the control, declared last, would go before the
    // tree and the host even without TearDown.
    PanelHost host;
    RecordingMessages messages;
    QTreeWidget tree;
    std::unique_ptr<NControl> control;
};

// --- text panel ---

TEST_F(PanelFixture, typingWritesContentPlainTextAndRenderedPages)
{
    NRegion* region = NewTextRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(host.hosted, Text());
    EXPECT_EQ(Text()->Region(), region);
    // The pages of the still empty region are kept for comparison; typing has to change them.
    const QByteArray emptyPages = region->Control()->Pages();

    Type(QStringLiteral("AB"));
    QTest::keyClick(Text()->rve, Qt::Key_Return);
    Type(QStringLiteral("C"));

    const NqzRegion& doc = region->Document();
    // The same two paragraphs are checked in both stored forms: the rich content reads back with
    // \n, the plain text holds \r\n.
    EXPECT_EQ(StoredText(*region), QStringLiteral("AB\nC"));
    EXPECT_EQ(doc.plainText, QByteArray("AB\r\nC"));
    EXPECT_GE(region->Control()->PageCount(), 1);
    EXPECT_NE(region->Control()->Pages(), emptyPages) << "the region was rendered again";
}

TEST_F(PanelFixture, plainTextIsWrittenInTheAnsiCodePage)
{
    NRegion* region = NewTextRegion();
    // QTest types only ASCII: the key press of a letter with an accent is
    // sent as the keyboard would send it.
    Text()->rve->setFocus();
    // The key code is 0 and only the event's text carries the letter, so the editor has to insert
    // from the text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(Text()->rve, &press);
    Type(QStringLiteral("A"));
    // The expected bytes come from the same codec, since they depend on the code page the test
    // runs under. A fixed byte would tie the test to one code page.
    EXPECT_EQ(region->Document().plainText, AnsiCodec::system().encode(QStringLiteral("éA")));
}

// The test runs under the C locale, whose code page comes from the
// interface language; no ANSI code page has an emoji.
TEST_F(PanelFixture, textTheCodePageCannotCarryIsReportedOnceWithTheWayOut)
{
    NRegion* region = NewTextRegion();
    // The number is read at run time because the expected tip names whatever code page is in use.
    const int codePage = AnsiCodec::system().codePage();
    Type(QStringLiteral("A"));
    EXPECT_TRUE(host.tips.isEmpty());

    Text()->rve->setFocus();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
    QApplication::sendEvent(Text()->rve, &press);
    Type(QStringLiteral("B"));
    // The emoji is two UTF-16 units, a surrogate pair, yet it becomes one question mark: A, emoji,
    // B gives the three bytes A?B.
    EXPECT_EQ(region->Document().plainText, QByteArray("A?B"));
    ASSERT_EQ(host.tips.size(), 1) << "said once, not on every key";
    EXPECT_EQ(host.tips[0], host.language->GetParam("TextNotInCodePage").arg(codePage));
    // The comparison above would also pass if the language text had no place for the number, so
    // the number and the setting's name are looked for on their own.
    EXPECT_TRUE(host.tips[0].contains(QString::number(codePage)));
    EXPECT_TRUE(host.tips[0].contains("VELMORA_CODEPAGE"));
}

// The tip is gone in seconds while the LED window shows the text whole; a
// mark beside the editor stays for as long as the text is not stored as it
// shows, also for a region loaded with such text.
TEST_F(PanelFixture, aMarkBesideTheEditorStaysWhileTheTextHoldsCharactersTheCodePageLacks)
{
    NRegion* region = NewTextRegion();
    control->AddRegion(NRegion::Text);
    NRegion* other = control->GetCurrentRegion();
    // Adding the second region made it current, so the first is selected again before typing. The
    // last index picks the region within the program.
    control->SelectRegion(0, 0, 0);
    ASSERT_EQ(control->GetCurrentRegion(), region);
    QLabel* mark = Text()->CodePageMark;
    ASSERT_NE(mark, nullptr);
    Type(QStringLiteral("A"));
    // isVisibleTo asks whether the mark would show if the panel did, so the check does not depend
    // on the panel itself being on the screen.
    EXPECT_FALSE(mark->isVisibleTo(Text()));

    Text()->rve->setFocus();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
    QApplication::sendEvent(Text()->rve, &press);
    Type(QStringLiteral("B"));
    EXPECT_TRUE(mark->isVisibleTo(Text())) << "still there after the next key";
    EXPECT_EQ(mark->toolTip(), host.language->GetParam("TextNotInCodePage").arg(AnsiCodec::system().codePage()));

    control->SelectRegion(0, 0, 1);
    ASSERT_EQ(control->GetCurrentRegion(), other);
    EXPECT_FALSE(mark->isVisibleTo(Text())) << "the other region's text is stored whole";
    control->SelectRegion(0, 0, 0);
    EXPECT_TRUE(mark->isVisibleTo(Text())) << "shown again for the loaded text";

    // The typed C replaces the whole selection, emoji included. With the text storable again, both
    // the mark and its tool tip have to go.
    Text()->rve->selectAll();
    Type(QStringLiteral("C"));
    EXPECT_EQ(region->Document().plainText, QByteArray("C"));
    EXPECT_FALSE(mark->isVisibleTo(Text()));
    EXPECT_TRUE(mark->toolTip().isEmpty());
}

TEST_F(PanelFixture, loadingATextRegionCentresItVertically)
{
    NRegion* region = NewTextRegion();
    control->AddRegion(NRegion::Text);
    // The value is changed while the second region is in the panel, so the load by SelectRegion is
    // what turns 0 into 2. Loading a text region thus writes to its document. The bottom setting
    // is stored as 1, as the editor dialog test shows.
    region->Document().VAlign = 0;
    control->SelectRegion(0, 0, 0);
    EXPECT_EQ(region->Document().VAlign, 2u);
}

TEST_F(PanelFixture, singleLineEffectJoinsPlainParagraphsWithoutAsking)
{
    NRegion* region = NewTextRegion();
    Type(QStringLiteral("AB"));
    QTest::keyClick(Text()->rve, Qt::Key_Return);
    Type(QStringLiteral("CD"));
    ASSERT_EQ(region->Document().plainText, QByteArray("AB\r\nCD"));

    // Choosing a one-line effect changes the text as well as the effect: AB and CD are joined with
    // nothing between them, and content and plain text are both written without a further key
    // press.
    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 102));

    EXPECT_TRUE(messages.boxes.isEmpty()) << "two lines of text ask nothing";
    EXPECT_EQ(region->Document().DispEffect, 102u);
    EXPECT_EQ(StoredText(*region), QStringLiteral("ABCD"));
    EXPECT_EQ(region->Document().plainText, QByteArray("ABCD")) << "the controller gets the joined text at once";
    EXPECT_FALSE(Text()->AcceptsLineBreaks());
    EXPECT_FALSE(Text()->ClearEffects->isEnabled());

    // Return no longer breaks the line; typing goes on in the one line.
    QTest::keyClick(Text()->rve, Qt::Key_Return);
    Type(QStringLiteral("E"));
    EXPECT_EQ(StoredText(*region), QStringLiteral("ABCDE"));
    EXPECT_EQ(region->Document().plainText, QByteArray("ABCDE"));
}

TEST_F(PanelFixture, pastedLinesAreJoinedWhileTheEffectKeepsOneLine)
{
    NRegion* region = NewTextRegion();
    // The effect is chosen while the region is empty, so there is nothing to join yet. The line
    // break arrives later with the clipboard text and has to be taken out on the way in: A, then
    // B\nC, gives ABC.
    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 203));
    Type(QStringLiteral("A"));
    QGuiApplication::clipboard()->setText(QStringLiteral("B\nC"));
    Text()->N5->trigger();
    EXPECT_EQ(StoredText(*region), QStringLiteral("ABC"));
    EXPECT_EQ(region->Document().plainText, QByteArray("ABC"));

    Text()->rve->selectAll();
    Text()->N6->trigger(); // cut
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ABC"));
    // An emptied region still has readable content. Otherwise StoredText would give its marker
    // instead of an empty text.
    EXPECT_EQ(StoredText(*region), QString());
    EXPECT_EQ(region->Document().plainText, QByteArray());
}

TEST_F(PanelFixture, singleLineEffectAsksBeforeDroppingATableAndCancelKeepsEverything)
{
    NRegion* region = NewTextRegion();
    Type(QStringLiteral("AB"));
    // A table is what makes the effect ask; the plain paragraphs of the earlier test were joined
    // without a question.
    Text()->rve->textCursor().insertTable(1, 2);
    // The content is kept byte for byte, since after a cancel even an equal document written anew
    // would be a change.
    const QByteArray content = region->Document().content;
    ASSERT_FALSE(content.isEmpty());
    // The answer is set before the choice because the question comes up while the choice is
    // handled. False stands for cancel, true for OK.
    messages.answers = {false};

    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 203));

    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].question);
    EXPECT_EQ(messages.boxes[0].text, host.language->GetParam(QStringLiteral("ContentContainMultiLines")));
    // After the cancel the list has to go back to the effect the region still has; otherwise the
    // panel would show 203 over a region that does not use it.
    EXPECT_EQ(Text()->DispEffects->currentData().toUInt(), region->Document().DispEffect);
    EXPECT_NE(region->Document().DispEffect, 203u);
    EXPECT_EQ(region->Document().content, content);
    EXPECT_TRUE(Text()->AcceptsLineBreaks());

    // OK drops the table and joins the text.
    messages.answers = {true};
    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 203));
    EXPECT_EQ(region->Document().DispEffect, 203u);
    EXPECT_EQ(region->Document().plainText, QByteArray("AB"));
    RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
    ASSERT_TRUE(read.ok());
    // A table is a child frame of the document's root frame, so no child frames means the table is
    // gone, not merely emptied.
    EXPECT_EQ(read.document->rootFrame()->childFrames().size(), 0);
}

TEST_F(PanelFixture, effectsWithoutClearEffectDisableTheClearList)
{
    NRegion* region = NewTextRegion();
    // This effect separates two rules: it switches the clear lists off, yet still accepts line
    // breaks. Code 102 does both, so one rule cannot be derived from the other.
    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 204));
    EXPECT_EQ(region->Document().DispEffect, 204u);
    EXPECT_FALSE(Text()->ClearEffects->isEnabled());
    EXPECT_FALSE(Text()->ClearSpeed->isEnabled());
    EXPECT_TRUE(Text()->AcceptsLineBreaks());

    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 48));
    EXPECT_TRUE(Text()->ClearEffects->isEnabled());
    EXPECT_TRUE(Text()->ClearSpeed->isEnabled());

    ASSERT_TRUE(Choose(Text()->ClearEffects, 2));
    // The region stores the entry's item data, not its position in the list.
    EXPECT_EQ(region->Document().ClearEffect, Text()->ClearEffects->itemData(2).toUInt());
}

TEST_F(PanelFixture, effectZeroWithNoDwellSetsTenSecondsAndTheSecondClearEntry)
{
    NRegion* region = NewTextRegion();
    const quint32 clearBefore = region->Document().ClearEffect;
    // A dwell time of 0 is accepted as typed. It is the choice of effect 0 afterwards that
    // replaces it with 10, in the edit and in the region.
    Retype(Text()->DwellTime, QStringLiteral("0"));
    EXPECT_EQ(region->Document().DwellTime, 0u);

    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 0));

    EXPECT_EQ(Text()->DwellTime->text(), QStringLiteral("10"));
    EXPECT_EQ(region->Document().DwellTime, 10u);
    EXPECT_EQ(Text()->ClearEffects->currentIndex(), 1);
    EXPECT_EQ(region->Document().ClearEffect, clearBefore) << "the list moved, the region waits for a click";
}

TEST_F(PanelFixture, numberEditsAreClampedAsTyped)
{
    struct Case {
        // Pointers to members let one table cover several edits and fields: each case names the
        // edit to type into and the document field that must follow it.
        QLineEdit* TNTextParams::*edit;
        QString typed;
        QString shown;
        quint32 NqzRegion::*field;
        quint32 stored;
    };
    NRegion* region = NewTextRegion();
    // Speed runs from 1 to 255 and dwell time from 0 to 255, so a typed 0 becomes 1 for the speed
    // but stays 0 for the dwell time. 99999999999 does not fit in 32 bits; it has to end at the
    // upper limit, not be dropped as a failed conversion.
    const Case cases[] = {
        {&TNTextParams::DispSpeed, "0", "1", &NqzRegion::DispSpeed, 1},
        {&TNTextParams::DispSpeed, "300", "255", &NqzRegion::DispSpeed, 255},
        {&TNTextParams::DispSpeed, "42", "42", &NqzRegion::DispSpeed, 42},
        {&TNTextParams::DispSpeed, "99999999999", "255", &NqzRegion::DispSpeed, 255},
        {&TNTextParams::DwellTime, "300", "255", &NqzRegion::DwellTime, 255},
        {&TNTextParams::DwellTime, "99999999999", "255", &NqzRegion::DwellTime, 255},
        {&TNTextParams::DwellTime, "0", "0", &NqzRegion::DwellTime, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Retype(Text()->*c.edit, c.typed);
        // The parentheses are needed: -> binds more tightly than ->*, so without them text() would
        // be looked up on the member pointer.
        EXPECT_EQ((Text()->*c.edit)->text(), c.shown);
        EXPECT_EQ(region->Document().*c.field, c.stored);
    }
}

TEST_F(PanelFixture, fontSizeFollowsTheScreenHeightRuleOnce)
{
    NRegion* region = NewTextRegion(128, 16);
    Type(QStringLiteral("A"));

    // The screen has 16 rows, and the rule takes one step per choice. Entry 3 moves to entry 1 and
    // stops there, although that size needs 32 rows. Choosing entry 1 itself then moves on to
    // entry 2.
    ASSERT_TRUE(Choose(Text()->EditSize, 3));
    EXPECT_EQ(Text()->EditSize->currentIndex(), 1) << "36 needs 48 rows and becomes 24, which needs 32";
    EXPECT_EQ(region->Document().FontSize, 1u);

    ASSERT_TRUE(Choose(Text()->EditSize, 1));
    EXPECT_EQ(Text()->EditSize->currentIndex(), 2);
    EXPECT_EQ(region->Document().FontSize, 2u);

    ASSERT_TRUE(Choose(Text()->EditSize, 5));
    EXPECT_EQ(region->Document().FontSize, 5u);
    QTextCursor first(Text()->rve->document());
    // A cursor reports the format of the character before it, so it has to step past the first
    // letter. The stored document is read in the same way below.
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().fontPointSize(), 18);
    EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
    RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
    ASSERT_TRUE(read.ok()) << "the size change is an edit: the content follows";
    QTextCursor stored(read.document.get());
    stored.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(stored.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(PanelFixture, colourIsAppliedToAllTextAndStoredAsItsIndex)
{
    NRegion* region = NewTextRegion();
    Type(QStringLiteral("AB"));
    // The region keeps the list index, 1, while the letters themselves carry the RGB colour. Both
    // are checked, as they are separate records of one choice.
    ASSERT_TRUE(Choose(Text()->EditColor, 1));
    EXPECT_EQ(region->Document().FontColor, 1u);
    QTextCursor first(Text()->rve->document());
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(0, 0x80, 0));

    // The list follows the caret's colour, also when a region is loaded.
    ASSERT_TRUE(Choose(Text()->EditColor, 2));
    // The caret already stands at the end after typing. It is sent to the start first so that the
    // move to the end really is a move the list can follow.
    Text()->rve->moveCursor(QTextCursor::Start);
    Text()->rve->moveCursor(QTextCursor::End);
    EXPECT_EQ(Text()->EditColor->currentIndex(), 2);
    control->AddRegion(NRegion::Text);
    EXPECT_EQ(Text()->EditColor->currentIndex(), 0) << "a new region's text is red";
    Type(QStringLiteral("N"));
    QTextCursor typed(Text()->rve->document());
    typed.movePosition(QTextCursor::NextCharacter);
    // The caret of the region shown before carried the colour of entry 2. Had that format survived
    // the load, the first letter typed here would have taken it.
    EXPECT_NE(typed.charFormat().foreground().color(), QColor(0xFF, 0x99, 0)) << "no format leaks from the last region";
    control->SelectRegion(0, 0, 0);
    EXPECT_EQ(Text()->EditColor->currentIndex(), 2);
}

TEST_F(PanelFixture, positionEditsFollowTheRegionsGeometry)
{
    NRegion* region = NewTextRegion();
    EXPECT_EQ(Text()->EditW->text(), QString::number(region->GetWidth()));
    region->SetWidth(40);
    // The x position is limited so that the region stays on the screen: with a width of 40 on 128
    // columns, 1000 becomes 88. The edit has to show the limited value, not the one asked for.
    region->SetX(1000);
    EXPECT_EQ(Text()->EditW->text(), QStringLiteral("40"));
    EXPECT_EQ(Text()->EditX->text(), QString::number(region->GetX()));
    EXPECT_EQ(region->GetX(), 128 - 40);
}

TEST_F(PanelFixture, languageSwitchRetranslatesAndKeepsTheRegionsChoices)
{
    NRegion* region = NewTextRegion();
    ASSERT_TRUE(ChooseCode(Text()->DispEffects, 204));
    // The English texts are kept before the switch. Comparing only with the new language's own
    // text would also pass if both languages had the same words.
    const QString englishDisplay = Text()->LabelDisp->text();
    const QString englishEffect = Text()->DispEffects->currentText();
    EXPECT_EQ(englishDisplay, host.language->GetParam(QStringLiteral("Display")));

    host.SwitchLanguage(NLanguage::SimplifiedChinese);

    EXPECT_EQ(Text()->LabelDisp->text(), host.language->GetParam(QStringLiteral("Display")));
    EXPECT_NE(Text()->LabelDisp->text(), englishDisplay);
    // The texts of the list change but its current code has to stay 204, and the region must not
    // be written with another effect while the list is translated.
    EXPECT_EQ(Text()->DispEffects->currentData().toUInt(), 204u);
    EXPECT_NE(Text()->DispEffects->currentText(), englishEffect);
    EXPECT_EQ(Text()->EditColor->itemText(0), host.language->GetParam(QStringLiteral("Red")));
    EXPECT_EQ(Text()->Label1->text(), QStringLiteral("颜色")) << "never translated";
    EXPECT_EQ(region->Document().DispEffect, 204u);
}

TEST_F(PanelFixture, rightToLeftTextOrderTurnsTheEditor)
{
    // The setting is made before the region exists, so the panel has to apply it when it first
    // shows the text.
    host.Settings().TextOrder = 1;
    NewTextRegion();
    EXPECT_EQ(Text()->rve->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    host.Settings().TextOrder = 0;
    host.refresh();
    EXPECT_EQ(Text()->rve->document()->defaultTextOption().textDirection(), Qt::LayoutDirectionAuto)
        << "the direction is set on every refresh, also without a language change";
}

TEST_F(PanelFixture, contentOfAnotherFormatIsShownFromItsPlainTextAndKeptUntilEdited)
{
    NRegion* region = NewTextRegion();
    control->AddRegion(NRegion::Text);
    NRegion* other = control->GetCurrentRegion();
    ASSERT_NE(other, region);
    // The document is changed while the other region is in the panel, so the selection below is
    // what reads it.
    region->Document().content = QByteArray("{\\rtf1 foreign}");
    region->Document().plainText = QByteArray("HELLO");

    control->SelectRegion(0, 0, 0);
    EXPECT_EQ(Text()->rve->toPlainText(), QStringLiteral("HELLO"));
    // Showing the region must not convert it: the foreign bytes stay until the user edits.
    EXPECT_EQ(region->Document().content, QByteArray("{\\rtf1 foreign}"));

    Type(QStringLiteral("!"));
    // The first key press writes the whole text in the program's own format, and the foreign
    // content is replaced.
    EXPECT_TRUE(RichTextFormat::hasMagic(region->Document().content));
}

TEST_F(PanelFixture, aDeletedRegionIsLetGoAndTheNextOneLoadsInFull)
{
    NRegion* region = NewTextRegion();
    Type(QStringLiteral("OLD"));
    // From here on the old pointer may dangle and must not be followed. The panel has to drop its
    // own copy too, which the check on Region() proves.
    control->DeleteCurrentRegion();
    EXPECT_EQ(Text()->Region(), nullptr);

    control->AddRegion(NRegion::Text);
    NRegion* fresh = control->GetCurrentRegion();
    ASSERT_NE(fresh, nullptr);
    // The new region may be given the address of the deleted one, so a panel that told regions
    // apart by pointer alone could take it for the one already shown. The empty editor below is
    // the real proof of a load.
    EXPECT_EQ(Text()->Region(), fresh);
    EXPECT_TRUE(Text()->rve->toPlainText().isEmpty()) << "whatever its address, a new region is loaded anew";
    (void)region;
}

// The "Table" entry opens the editor dialog on a new table. What the dialog
// leaves reaches the region, its plain text, the panel's editor and the
// rendered pages, and the dialog shows it again when reopened.
TEST_F(PanelFixture, theTableEntryEditsTheContentInTheEditorDialog)
{
    NRegion* region = NewTextRegion();
    Type(QStringLiteral("hi"));
    const QByteArray pages = region->Control()->Pages();
    const QString picture = host.Settings().ProjectFolder + "dot.png";
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(picture));

    // The handlers run only if their dialogs open. Without these flags the checks inside the
    // lambda could be skipped and the test would still pass.
    bool tableAsked = false;
    bool opened = false;
    // Both handlers are set before the menu click, because the dialogs open and close while the
    // click is handled.
    onNextTableDialog(true, &tableAsked);
    onNextEditor(
        [&](TNhfEditorForm& editor) {
            const QTextTable* table = editor.rve->textCursor().currentTable();
            // An ASSERT inside the lambda leaves only the lambda; the test function goes on after
            // the click.
            ASSERT_NE(table, nullptr) << "the editor opens with the caret in the new table";
            EXPECT_EQ(table->rows(), 2);
            EXPECT_EQ(table->columns(), 2);
            EXPECT_TRUE(editor.rve->toPlainText().endsWith(QStringLiteral("hi")));
            EXPECT_TRUE(editor.EditValignCenter->isChecked()) << "a text region is centred";
            TypeInto(editor, QStringLiteral("x"));
            // Ctrl+End leaves the table cell for the end of the document, so the next words are
            // added after "hi".
            QTest::keyClick(editor.rve, Qt::Key_End, Qt::ControlModifier);
            TypeInto(editor, QStringLiteral(" there"));
            SelectAll(editor);
            Click(editor.EditBold);
            Click(editor.EditAlignRight);
            // The selection made for bold and alignment has to be dropped first, or the inserted
            // picture would replace the whole document.
            QTest::keyClick(editor.rve, Qt::Key_End, Qt::ControlModifier);
            ASSERT_TRUE(editor.InsertFile(picture));
            Click(editor.EditValignBottom);
        },
        &opened);
    ClickMenuEntry(Text(), Text()->N8);
    ASSERT_TRUE(tableAsked);
    ASSERT_TRUE(opened);

    const NqzRegion& doc = region->Document();
    const DocumentFacts stored = DocumentFacts::Of(doc.content);
    EXPECT_EQ(stored.tables, 1);
    EXPECT_TRUE(stored.text.contains(QLatin1Char('x'))) << "what was typed into the cell";
    // In the document's text a picture is one object replacement character, which is why it
    // follows "hi there" here but is absent from the plain text below.
    EXPECT_TRUE(stored.text.endsWith(QStringLiteral("hi there") + QChar(QChar::ObjectReplacementCharacter)));
    EXPECT_TRUE(stored.bold);
    EXPECT_EQ(stored.alignment, Qt::AlignRight);
    EXPECT_EQ(stored.pictures, 1);
    EXPECT_EQ(doc.VAlign, 1u);
    EXPECT_EQ(Text()->rve->toPlainText(), stored.text) << "the panel's editor shows the new content";
    // Six paragraphs in order: the empty one before the table, the cell with x, the three empty
    // cells of the 2 by 2 table, and "hi there".
    EXPECT_EQ(doc.plainText, QByteArray("\r\nx\r\n\r\n\r\n\r\nhi there"))
        << "the paragraph before the table, its cells, then the paragraph without its picture";
    EXPECT_NE(region->Control()->Pages(), pages) << "the region was rendered again";

    bool reopened = false;
    // The entry asks for a table again on the second visit. This time the table dialog is
    // cancelled, and the editor has to open all the same on the stored content.
    onNextTableDialog(false);
    onNextEditor(
        [&](TNhfEditorForm& editor) {
            // The caret starts in the empty paragraph before the table, so
            // the controls are not compared with the first character.
            EXPECT_TRUE(DocumentFacts::Of(*editor.rve->document()) == stored) << "the editor shows what was stored";
            EXPECT_TRUE(editor.EditAlignRight->isChecked());
            EXPECT_TRUE(editor.EditValignBottom->isChecked());
        },
        &reopened);
    ClickMenuEntry(Text(), Text()->N8);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(DocumentFacts::Of(doc.content).tables, 1) << "a cancelled table dialog adds none";
    EXPECT_EQ(DocumentFacts::Of(doc.content).text, stored.text);
}

// A one-line effect opens the editor dialog in single-line mode, where a
// table could not stay: no table dialog, and the table button is disabled.
TEST_F(PanelFixture, aOneLineEffectOpensTheEditorDialogInSingleLineMode)
{
    // Each pass makes its own screen, so no text is carried from one effect to the next.
    for (const auto& [code, single] : {std::pair{102, true}, std::pair{203, true}, std::pair{2, false}}) {
        SCOPED_TRACE(code);
        NRegion* region = NewTextRegion();
        ASSERT_TRUE(ChooseCode(Text()->DispEffects, code));
        // The table is declined so that the block count at the end covers only the typed
        // paragraphs; table cells would add blocks of their own.
        if (!single)
            onNextTableDialog(false);
        // The value is copied by an init capture because a structured binding cannot be captured
        // directly before C++20.
        onNextEditor([single = single](TNhfEditorForm& editor) {
            EXPECT_EQ(editor.tableBtn->isEnabled(), !single);
            TypeInto(editor, QStringLiteral("a"));
            QTest::keyClick(editor.rve, Qt::Key_Return);
            TypeInto(editor, QStringLiteral("b"));
        });
        ClickMenuEntry(Text(), Text()->N8);
        RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
        ASSERT_TRUE(read.ok());
        // The same keys, a, Return, b, give one paragraph when the dialog keeps a single line and
        // two when it does not.
        EXPECT_EQ(read.document->blockCount(), single ? 1 : 2);
    }
}

TEST_F(PanelFixture, insertingAFileGoesByItsExtension)
{
    NRegion* region = NewTextRegion();
    const QString folder = host.home.path();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The extension is in capitals, so the insert below also proves that the match ignores case.
    // The format is given to save() by name and does not depend on the extension.
    ASSERT_TRUE(picture.save(folder + "/p.PNG", "PNG"));
    QFile text(folder + "/t.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("XY");
    // Closing writes the buffered bytes out; the panel reads the file by its path and would
    // otherwise find it empty.
    text.close();
    QFile other(folder + "/o.doc");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("nothing");
    other.close();

    EXPECT_TRUE(Text()->InsertFile(folder + "/t.txt"));
    EXPECT_TRUE(Text()->InsertFile(folder + "/p.PNG"));
    EXPECT_FALSE(Text()->InsertFile(folder + "/o.doc"));
    // Only the start is compared, as the inserted picture adds a character of its own to the
    // document's text. The plain text leaves it out and is compared whole.
    EXPECT_TRUE(StoredText(*region).startsWith(QStringLiteral("XY")));
    EXPECT_EQ(region->Document().plainText, QByteArray("XY"));
}

TEST_F(PanelFixture, thePictureEntryInsertsTheChosenPictureFromTheProjectFolder)
{
    NRegion* region = NewTextRegion();
    const QString path = host.Settings().ProjectFolder + "dot.bmp";
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path, "BMP"));
    QString askedFolder;
    QString askedFilter;
    // The panel's file question is replaced by a function that records what was asked and answers
    // with the picture's path, so no dialog waits for a user. It refers to locals of this test and
    // may only run before the test ends.
    Text()->ChooseFile = [&](const QString& folder, const QString& filter) {
        askedFolder = folder;
        askedFilter = filter;
        return path;
    };

    Text()->N7->trigger();

    EXPECT_EQ(askedFolder, host.Settings().ProjectFolder);
    EXPECT_TRUE(askedFilter.startsWith(host.language->GetParam(QStringLiteral("Pictrue"))));
    EXPECT_TRUE(askedFilter.contains(QStringLiteral("*.bmp")));
    RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.document->toHtml().contains(QStringLiteral("<img"))) << "the picture went into the content";
}

// --- program panel ---

TEST_F(PanelFixture, programPanelShowsTheStoredBorderKind)
{
    NewScreen();
    control->AddProgram();
    NProgram* program = control->GetCurrentProgram();
    program->Document().BorderMode = 0;
    // The document was changed behind the panel's back. Going to the screen and back makes the
    // panel load the program again.
    control->SelectFile(0);
    control->SelectProgram(0, 0);
    EXPECT_EQ(host.hosted, Prog());
    EXPECT_TRUE(Prog()->rbNoBorder->isChecked());
    EXPECT_EQ(Prog()->BorderPageControl->currentIndex(), 0);
    EXPECT_FALSE(Prog()->rbMagic->isVisible());
    EXPECT_FALSE(Prog()->AdvPanel3->isVisible());
    EXPECT_FALSE(Prog()->pmDef->isVisible());

    // The click writes the mode and also a border width of 1. Going back to no border has to reset
    // both, as the last two checks show.
    QTest::mouseClick(Prog()->rbClassic, Qt::LeftButton);
    EXPECT_EQ(program->Document().BorderMode, 1);
    EXPECT_EQ(program->Document().BorderWidth, 1);
    EXPECT_EQ(Prog()->BorderPageControl->currentIndex(), 1);

    ASSERT_TRUE(ChooseCode(Prog()->borderDirection, 1));
    EXPECT_EQ(program->Document().classic_direction, 1);
    ASSERT_TRUE(Choose(Prog()->borderEffects, 3));
    // The effect is stored as the entry's item data, so the expected value is read from the list
    // and not taken as 3.
    EXPECT_EQ(program->Document().classic_effect, Prog()->borderEffects->itemData(3).toInt());

    QTest::mouseClick(Prog()->rbNoBorder, Qt::LeftButton);
    EXPECT_EQ(program->Document().BorderMode, 0);
    EXPECT_EQ(program->Document().BorderWidth, 0);
}

TEST_F(PanelFixture, patternModeEnablesItsOwnLists)
{
    struct Case {
        quint8 mode;
        bool purity, motley, custom;
    };
    // Mode 7 has no button of its own: the panel shows it like mode 0, but must leave the stored 7
    // alone.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {7, true, false, false}};
    NewScreen();
    control->AddProgram();
    NqzProgram& doc = control->GetCurrentProgram()->Document();
    // Border mode 2 is the one with pattern lists; magic_mode then says which of them is in use.
    doc.BorderMode = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        doc.magic_mode = c.mode;
        control->SelectFile(0);
        control->SelectProgram(0, 0);
        EXPECT_EQ(Prog()->rbPurity->isChecked(), c.purity);
        EXPECT_EQ(Prog()->rbMotley->isChecked(), c.motley);
        EXPECT_EQ(Prog()->rbfCustom->isChecked(), c.custom);
        EXPECT_EQ(Prog()->purity_border->isEnabled(), c.purity);
        EXPECT_EQ(Prog()->purity_color->isEnabled(), c.purity);
        EXPECT_EQ(Prog()->motley_border->isEnabled(), c.motley);
    }
    EXPECT_EQ(doc.magic_mode, 7) << "showing a program writes nothing";

    QTest::mouseClick(Prog()->rbMotley, Qt::LeftButton);
    EXPECT_EQ(doc.magic_mode, 1);
    // Choosing the other kind also takes width and length from the pattern selected for that kind.
    // If they were left as they were, the border would keep the measures of the earlier pattern.
    EXPECT_EQ(doc.BorderWidth, GetVantileWidth(1, doc.magic_motley_id));
    EXPECT_EQ(doc.magic_length, GetVantileLength(1, doc.magic_motley_id));
    EXPECT_TRUE(Prog()->motley_border->isEnabled());
}

TEST_F(PanelFixture, programIdAndScheduleEditsAreClampedAndWritten)
{
    NewScreen();
    control->AddProgram();
    NqzProgram& doc = control->GetCurrentProgram()->Document();

    Retype(Prog()->IDLabel, QStringLiteral("150"));
    EXPECT_EQ(Prog()->IDLabel->text(), QStringLiteral("99"));
    EXPECT_EQ(doc.ID, 99u);
    // Eleven digits overflow 32 bits; the result has to be the upper limit of 99, as for 150.
    Retype(Prog()->IDLabel, QStringLiteral("99999999999"));
    EXPECT_EQ(Prog()->IDLabel->text(), QStringLiteral("99"));
    EXPECT_EQ(doc.ID, 99u);
    Retype(Prog()->IDLabel, QStringLiteral("7"));
    EXPECT_EQ(doc.ID, 7u);

    // The play-time group is hidden in the program; shown here to click it.
    Prog()->AdvPanel3->show();
    Prog()->fixedTime->show();
    // The days that are already ticked are cleared by clicks first, so the two clicks below give a
    // known set whatever a new program starts with.
    for (QCheckBox* day : Prog()->weekDays)
        if (day->isChecked())
            QTest::mouseClick(day, Qt::LeftButton);
    QTest::mouseClick(Prog()->weekDays[0], Qt::LeftButton);
    QTest::mouseClick(Prog()->weekDays[6], Qt::LeftButton);
    // Each day is one bit: day 0 gives 1 and day 6 gives 64, together 65.
    EXPECT_EQ(doc.playWeek, 65u);

    QTest::mouseClick(Prog()->useSpecifedTime, Qt::LeftButton);
    EXPECT_EQ(doc.useSpecifiedTime, 1u);
    EXPECT_TRUE(Prog()->startTime->isEnabled());
    Prog()->startTime->setTime(QTime(8, 30, 0));
    // The time is stored in seconds since midnight: 8 * 3600 + 30 * 60 = 30600.
    EXPECT_EQ(doc.timeStart, 30600u);

    // A disabled edit takes no keys, so it is enabled here by hand. Its range is 1 to 65535: 0
    // becomes 1, and 70000 becomes 65535.
    Prog()->fixedTime->setEnabled(true);
    Retype(Prog()->fixedTime, QStringLiteral("0"));
    EXPECT_EQ(doc.fixedTime, 1u);
    Retype(Prog()->fixedTime, QStringLiteral("70000"));
    EXPECT_EQ(doc.fixedTime, 65535u);
    EXPECT_EQ(Prog()->fixedTime->text(), QStringLiteral("65535"));
}

TEST_F(PanelFixture, aPatternWiderThanTheProgramAllowsIsRefused)
{
    ASSERT_GT(GetVantileCount(0), 1) << "the pattern library is beside the tests";
    int wide = -1;
    // Looks for any pattern at least 2 LEDs wide, one more than the low screen below allows, and
    // keeps the last one found. The test needs no fixed pattern number and so does not depend on
    // the order of the library.
    for (int i = 0; i < GetVantileCount(0); ++i)
        if (GetVantileWidth(0, i) >= 2)
            wide = i;
    ASSERT_GE(wide, 0);

    NFile* file = NewScreen(64, 16);
    // A screen this low comes only from an old project file: it leaves room
    // for a border 1 LED wide.
    file->Document().height = 10;
    control->AddProgram();
    NProgram* program = control->GetCurrentProgram();
    NqzProgram& doc = program->Document();
    // The program starts on pattern 0, the entry the list has to return to after the refusal.
    doc.BorderMode = 2;
    doc.magic_mode = 0;
    doc.magic_purity_id = 0;
    control->SelectFile(0);
    control->SelectProgram(0, 0);
    ASSERT_EQ(Prog()->BorderPageControl->currentIndex(), 2);
    ASSERT_EQ(Prog()->purity_border->count(), GetVantileCount(0));

    // The list takes the click, so Choose succeeds; the panel then refuses the pattern and puts
    // entry 0 back. List and document must agree again, or the panel would show a border the
    // program does not have.
    ASSERT_TRUE(Choose(Prog()->purity_border, wide));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, host.language->GetParam(QStringLiteral("BorderWidthOutOfRange")));
    EXPECT_EQ(Prog()->purity_border->currentIndex(), 0);
    EXPECT_EQ(doc.magic_purity_id, 0);

    // The panel is not left muted: the next change is written.
    ASSERT_TRUE(Choose(Prog()->purity_color, 1));
    // Entry 1 of the colours is stored as 2, while the speed below stores entry 0 as 0, so the two
    // lists do not map to their fields in the same way.
    EXPECT_EQ(doc.magic_purity_color, 2);
    ASSERT_TRUE(Choose(Prog()->magic_speed, 0));
    EXPECT_EQ(doc.magic_speed, 0);
}

// Each entry of a pattern list shows that pattern's own preview, though the
// previews are drawn only when first shown.
TEST_F(PanelFixture, patternListsShowEachPatternsPreview)
{
    NewScreen();
    control->AddProgram();
    const struct { int kind; QComboBox* list; } lists[] = {{0, Prog()->purity_border}, {1, Prog()->motley_border}};
    for (const auto& l : lists) {
        ASSERT_GT(GetVantileCount(l.kind), 1) << "the pattern library is beside the tests";
        ASSERT_EQ(l.list->count(), GetVantileCount(l.kind));
        for (int i = 0; i < l.list->count(); ++i) {
            // The expected picture goes through a pixmap and back, as the icon's does. Without
            // that the two images could differ in pixel format alone.
            const QImage preview = QPixmap::fromImage(GetMagicBitmap(l.kind, i)).toImage();
            ASSERT_FALSE(preview.isNull());
            const QIcon icon = l.list->itemIcon(i);
            // Exactly one size, that of the pattern's own preview, shows that the icon was not
            // scaled or padded to a common size.
            EXPECT_EQ(icon.availableSizes(), QList<QSize>{preview.size()}) << l.kind << " " << i;
            EXPECT_EQ(icon.pixmap(preview.size()).toImage(), preview) << l.kind << " " << i;
        }
    }
}

TEST_F(PanelFixture, programPanelRetranslatesOnlyOnALanguageChange)
{
    NewScreen();
    control->AddProgram();
    NqzProgram& doc = control->GetCurrentProgram()->Document();
    ASSERT_TRUE(ChooseCode(Prog()->borderDirection, 1));
    const QString english = Prog()->borderDirection->currentText();
    // A text that no translation would give is planted in the panel. It survives only if the
    // refresh leaves the texts alone, and disappears once they are set again.
    Prog()->rbNoBorder->setText(QStringLiteral("marker"));
    host.refresh();
    EXPECT_EQ(Prog()->rbNoBorder->text(), QStringLiteral("marker")) << "same language: nothing is redone";

    host.SwitchLanguage(NLanguage::SimplifiedChinese);
    EXPECT_EQ(Prog()->rbNoBorder->text(), host.language->GetParam(QStringLiteral("NoBorder")));
    // The direction list is translated with the rest, and must still stand on the stored direction
    // afterwards.
    EXPECT_EQ(Prog()->borderDirection->currentData().toInt(), doc.classic_direction);
    EXPECT_NE(Prog()->borderDirection->currentText(), english);
}

TEST(PatternRows, pictureStandsTwentyPixelsInAndCentredWithTheWidthAtTheLeft)
{
    QStandardItemModel model;
    QPixmap picture(8, 4);
    picture.fill(Qt::red);
    model.appendRow(new QStandardItem(QIcon(picture), QStringLiteral("3")));
    PatternRowDelegate delegate;
    QImage row(60, 20, QImage::Format_RGB32);
    row.fill(Qt::black);
    QPainter painter(&row);
    QStyleOptionViewItem option;
    // The row is 60 by 20 and the picture 8 by 4. It is expected from x 20 to 27 and, centred,
    // from y (20 - 4) / 2 = 8 to 11. The checks below take two opposite corners of it and the
    // pixels just outside.
    option.rect = row.rect();
    option.palette.setColor(QPalette::Base, Qt::black);
    option.palette.setColor(QPalette::Text, Qt::white);
    delegate.paint(&painter, option, model.index(0, 0));
    // Painting has to be finished before the image's pixels are read.
    painter.end();

    EXPECT_EQ(QColor(row.pixel(20, 8)), QColor(Qt::red));
    EXPECT_EQ(QColor(row.pixel(27, 11)), QColor(Qt::red));
    EXPECT_NE(QColor(row.pixel(20, 7)), QColor(Qt::red)) << "centred: rows 8 to 11 of 20";
    EXPECT_NE(QColor(row.pixel(19, 9)), QColor(Qt::red));
    EXPECT_NE(QColor(row.pixel(28, 9)), QColor(Qt::red));
    EXPECT_EQ(QColor(row.pixel(0, 0)), QColor(Qt::white)) << "the frame of a row without the focus";
}

// --- screen panel ---

TEST_F(PanelFixture, screenPanelSummarisesTheScreen)
{
    NFile* file = NewScreen(128, 32, true);
    EXPECT_EQ(host.hosted, Screen());
    const QString summary = Screen()->BasicLabel->text();
    EXPECT_TRUE(summary.contains(file->Document().GetCardName())) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral(" : 128<br>")));
    EXPECT_TRUE(summary.contains(QStringLiteral(" : 32<br>")));
    // The summary is HTML, so the name of the colour is escaped before it is looked for.
    EXPECT_TRUE(summary.contains(host.language->GetListParam(QStringLiteral("color"), 1).toHtmlEscaped()));
    EXPECT_EQ(Screen()->AdvPanel1->title(), host.language->GetParam(QStringLiteral("ScreenParameters")));
}

TEST_F(PanelFixture, cardPictureChangesOnlyWhenTheModelHasOne)
{
    NFile* first = NewScreen(128, 32, false, 1);
    const QString name = first->Document().GetCardName();
    // The screen was shown before any picture existed. The file is then put where the panel looks:
    // the Images folder, under the card's name followed by S.jpg.
    QDir(host.home.path()).mkpath(QStringLiteral("Images"));
    QImage card(198, 130, QImage::Format_RGB32);
    card.fill(Qt::blue);
    ASSERT_TRUE(card.save(host.home.path() + "/Images/" + name + "S.jpg", "JPG"));

    // Selecting the screen again makes the panel look for the picture anew.
    control->SelectFile(0);
    const QImage shown = Screen()->CardImage->pixmap().toImage();
    // JPEG does not keep colours exactly, so the pixel only has to be clearly blue.
    EXPECT_EQ(QColor(shown.pixel(10, 10)).blue() > 200, true);

    NFile* second = NewScreen(128, 32, false, 6);
    ASSERT_NE(second->Document().GetCardName(), name);
    EXPECT_EQ(Screen()->CardImage->pixmap().toImage(), shown) << "no picture for this model: the old one stays";
}

// --- the main window's panels ---

TEST(MainWindowPanels, theMainWindowHostsTheRealPanels)
{
    TempAppFolder home;
    RecordingMessages messages;
    // Language files and configuration are written before the window is made, so it finds them
    // when it starts.
    writeLanguageFiles(home.path());
    writeConfig(home.path(), NLanguage::English, false);
    AppWindow w;
    acceptScreenSettings();
    w.show();
    // The first screen does not have to be there as soon as the window is shown, so the test waits
    // for it before asking for its panel.
    ASSERT_TRUE(waitFor([&] { return w->Control()->GetFileCount() == 1; }));
    // The cast gives null both for no panel and for a panel of another class, so each check proves
    // the very class that is shown. Adding a program and then a region makes each current in turn,
    // and the panel changes with it.
    EXPECT_NE(qobject_cast<TNScreenParams*>(w->HostedPanel()), nullptr);
    w->Control()->AddProgram();
    EXPECT_NE(qobject_cast<TNProgParams*>(w->HostedPanel()), nullptr);
    w->Control()->AddRegion(NRegion::Text);
    EXPECT_NE(qobject_cast<TNTextParams*>(w->HostedPanel()), nullptr);
}

} // namespace

// A choice the list does not take fails the test at the click, and the
// message names the list, the entry and what went wrong.
TEST(ChooseHelper, aChoiceTheListDoesNotTakeFailsNamingTheListAndTheEntry)
{
    QWidget window;
    auto* box = new QComboBox(&window);
    // The name appears in the failure messages expected below, so the two have to be changed
    // together.
    box->setObjectName(QStringLiteral("colours"));
    // The list gets a model of the test's own, so that a single entry can be made unselectable
    // later.
    auto* model = new QStandardItemModel(box);
    for (const char* text : {"Red", "Green", "Yellow"})
        model->appendRow(new QStandardItem(QString::fromLatin1(text)));
    box->setModel(model);
    window.resize(200, 60);
    window.show();
    // Choose works with real clicks on the opened list, so the window has to be on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_TRUE(Choose(box, 1));
    EXPECT_EQ(box->currentIndex(), 1);

    // The macro passes only if the statement yields exactly one non-fatal failure whose message
    // contains the given text. Entries are 0 to 2 here, so 3 is just past the end.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(Choose(box, 3)), "entry 3 is not in colours, which has 3 entries");

    // A click on an entry that cannot be chosen closes the list on the entry
    // it showed before.
    model->item(2)->setFlags(Qt::NoItemFlags);
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(Choose(box, 2)),
                            "the click on entry 2 (\"Yellow\") of colours was not taken: the list chose entry 1 "
                            "and shows entry 1");
    // The opened list is a window of its own. Left open, it could take the clicks of whatever
    // comes next.
    EXPECT_FALSE(box->view()->window()->isVisible()) << "a failed choice closes the list it opened";

    box->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(Choose(box, 0)),
                            "entry 0 (\"Red\") of colours cannot be chosen: the list is disabled");
    // The list is enabled again before it is hidden, so that being hidden is the only reason left
    // for the last failure.
    box->setEnabled(true);
    box->hide();
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(Choose(box, 0)), "entry 0 (\"Red\") of colours cannot be chosen: the list is hidden");
}
