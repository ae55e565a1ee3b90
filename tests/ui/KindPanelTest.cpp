// The parameter panels of time, countdown, clock and temperature regions,
// driven through the editor objects with real clicks and key presses.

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
#include "NqzRegion.h"
#include "RichTextReport.h"
#include "TG_NWindow.h"
#include "TMainForm.h"
#include "BackgroundTextEditor.h"
#include "RichTextFormat.h"
#include "TNClockParams.h"
#include "TNCountDownParams.h"
#include "TNTempParams.h"
#include "TNTimeParams.h"
#include "TempAppFolder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The main window with the time, countdown, clock and temperature panels.
class KindPanelHost : public PanelTestHost
{
public:
    // The four kinds tested here get their real panels and the others get null. A region of
    // another kind would therefore have no panel in these tests.
    std::unique_ptr<NParamPanel> CreateParamPanel(NControl::PanelKind kind) override
    {
        switch (kind) {
        case NControl::TimePanel: return std::make_unique<TNTimeParams>(*this);
        case NControl::ClockPanel: return std::make_unique<TNClockParams>(*this);
        case NControl::TemperaturePanel: return std::make_unique<TNTempParams>(*this);
        case NControl::CountdownPanel: return std::make_unique<TNCountDownParams>(*this);
        default: return nullptr;
        }
    }
};

// The texts in list order, so one comparison checks both the entries and their number.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

class KindPanelFixture : public ::testing::Test
{
protected:
    // Makes the control alone. The screen is left to each test, because size and model decide what
    // the panels offer.
    void SetUp() override { control = std::make_unique<NControl>(&tree, host); }
    // Drops the control while the host, messages and tree it works with are still there.
    void TearDown() override { control.reset(); }

    // Makes a screen of the given size through the hook that stands in for the screen dialog.
    // Model 0 is used below for its two built-in text sizes; the default 1 offers a third.
    void NewScreen(int width = 128, int height = 32, quint32 model = 1)
    {
        // Captured by value, since the hook stays in the host after this function has returned.
        host.editScreen = [=](NFile& file) {
            NqzFile& doc = file.Document();
            doc.type = model;
            doc.SetHeight(quint32(height));
            doc.SetWidth(quint32(width));
        };
        control->NewScreen();
    }
    // Adds a program for the region as well, so the second call puts its region at SelectRegion(0,
    // 1, 0), not (0, 0, 1). The new region is left selected and loaded in its panel.
    NRegion* NewRegion(int kind)
    {
        control->AddProgram();
        control->AddRegion(kind);
        return control->GetCurrentRegion();
    }
    // Reads the region's document and not the panel, so a check on it shows that an edit was
    // really stored.
    int Attr(const NRegion* region, const char* name) const
    {
        return region->Document().GetAttribute(QString::fromLatin1(name));
    }

    // Like the three getters below, this casts without a check and relies on the host making this
    // type for this kind.
    TNCountDownParams* Count() const
    {
        return static_cast<TNCountDownParams*>(control->GetPanel(NControl::CountdownPanel));
    }
    // The stored background's text; "<unreadable>" when it does not read.
    static QString Background(const NRegion* region)
    {
        // Parsed afresh from the stored bytes, so it tells what was saved and not what the editor
        // widget holds.
        RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
        return read.ok() ? read.document->toPlainText() : QStringLiteral("<unreadable>");
    }
    TNClockParams* Clock() const { return static_cast<TNClockParams*>(control->GetPanel(NControl::ClockPanel)); }
    TNTempParams* Temp() const { return static_cast<TNTempParams*>(control->GetPanel(NControl::TemperaturePanel)); }
    TNTimeParams* Time() const { return static_cast<TNTimeParams*>(control->GetPanel(NControl::TimePanel)); }

    KindPanelHost host;
    RecordingMessages messages;
    QTreeWidget tree;
    std::unique_ptr<NControl> control;
};

// --- time panel ---

TEST_F(KindPanelFixture, timePanelLoadsTheRegionAndWritesEachControl)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Time);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(host.hosted, Time());
    EXPECT_TRUE(Time()->useSingleLine->isChecked());
    EXPECT_TRUE(Time()->showDate->isChecked() && Time()->showWeek->isChecked() && Time()->showTime->isChecked());
    EXPECT_EQ(Time()->weekStyle->currentIndex(), 1) << "English starts with the abbreviated weekday";
    EXPECT_EQ(Time()->EditW->text(), QString::number(region->GetWidth()));
    EXPECT_EQ(Time()->AdvPanel2->title(), QStringLiteral("Time display"));

    const QByteArray pages = region->Control()->Pages();
    // The size with all parts on one line, the measure for the comparison once each part has its
    // own line.
    const QSize oneLine = Time()->Sample().size();
    Click(Time()->useMultiLine);
    EXPECT_EQ(Attr(region, "display"), 1);
    EXPECT_NE(region->Control()->Pages(), pages);
    EXPECT_LT(Time()->Sample().width(), oneLine.width()) << "one part per line is narrower";
    EXPECT_GT(Time()->Sample().height(), oneLine.height());
    // The preview shows the sample at its own size, without scaling.
    EXPECT_EQ(Time()->previewImage->pixmap().size(), Time()->Sample().size());

    Retype(Time()->unitSpace, QStringLiteral("4"));
    EXPECT_EQ(Attr(region, "space"), 4);

    // One snapshot for the whole group of edits below. The attributes are checked one at a time,
    // the rendering once at the end.
    const QByteArray before = region->Control()->Pages();
    ASSERT_TRUE(Choose(Time()->timeStyle, 1));
    EXPECT_EQ(Attr(region, "timeStyle"), 1);
    ASSERT_TRUE(Choose(Time()->dateColor, 2));
    EXPECT_EQ(Attr(region, "dateColor"), 2);
    Click(Time()->replaceLocation);
    EXPECT_EQ(Attr(region, "replaceLocation"), 1);
    ASSERT_TRUE(Choose(Time()->unitSize, 2));
    EXPECT_EQ(Attr(region, "size"), 2);
    EXPECT_NE(region->Control()->Pages(), before);

    // 3 is below the smallest width. Return applies the edit, and both the region and the field
    // have to end at the minimum.
    Retype(Time()->EditW, QStringLiteral("3"));
    QTest::keyClick(Time()->EditW, Qt::Key_Return);
    EXPECT_EQ(region->GetWidth(), NRegion::MinimumSize);
    EXPECT_EQ(Time()->EditW->text(), QString::number(NRegion::MinimumSize));
}

TEST_F(KindPanelFixture, timePanelHidingAPartGreysItsListsAndDropsItFromTheDrawing)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Time);
    // The width with all parts shown. It shrinks when the weekday goes and has to come back
    // exactly when the weekday returns.
    const int width = Time()->Sample().width();

    Click(Time()->showWeek);
    EXPECT_EQ(Attr(region, "showWeek"), 0);
    // The lists of a hidden part are greyed, not emptied, so they can be used again as soon as the
    // part is shown.
    EXPECT_FALSE(Time()->weekStyle->isEnabled());
    EXPECT_FALSE(Time()->weekColor->isEnabled());
    EXPECT_LT(Time()->Sample().width(), width);

    Click(Time()->showWeek);
    EXPECT_EQ(Attr(region, "showWeek"), 1);
    EXPECT_TRUE(Time()->weekStyle->isEnabled());
    EXPECT_EQ(Time()->Sample().width(), width);
}

TEST_F(KindPanelFixture, timePanelCutsTheSizeToTheModelAndShowsEachRegionsOwnSize)
{
    NewScreen(128, 32, 0); // a model with two built-in sizes
    NRegion* first = NewRegion(NRegion::Time);
    NRegion* second = NewRegion(NRegion::Time);
    // Both sizes are written behind the panel's back. The first, 2, is beyond the model and has to
    // become 1, while the second is valid and must stay 0.
    first->Document().SetAttribute(QStringLiteral("size"), 2);
    second->Document().SetAttribute(QStringLiteral("size"), 0);

    // The second region is the loaded one at this point, so selecting the first makes the panel
    // load it anew.
    control->SelectRegion(0, 0, 0);
    EXPECT_EQ(Time()->Region(), first);
    EXPECT_EQ(Items(Time()->unitSize), (QStringList{host.language->GetParam(QStringLiteral("Small")), host.language->GetParam(QStringLiteral("Middle"))}));
    EXPECT_EQ(Time()->unitSize->currentIndex(), 1);
    EXPECT_EQ(Attr(first, "size"), 1);

    // Going on from a region that was cut to 1 shows that neither the index nor the correction
    // carries over to the next region.
    control->SelectRegion(0, 1, 0);
    EXPECT_EQ(Time()->Region(), second);
    EXPECT_EQ(Time()->unitSize->currentIndex(), 0);
    EXPECT_EQ(Attr(second, "size"), 0);
}

TEST_F(KindPanelFixture, timePanelLanguageSwitchRebuildsColoursAndKeepsTheChoices)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Time);
    // Choices away from the first entry, so a list that fell back to row 0 during the switch would
    // be noticed.
    ASSERT_TRUE(Choose(Time()->weekColor, 1));
    ASSERT_TRUE(Choose(Time()->unitSize, 1));

    host.SwitchLanguage(NLanguage::SimplifiedChinese);
    EXPECT_EQ(Time()->showDate->text(), host.language->GetParam(QStringLiteral("ShowDate")));
    // The line above would also hold if the language had not changed at all; this one proves that
    // it did.
    EXPECT_NE(Time()->showDate->text(), QStringLiteral("Date"));
    EXPECT_EQ(Time()->weekColor->itemText(0), host.language->GetParam(QStringLiteral("Red")));
    EXPECT_EQ(Time()->weekColor->currentIndex(), 1);
    EXPECT_EQ(Time()->unitSize->currentIndex(), 1);
    EXPECT_EQ(Time()->unitSize->itemText(1), host.language->GetParam(QStringLiteral("Middle")));
    EXPECT_EQ(Attr(region, "weekColor"), 1);
}

// --- countdown panel ---

TEST_F(KindPanelFixture, countdownPanelLoadsEveryStoredSetting)
{
    NewScreen(128, 32);
    // Needed for a detour: a new region is loaded at once, and selecting it again would not reload
    // everything. The test selects this one first, so the values written below are then read in
    // full.
    NRegion* first = NewRegion(NRegion::Countdown);
    NRegion* region = NewRegion(NRegion::Countdown);
    NqzRegion& doc = region->Document();
    // Unit 9 is 8 + 1, days and seconds. The target is one day and eight hours after the start of
    // 1970, 86400 + 28800 = 115200 seconds, which the panel has to split into 2 January and 8:00.
    const std::pair<const char*, int> stored[] = {
        {"Unit", 9},     {"dispLang", 1}, {"TargetTime", 86400 + 8 * 3600}, {"CountColor", 2}, {"UnitColor", 1},
        {"PosH", 3},     {"PosV", 5},     {"PosHMiddle", 1},                {"bgX", -2},       {"bgY", 4},
        {"CountMode", 1}};
    for (const auto& [name, value] : stored)
        doc.SetAttribute(QString::fromLatin1(name), value);
    // The vertical alignment is a member of the document and not an attribute, so it stands
    // outside the table.
    doc.VAlign = 1;
    control->SelectRegion(0, 0, 0);
    ASSERT_EQ(Count()->Region(), first);
    control->SelectRegion(0, 1, 0);
    ASSERT_EQ(Count()->Region(), region);

    EXPECT_TRUE(Count()->UnitDay->isChecked());
    EXPECT_FALSE(Count()->UnitHour->isChecked());
    EXPECT_FALSE(Count()->UnitMin->isChecked());
    EXPECT_TRUE(Count()->UnitSec->isChecked());
    EXPECT_EQ(Count()->dispLang->currentIndex(), 1);
    EXPECT_EQ(Count()->TargetDate->date(), QDate(1970, 1, 2));
    EXPECT_EQ(Count()->TargetTime->time(), QTime(8, 0));
    EXPECT_EQ(Count()->CountColor->currentIndex(), 2);
    EXPECT_EQ(Count()->UnitColor->currentIndex(), 1);
    // Centring greys the position field but leaves the stored 3 in it, so the number is there
    // again when centring is turned off.
    EXPECT_EQ(Count()->PosH->value(), 3);
    EXPECT_FALSE(Count()->PosH->isEnabled());
    EXPECT_TRUE(Count()->PosV->isEnabled());
    EXPECT_EQ(Count()->bgX->value(), -2);
    EXPECT_EQ(Count()->bgY->value(), 4);
    EXPECT_TRUE(Count()->countUp->isChecked());
    EXPECT_TRUE(Count()->AdvPanel3->EditValignBottom->isChecked());
    // Filling the controls can set off the same signals as a user's edit. No value may come back
    // changed from that.
    for (const auto& [name, value] : stored)
        EXPECT_EQ(Attr(region, name), value) << name << " is not written back by loading";
}

TEST_F(KindPanelFixture, countdownPanelWritesEachControlAndRenders)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Countdown);
    ASSERT_EQ(host.hosted, Count());
    // A new region counts in days alone.
    EXPECT_EQ(Attr(region, "Unit"), 8);

    const QByteArray pages = region->Control()->Pages();
    // The unit boxes are bits of one number: 8 with seconds becomes 9, days off leaves 1, and
    // hours on adds 4, which makes 5.
    Click(Count()->UnitSec);
    EXPECT_EQ(Attr(region, "Unit"), 8 + 1);
    Click(Count()->UnitDay);
    Click(Count()->UnitHour);
    EXPECT_EQ(Attr(region, "Unit"), 4 + 1);
    ASSERT_TRUE(Choose(Count()->CountColor, 1));
    EXPECT_EQ(Attr(region, "CountColor"), 1);
    ASSERT_TRUE(Choose(Count()->UnitColor, 2));
    EXPECT_EQ(Attr(region, "UnitColor"), 2);
    ASSERT_TRUE(Choose(Count()->dispLang, 0));
    EXPECT_EQ(Attr(region, "dispLang"), 0);
    Click(Count()->countUp);
    EXPECT_EQ(Attr(region, "CountMode"), 1);
    Click(Count()->PosHMiddle);
    EXPECT_EQ(Attr(region, "PosHMiddle"), 1);
    EXPECT_FALSE(Count()->PosH->isEnabled());
    EXPECT_NE(region->Control()->Pages(), pages);

    // The typed "-5" has to end as 0, the low end of the range, and not as 5 with the minus
    // dropped.
    Count()->PosV->setFocus();
    Count()->PosV->selectAll();
    QTest::keyClicks(Count()->PosV, QStringLiteral("-5"));
    EXPECT_EQ(Count()->PosV->value(), 0);
    EXPECT_EQ(Attr(region, "PosV"), 0);
    Count()->bgX->setFocus();
    // The background offset may be negative, unlike the position above: one step down from 0 gives
    // -1.
    QTest::keyClick(Count()->bgX, Qt::Key_Down);
    EXPECT_EQ(Attr(region, "bgX"), -1);

    Click(Count()->AdvPanel3->EditValignCenter);
    // The codes are 0 for top, 1 for bottom and 2 for centre, so they do not follow the order on
    // the screen.
    EXPECT_EQ(region->Document().VAlign, 2u);
}

TEST_F(KindPanelFixture, countdownChangingOnlyTheDateKeepsTheTimeOfDay)
{
    NewScreen(128, 32);
    NRegion* first = NewRegion(NRegion::Countdown);
    NRegion* region = NewRegion(NRegion::Countdown);
    // 2 January 1970 at 8:00. The region is then reloaded by way of the first one, as the panel
    // would otherwise keep the date it showed before.
    region->Document().SetAttribute(QStringLiteral("TargetTime"), 86400 + 8 * 3600);
    control->SelectRegion(0, 0, 0);
    ASSERT_EQ(Count()->Region(), first);
    control->SelectRegion(0, 1, 0);

    Count()->TargetDate->setFocus();
    // The arrow keys step the section that is current, so the day has to be chosen first. Three
    // steps take the date from 2 to 5 January.
    Count()->TargetDate->setCurrentSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Count()->TargetDate, Qt::Key_Up);
    // Four whole days after the first plus the untouched eight hours: 345600 + 28800 = 374400
    // seconds.
    EXPECT_EQ(Attr(region, "TargetTime"), 4 * 86400 + 8 * 3600) << "1970-01-05 08:00:00";
    EXPECT_EQ(TNCountDownParams::TargetSeconds(QDate(1970, 1, 5), QTime(8, 0)), 4 * 86400 + 8 * 3600);
}

TEST_F(KindPanelFixture, countdownLoadingCorrectsANegativeTargetAndASizeTheModelLacks)
{
    NewScreen(128, 32, 0); // a model with two built-in sizes
    NRegion* first = NewRegion(NRegion::Countdown);
    NRegion* region = NewRegion(NRegion::Countdown);
    // Two values the panel cannot show. Here loading does write back: -50 becomes 0, the start of
    // 1970, and size 2 becomes 1, the last one this model has.
    region->Document().SetAttribute(QStringLiteral("TargetTime"), -50);
    region->Document().SetAttribute(QStringLiteral("FontSize"), 2);
    control->SelectRegion(0, 0, 0);
    ASSERT_EQ(Count()->Region(), first);
    control->SelectRegion(0, 1, 0);

    EXPECT_EQ(Attr(region, "TargetTime"), 0);
    EXPECT_EQ(Count()->TargetDate->date(), QDate(1970, 1, 1));
    EXPECT_EQ(Attr(region, "FontSize"), 1);
    EXPECT_EQ(Items(Count()->UnitFont),
              (QStringList{host.language->GetParam(QStringLiteral("Small")),
                           host.language->GetParam(QStringLiteral("Middle"))}));
    EXPECT_EQ(Count()->UnitFont->currentIndex(), 1);
}

TEST_F(KindPanelFixture, countdownBackgroundIsStoredAsTypedAndFormatted)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Countdown);
    QTextEdit* rve = Count()->AdvPanel3->rve;
    // The count sits at the top left: the background goes below it.
    Click(Count()->AdvPanel3->EditValignBottom);
    EXPECT_EQ(region->Document().VAlign, 1u);
    // Taken after the alignment click, so the difference found below comes from the typed text
    // alone.
    const QByteArray pages = region->Control()->Pages();
    rve->setFocus();
    QTest::keyClicks(rve, QStringLiteral("AB"));
    EXPECT_EQ(Background(region), QStringLiteral("AB"));
    EXPECT_NE(region->Control()->Pages(), pages);

    // Selects both letters, so the click on bold formats existing text and not just what is typed
    // next.
    QTest::keyClick(rve, Qt::Key_A, Qt::ControlModifier);
    Click(Count()->AdvPanel3->EditBold);
    RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
    ASSERT_TRUE(read.ok());
    // Reading the first fragment is enough, since the whole text was formatted in one go.
    EXPECT_TRUE(QTextCursor(read.document.get()).block().begin().fragment().charFormat().font().bold());

    // Selecting the loaded region again keeps the editor as it is.
    rve->moveCursor(QTextCursor::End);
    control->SelectRegion(0, 0, 0);
    // Position 2 is behind "AB". The caret not having moved shows that the text was not loaded a
    // second time.
    EXPECT_EQ(rve->textCursor().position(), 2);

    // A text file goes in at the caret and is stored at once.
    const QString path = host.home.path() + QStringLiteral("/more.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CD");
    file.close();
    // No key is pressed after the insertion, so the new text can reach the region just through
    // InsertFile itself.
    EXPECT_TRUE(Count()->AdvPanel3->InsertFile(path));
    EXPECT_EQ(Background(region), QStringLiteral("ABCD"));
}

TEST_F(KindPanelFixture, backgroundFormattingRowAppliesToTheSelectionAndFollowsTheCaret)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Countdown);
    BackgroundTextEditor* editor = Count()->AdvPanel3;
    editor->rve->setFocus();
    QTest::keyClicks(editor->rve, QStringLiteral("AB"));
    // The selection has to last while the focus moves through the row's controls, as every format
    // below is applied to it.
    QTest::keyClick(editor->rve, Qt::Key_A, Qt::ControlModifier);

    // The size list is long: the size is typed into the closed list.
    editor->EditSize->setFocus();
    QTest::keyClicks(editor->EditSize, QStringLiteral("20"));
    Click(editor->EditItalic);
    ASSERT_TRUE(Choose(editor->EditColor, 1));
    Click(editor->EditAlignCenter);
    editor->lineSpacing->setFocus();
    // One step up from 100, the value a new background starts with.
    QTest::keyClick(editor->lineSpacing, Qt::Key_Up);
    EXPECT_EQ(editor->lineSpacing->value(), 105) << "line spacing goes in steps of 5";

    RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
    ASSERT_TRUE(read.ok());
    // The block points into the document that read owns, so read has to stay alive while block and
    // format are used.
    const QTextBlock block = read.document->begin();
    const QTextCharFormat format = block.begin().fragment().charFormat();
    EXPECT_EQ(format.fontPointSize(), 20);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_EQ(format.foreground().color(), QColor(0, 128, 0));
    // The alignment value can carry vertical flags as well; the mask leaves the horizontal part.
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(block.blockFormat().lineHeight(), 105);

    // Loaded again, the row shows the formatting at the caret.
    NRegion* other = NewRegion(NRegion::Countdown);
    ASSERT_EQ(Count()->Region(), other);
    EXPECT_FALSE(editor->EditItalic->isChecked());
    control->SelectRegion(0, 0, 0);
    // The row follows the caret. At the end of the text the caret takes the format of the
    // character before it.
    editor->rve->moveCursor(QTextCursor::End);
    EXPECT_EQ(editor->EditSize->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(editor->EditItalic->isChecked());
    EXPECT_EQ(editor->EditColor->currentIndex(), 1);
    EXPECT_TRUE(editor->EditAlignCenter->isChecked());
    EXPECT_EQ(editor->lineSpacing->value(), 105);
}

TEST_F(KindPanelFixture, backgroundOfAnotherFormatIsKeptUntilTheUserEdits)
{
    NewScreen(128, 32);
    NRegion* first = NewRegion(NRegion::Countdown);
    NRegion* region = NewRegion(NRegion::Countdown);
    // Bytes that RichTextFormat does not read as its own format.
    const QByteArray foreign("{\\rtf1 written elsewhere}");
    region->Document().content = foreign;
    control->SelectRegion(0, 0, 0);
    ASSERT_EQ(Count()->Region(), first);
    control->SelectRegion(0, 1, 0);

    // The editor shows nothing, yet loading must not store that empty text over the content it
    // could not read.
    EXPECT_TRUE(Count()->AdvPanel3->rve->document()->isEmpty());
    EXPECT_EQ(region->Document().content, foreign);
    Count()->AdvPanel3->rve->setFocus();
    QTest::keyClicks(Count()->AdvPanel3->rve, QStringLiteral("X"));
    // The first edit replaces the foreign content as a whole: the region then holds the "X" and
    // nothing of the old bytes.
    EXPECT_EQ(Background(region), QStringLiteral("X"));
}

TEST_F(KindPanelFixture, aDeletedRegionIsLetGoByItsPanel)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Countdown);
    ASSERT_EQ(Count()->Region(), region);
    // Accepts the question that comes with deleting.
    messages.answers = {true};
    control->DeleteCurrentRegion();
    EXPECT_EQ(Count()->Region(), nullptr);
    // Edits with nothing loaded reach no region.
    Count()->AdvPanel3->rve->setFocus();
    // No expectation follows these edits. The test passes if they run without touching the region
    // that is gone.
    QTest::keyClicks(Count()->AdvPanel3->rve, QStringLiteral("X"));
    Count()->bgX->setValue(3);
}

TEST_F(KindPanelFixture, countdownLanguageSwitchRetranslatesAndKeepsTheColours)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Countdown);
    // A colour other than the first, so a list rebuilt without restoring its choice would show up.
    ASSERT_TRUE(Choose(Count()->UnitColor, 1));
    host.SwitchLanguage(NLanguage::Russian);
    EXPECT_EQ(Count()->countDown->text(), host.language->GetParam(QStringLiteral("CountDown")));
    EXPECT_EQ(Count()->UnitDay->text(), host.language->GetParam(QStringLiteral("Day")));
    EXPECT_EQ(Count()->UnitColor->itemText(1), host.language->GetParam(QStringLiteral("Green")));
    EXPECT_EQ(Count()->UnitColor->currentIndex(), 1);
    EXPECT_EQ(Attr(region, "UnitColor"), 1);
    // Three entries before and after: the retranslation must replace the colours and not add them
    // a second time.
    EXPECT_EQ(Count()->AdvPanel3->EditColor->count(), 3);
}

// --- clock panel ---

TEST_F(KindPanelFixture, clockPanelLoadsTheRegionAndWritesEachControl)
{
    NewScreen(64, 64);
    NRegion* region = NewRegion(NRegion::Clock);
    ASSERT_EQ(host.hosted, Clock());
    EXPECT_EQ(Clock()->hourR->text(), QStringLiteral("1"));
    EXPECT_EQ(Clock()->hourHand->text(), QStringLiteral("2"));
    EXPECT_EQ(Clock()->AdvPanel2->title(), host.language->GetParam(QStringLiteral("ClockParameters")));
    // The label's spacing is part of the expected text, and a new clock starts with both offsets
    // at 0.
    EXPECT_EQ(Clock()->bkOffset->text(), QStringLiteral("   X : 0   Y : 0"));

    const QByteArray pages = region->Control()->Pages();
    // The clock edits apply on every change.
    Clock()->hourR->setFocus();
    Clock()->hourR->selectAll();
    QTest::keyClicks(Clock()->hourR, QStringLiteral("3"));
    EXPECT_EQ(Attr(region, "HourRadius"), 3);
    EXPECT_NE(region->Control()->Pages(), pages);
    // Pairs of a field and the attribute it has to write. They all receive the same number, so the
    // name in the message tells which one failed.
    const std::pair<QLineEdit*, const char*> edits[] = {{Clock()->secR, "SecondRadius"},
                                                         {Clock()->hourHand, "HourHand"},
                                                         {Clock()->minuteHand, "MinuteHand"},
                                                         {Clock()->secondHand, "SecondHand"}};
    for (const auto& [edit, name] : edits) {
        Retype(edit, QStringLiteral("4"));
        EXPECT_EQ(Attr(region, name), 4) << name;
    }
    const std::pair<QComboBox*, const char*> colours[] = {{Clock()->hourColor, "hourColor"},
                                                           {Clock()->secColor, "secondColor"},
                                                           {Clock()->hourHandColor, "hourHandColor"},
                                                           {Clock()->minuteHandColor, "minuteHandColor"},
                                                           {Clock()->secondHandColor, "secondHandColor"}};
    // Entry 2 differs from the colour a new clock starts with, so a list that writes nothing would
    // fail here.
    for (const auto& [box, name] : colours) {
        ASSERT_TRUE(Choose(box, 2));
        EXPECT_EQ(Attr(region, name), 2) << name;
    }

    // Enter applies a position edit; the width is clamped to the smallest size.
    Retype(Clock()->EditW, QStringLiteral("3"));
    QTest::keyClick(Clock()->EditW, Qt::Key_Return);
    EXPECT_EQ(region->GetWidth(), NRegion::MinimumSize);
    EXPECT_EQ(Clock()->EditW->text(), QString::number(NRegion::MinimumSize));
}

TEST_F(KindPanelFixture, clockPanelMovesTheBackgroundOnePixelAClick)
{
    NewScreen(64, 64);
    NRegion* region = NewRegion(NRegion::Clock);
    // Button 2 moves up and 3 down, 4 moves left and 5 right. The clicks give Y = -2, then X = 1,
    // then X = 1 - 2 = -1, and at last Y = -2 + 1 = -1.
    Click(Clock()->AdvGlowButton2);
    Click(Clock()->AdvGlowButton2);
    EXPECT_EQ(Attr(region, "bkOffsetY"), -2);
    Click(Clock()->AdvGlowButton5);
    EXPECT_EQ(Attr(region, "bkOffsetX"), 1);
    Click(Clock()->AdvGlowButton4);
    Click(Clock()->AdvGlowButton4);
    Click(Clock()->AdvGlowButton3);
    EXPECT_EQ(Attr(region, "bkOffsetX"), -1);
    EXPECT_EQ(Attr(region, "bkOffsetY"), -1);
    // The label has to follow the stored offsets and to show negative ones with their sign.
    EXPECT_EQ(Clock()->bkOffset->text(), QStringLiteral("   X : -1   Y : -1"));
}

// The background editor writes the clock's background, which is drawn at
// once and shown again the next time.
TEST_F(KindPanelFixture, clockPanelEditsItsBackgroundInTheEditorDialog)
{
    NewScreen(64, 64);
    NRegion* region = NewRegion(NRegion::Clock);
    // Taken before the editor opens, to show that closing it renders the clock again.
    const QByteArray pages = region->Control()->Pages();
    bool opened = false;
    // Registered before the click on the button, because the steps have to run while the dialog is
    // open.
    onNextEditor(
        [](TNhfEditorForm& editor) {
            EXPECT_FALSE(editor.EditFont->currentText().isEmpty());
            TypeInto(editor, QStringLiteral("12"));
            // Return makes a second line here. A clock background is not held to one line, so "12"
            // and "6" are kept as two.
            QTest::keyClick(editor.rve, Qt::Key_Return);
            TypeInto(editor, QStringLiteral("6"));
            // Selects both lines, so the colour and the alignment apply to the whole text and not
            // just to the line with the caret.
            SelectAll(editor);
            ASSERT_TRUE(Choose(editor.EditColor, 2));
            Click(editor.EditAlignCenter);
        },
        &opened);
    Click(Clock()->bkEditor);
    ASSERT_TRUE(opened);

    // Reads the facts back from the stored bytes. They serve again below as what the reopened
    // editor has to show.
    const DocumentFacts stored = DocumentFacts::Of(region->Document().content);
    EXPECT_EQ(stored.text, QStringLiteral("12\n6")) << "the background keeps its lines";
    EXPECT_EQ(stored.colour, QColor(0xFF, 0x99, 0x00));
    EXPECT_EQ(stored.alignment, Qt::AlignHCenter);
    EXPECT_NE(region->Control()->Pages(), pages) << "the region was rendered again";

    bool reopened = false;
    onNextEditor(
        [&](TNhfEditorForm& editor) {
            ExpectShows(editor, stored);
            // The colour list has to find its entry again from the stored colour.
            EXPECT_EQ(editor.EditColor->currentIndex(), 2);
            EXPECT_TRUE(editor.EditAlignCenter->isChecked());
        },
        &reopened);
    Click(Clock()->bkEditor);
    EXPECT_TRUE(reopened);
}

TEST_F(KindPanelFixture, clockPanelReloadingTheSameRegionRefreshesOnlyItsPosition)
{
    NewScreen(64, 64);
    NRegion* region = NewRegion(NRegion::Clock);
    // setText does not emit textEdited as typing does. So the field shows 9 while the region keeps
    // 1, and a full reload could be told by the 9 being lost.
    Clock()->hourR->setText(QStringLiteral("9")); // shown, not yet applied
    // Stands for a region moved elsewhere, for example by the mouse: the same region is selected
    // again, and the position fields have to catch up.
    region->Document().RegionX = 5;
    control->SelectRegion(0, 0, 0);
    EXPECT_EQ(Clock()->hourR->text(), QStringLiteral("9"));
    EXPECT_EQ(Clock()->EditX->text(), QStringLiteral("5"));
    EXPECT_EQ(Attr(region, "HourRadius"), 1);
}

TEST_F(KindPanelFixture, clockPanelLanguageSwitchRetranslatesAndKeepsTheColours)
{
    NewScreen(64, 64);
    NRegion* region = NewRegion(NRegion::Clock);
    ASSERT_TRUE(Choose(Clock()->minuteHandColor, 1));
    host.SwitchLanguage(NLanguage::Japanese);
    EXPECT_EQ(Clock()->LabelMinuteHand->text(), host.language->GetParam(QStringLiteral("MinuteHand")));
    EXPECT_EQ(Clock()->bkEditor->text(), host.language->GetParam(QStringLiteral("Editor")));
    EXPECT_EQ(Clock()->minuteHandColor->itemText(1), host.language->GetParam(QStringLiteral("Green")));
    EXPECT_EQ(Clock()->minuteHandColor->currentIndex(), 1);
    // A list that was never touched must keep its first entry through the rebuild as well.
    EXPECT_EQ(Clock()->hourColor->currentIndex(), 0);
    EXPECT_EQ(Attr(region, "minuteHandColor"), 1);
}

// --- temperature panel ---

TEST_F(KindPanelFixture, temperaturePanelWritesEachControlAndRenders)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Temperature);
    ASSERT_EQ(host.hosted, Temp());
    EXPECT_TRUE(Temp()->UnitC->isChecked());
    EXPECT_EQ(Temp()->LabelAdjust->text(), host.language->GetParam(QStringLiteral("TempAdjust")));

    const QByteArray pages = region->Control()->Pages();
    // Fahrenheit is stored as 1, and a new region starts with Celsius.
    Click(Temp()->UintF);
    EXPECT_EQ(Attr(region, "TempUnit"), 1);
    EXPECT_NE(region->Control()->Pages(), pages);
    ASSERT_TRUE(Choose(Temp()->UnitFont, 1));
    EXPECT_EQ(Attr(region, "FontSize"), 1);
    ASSERT_TRUE(Choose(Temp()->CountColor, 2));
    EXPECT_EQ(Attr(region, "CountColor"), 2);
    ASSERT_TRUE(Choose(Temp()->UnitColor, 1));
    EXPECT_EQ(Attr(region, "UnitColor"), 1);
    // The first click centres the text and greys the position, the second undoes both. The
    // position typed further down needs the field enabled again.
    Click(Temp()->PosHMiddle);
    EXPECT_EQ(Attr(region, "PosHMiddle"), 1);
    EXPECT_FALSE(Temp()->PosH->isEnabled());
    Click(Temp()->PosHMiddle);
    EXPECT_EQ(Attr(region, "PosHMiddle"), 0);
    EXPECT_TRUE(Temp()->PosH->isEnabled());

    Temp()->PosV->setFocus();
    Temp()->PosV->selectAll();
    // As in the countdown panel, a negative position ends at 0 and does not become 5.
    QTest::keyClicks(Temp()->PosV, QStringLiteral("-5"));
    EXPECT_EQ(Temp()->PosV->value(), 0);
    EXPECT_EQ(Attr(region, "PosV"), 0);
    // Retype works on a line edit, so it is given the one inside the spin box.
    Retype(Temp()->PosH->findChild<QLineEdit*>(), QStringLiteral("7"));
    EXPECT_EQ(Attr(region, "PosH"), 7);
    Temp()->bgY->setFocus();
    // Starts from 0, so one step up stores 1.
    QTest::keyClick(Temp()->bgY, Qt::Key_Up);
    EXPECT_EQ(Attr(region, "bgY"), 1);

    Click(Temp()->AdvPanel3->EditValignTop);
    EXPECT_EQ(region->Document().VAlign, 0u);
}

TEST_F(KindPanelFixture, temperatureCorrectionStaysWithinTwentyDegrees)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Temperature);
    Temp()->TempAdjust->setFocus();
    // The correction starts at 0, so 20 steps reach the upper end and five more must change
    // nothing.
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(Temp()->TempAdjust, Qt::Key_Up);
    EXPECT_EQ(Attr(region, "TempAdjust"), 20);
    // From 20 it takes 40 steps to reach -20; the other five check that the lower end holds too.
    for (int i = 0; i < 45; ++i)
        QTest::keyClick(Temp()->TempAdjust, Qt::Key_Down);
    EXPECT_EQ(Attr(region, "TempAdjust"), -20);
}

TEST_F(KindPanelFixture, temperatureLoadingWritesBackOnlyACutFontSize)
{
    NewScreen(128, 32, 0); // a model with two built-in sizes
    NRegion* first = NewRegion(NRegion::Temperature);
    NRegion* region = NewRegion(NRegion::Temperature);
    NqzRegion& doc = region->Document();
    // Values other than the initial ones where possible, with one the model cannot show: size 2,
    // when the largest it has is 1.
    const std::pair<const char*, int> stored[] = {{"TempUnit", 1}, {"FontSize", 2},   {"CountColor", 1},
                                                  {"UnitColor", 2}, {"PosH", 4},      {"PosV", 6},
                                                  {"PosVMiddle", 1}, {"bgX", -3},     {"bgY", 2},
                                                  {"TempAdjust", -7}};
    for (const auto& [name, value] : stored)
        doc.SetAttribute(QString::fromLatin1(name), value);
    doc.VAlign = 2;
    // The region is already loaded, so the detour over the first one is needed to make the panel
    // read the new values.
    control->SelectRegion(0, 0, 0);
    ASSERT_EQ(Temp()->Region(), first);
    control->SelectRegion(0, 1, 0);
    ASSERT_EQ(Temp()->Region(), region);

    EXPECT_TRUE(Temp()->UintF->isChecked());
    EXPECT_EQ(Temp()->UnitFont->count(), 2);
    EXPECT_EQ(Temp()->UnitFont->currentIndex(), 1);
    EXPECT_EQ(Temp()->CountColor->currentIndex(), 1);
    EXPECT_EQ(Temp()->UnitColor->currentIndex(), 2);
    EXPECT_EQ(Temp()->PosH->value(), 4);
    EXPECT_TRUE(Temp()->PosH->isEnabled());
    // Centring is stored for the vertical direction alone, so this field is greyed while the
    // horizontal one stays usable.
    EXPECT_FALSE(Temp()->PosV->isEnabled());
    EXPECT_EQ(Temp()->bgX->value(), -3);
    EXPECT_EQ(Temp()->TempAdjust->value(), -7);
    EXPECT_TRUE(Temp()->AdvPanel3->EditValignCenter->isChecked());
    // The size is expected as 1 and the rest unchanged. The name goes through QByteArray because
    // == on two plain char pointers would compare addresses.
    for (const auto& [name, value] : stored)
        EXPECT_EQ(Attr(region, name), QByteArray(name) == "FontSize" ? 1 : value) << name;
}

TEST_F(KindPanelFixture, temperaturePictureInTheBackgroundIsStoredAtOnce)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Temperature);
    const QString path = host.home.path() + QStringLiteral("/dot.png");
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(path));
    // A failed insertion reports false and leaves the background empty, so nothing half done is
    // stored.
    EXPECT_FALSE(Temp()->InsertFile(host.home.path() + QStringLiteral("/missing.doc")));
    EXPECT_TRUE(region->Document().content.isEmpty());

    ASSERT_TRUE(Temp()->InsertFile(path));
    RichTextFormat::ReadResult read = RichTextFormat::read(region->Document().content);
    ASSERT_TRUE(read.ok());
    // In plain text a picture shows up as the object replacement character, which is enough to
    // prove that it is in the stored document.
    EXPECT_TRUE(read.document->toPlainText().contains(QChar::ObjectReplacementCharacter));
}

TEST_F(KindPanelFixture, temperatureLanguageSwitchRetranslatesAndKeepsTheColours)
{
    NewScreen(128, 32);
    NRegion* region = NewRegion(NRegion::Temperature);
    ASSERT_TRUE(Choose(Temp()->CountColor, 2));
    host.SwitchLanguage(NLanguage::Turkce);
    EXPECT_EQ(Temp()->LabelUnit->text(), host.language->GetParam(QStringLiteral("TempUnit")));
    EXPECT_EQ(Temp()->PosHMiddle->text(), host.language->GetParam(QStringLiteral("AlignCenter")));
    EXPECT_EQ(Temp()->CountColor->itemText(2), host.language->GetParam(QStringLiteral("Yellow")));
    EXPECT_EQ(Temp()->CountColor->currentIndex(), 2);
    // The size list is rebuilt in the new language too, although its entries depend on the model.
    EXPECT_EQ(Temp()->UnitFont->itemText(0), host.language->GetParam(QStringLiteral("Small")));
    EXPECT_EQ(Attr(region, "CountColor"), 2);
}

// The main window makes the real panels in place of the stand-ins.
TEST(KindPanelMainWindow, makesTheKindPanels)
{
    AppWindow app;
    // The panel made here lives until the end of the statement, long enough for the check of its
    // type.
    EXPECT_NE(dynamic_cast<TNTimeParams*>(app->CreateParamPanel(NControl::TimePanel).get()), nullptr);
    EXPECT_NE(dynamic_cast<TNClockParams*>(app->CreateParamPanel(NControl::ClockPanel).get()), nullptr);
    EXPECT_NE(dynamic_cast<TNTempParams*>(app->CreateParamPanel(NControl::TemperaturePanel).get()), nullptr);
    EXPECT_NE(dynamic_cast<TNCountDownParams*>(app->CreateParamPanel(NControl::CountdownPanel).get()), nullptr);
}

} // namespace

// --- numbers beyond a field's range ---

// One number field of a region panel: the region kind whose panel holds it,
// the field, and what the region keeps of it.
struct NumberField {
    // The key by which Field finds the entry; it also appears in the trace of a failing case.
    const char* name;
    int kind;
    // Takes the control as an argument because the table outlives a single test: the panel has to
    // be looked up in the control of the running test.
    std::function<QWidget*(NControl&)> field;
    // Reads the region and not the field, so that the number shown and the number kept are checked
    // apart.
    std::function<qint64(const NRegion&)> kept;
};

// What a field shows: a spin edit without its suffix, a number edit its text.
std::string Shown(QWidget* field)
{
    if (auto* spin = qobject_cast<QSpinBox*>(field))
        return spin->cleanText().toStdString();
    // A field that is no spin box is taken to be a line edit without a check, so a new kind of
    // field needs its own branch above.
    return static_cast<QLineEdit*>(field)->text().toStdString();
}

// Finds a field by name for the table of cases. The list is built once and never changed, so the
// reference stays valid until the program ends.
const NumberField& Field(const char* name)
{
    static const std::vector<NumberField> fields{
        {"x", NRegion::Time,
         [](NControl& c) { return static_cast<TNTimeParams*>(c.GetPanel(NControl::TimePanel))->EditX; },
         [](const NRegion& r) { return qint64(r.GetX()); }},
        {"width", NRegion::Time,
         [](NControl& c) { return static_cast<TNTimeParams*>(c.GetPanel(NControl::TimePanel))->EditW; },
         [](const NRegion& r) { return qint64(r.GetWidth()); }},
        {"hour radius", NRegion::Clock,
         [](NControl& c) { return static_cast<TNClockParams*>(c.GetPanel(NControl::ClockPanel))->hourR; },
         [](const NRegion& r) { return qint64(r.Document().GetAttribute(QStringLiteral("HourRadius"))); }},
        {"correction", NRegion::Temperature,
         [](NControl& c) { return static_cast<TNTempParams*>(c.GetPanel(NControl::TemperaturePanel))->TempAdjust; },
         [](const NRegion& r) { return qint64(r.Document().GetAttribute(QStringLiteral("TempAdjust"))); }},
        {"background x", NRegion::Countdown,
         [](NControl& c) { return static_cast<TNCountDownParams*>(c.GetPanel(NControl::CountdownPanel))->bgX; },
         [](const NRegion& r) { return qint64(r.Document().GetAttribute(QStringLiteral("bgX"))); }},
    };
    for (const NumberField& field : fields)
        if (qstrcmp(field.name, name) == 0)
            return field;
    // A misspelt name in a case ends the test with an exception, which the test framework reports
    // as a failure.
    throw std::invalid_argument(name);
}

// Typing beyond a field's range shows the nearest end of the range, and that
// is what the region keeps, also once the region is selected again. X and
// width take their range from the program's area: a region 64 LEDs wide on a
// screen 128 wide stands at most at 64, and is at least 8 wide.
TEST_F(KindPanelFixture, aNumberBeyondAFieldsRangeIsShownAndKeptAsTheNearestEnd)
{
    // The long number does not fit into 32 bits, so it has to be cut to the range and neither wrap
    // nor be refused as unreadable. The cases within the range show that ordinary numbers pass
    // unchanged.
    const struct {
        const char* field;
        const char* typed;
        qint64 kept;
    } cases[] = {
        {"x", "99999999999", 64},       {"x", "12", 12},
        {"width", "99999999999", 128},  {"width", "3", NRegion::MinimumSize},
        {"hour radius", "99999999999", 99}, {"hour radius", "7", 7},
        {"correction", "99999999999", 20}, {"correction", "-99999999999", -20}, {"correction", "-7", -7},
        {"background x", "99999999999", 9999}, {"background x", "-99999999999", -9999},
        {"background x", "35", 35},
    };
    NewScreen(128, 32);
    // One program for all cases. The regions pile up in it, so the region under test is found
    // again by its index.
    control->AddProgram();
    control->AddRegion(NRegion::Time); // the region selected in between
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " typed " + c.typed);
        const NumberField& field = Field(c.field);
        // The new region becomes the current one and is shown in its panel at once, so the field
        // fetched below already belongs to it.
        control->AddRegion(field.kind);
        NRegion* region = control->GetCurrentRegion();
        ASSERT_NE(region, nullptr);
        // Gives each case the same room: at width 64 the largest X is 128 - 64 = 64, and at X 0
        // the width may grow to the full 128.
        region->SetWidth(64);
        region->SetX(0);
        QWidget* edit = field.field(*control);
        // A hidden or greyed field would not take the keys, and the case would then check nothing.
        ASSERT_TRUE(edit->isVisible() && edit->isEnabled());

        edit->setFocus();
        // The old number has to be selected, so that typing replaces it. The two kinds of field
        // share no base class with selectAll, hence the branch.
        if (auto* spin = qobject_cast<QSpinBox*>(edit))
            spin->selectAll();
        else
            static_cast<QLineEdit*>(edit)->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Ends the entry, for the fields that apply their number on Return.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(Shown(edit), std::to_string(c.kept));
        EXPECT_EQ(field.kept(*region), c.kept);

        // Selecting another region and coming back makes the panel load the number from the
        // region, so a value that was merely displayed would be found out.
        const int index = region->GetIndex();
        control->SelectRegion(0, 0, 0);
        control->SelectRegion(0, 0, index);
        // The field is fetched again through the control instead of using the earlier pointer, so
        // the check reads the panel now in use.
        EXPECT_EQ(Shown(field.field(*control)), std::to_string(c.kept)) << "once the region is selected again";
        EXPECT_EQ(field.kept(*region), c.kept);
    }
}
