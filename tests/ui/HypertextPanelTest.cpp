// The hypertext region panel, driven through the editor objects with real
// clicks and key presses.

#include "AppFixture.h"
#include "EditorDriver.h"
#include "PanelTestHost.h"
#include "NControl.h"
#include "NLanguage.h"
#include "NPanel.h"
#include "NQZITEM.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzRegion.h"
#include "RichTextFormat.h"
#include "TMainForm.h"
#include "TNHypertextParams.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The main window with the hypertext panel, whose open dialog answers with
// the file the test queued.
class HypertextHost : public PanelTestHost
{
public:
    // Kinds other than hypertext get null, so this host can show no other parameter panel. The
    // panel returned has its file dialog replaced, which keeps the tests from opening a real one
    // that would wait for a user.
    std::unique_ptr<NParamPanel> CreateParamPanel(NControl::PanelKind kind) override
    {
        if (kind != NControl::HypertextPanel)
            return nullptr;
        auto panel = std::make_unique<TNHypertextParams>(*this);
        // The callback keeps a bare pointer to this host, so the host has to outlive the panel. It
        // notes the request before answering, which lets a test check the folder and filter even
        // when the answer is a cancel.
        panel->ChooseFile = [this](const QString& folder, const QString& filter) {
            asked.append({folder, filter});
            // An answer is taken off the queue as it is used: with one path queued, the first
            // dialog gets it and a second one counts as cancelled.
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        };
        return panel;
    }

    QStringList chosen;                        // the open dialog's next answers; empty: cancelled
    // Grows by one entry per dialog, so its size also tells how many dialogs were opened.
    QList<QPair<QString, QString>> asked;      // folder and filter of each open dialog
};

// Records the files the panel asks the system viewer to open.
class ViewerRecorder : public QObject
{
    Q_OBJECT

public:
    // Takes over the file scheme for the whole process, so openUrl calls land in the slot instead
    // of a real viewer. Qt finds the slot by its name "open", which is why this class needs
    // Q_OBJECT and the moc include at the end.
    ViewerRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is global and would otherwise still point at this object after its death.
    ~ViewerRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

class HypertextPanelFixture : public ::testing::Test
{
protected:
    // Builds the smallest tree that has a hypertext region: screen, then program, then region. A
    // failed ASSERT here keeps the test body from running, so tests may use region without
    // checking it.
    void SetUp() override
    {
        control = std::make_unique<NControl>(&tree, host);
        control->NewScreen();
        control->AddProgram();
        control->AddRegion(NRegion::Hypertext);
        region = control->GetCurrentRegion();
        ASSERT_NE(region, nullptr);
        // The panel on show has to be the one Panel() returns, because the helpers below send it
        // real clicks.
        ASSERT_EQ(host.hosted, Panel());
        red = Picture(QStringLiteral("red.png"), Qt::red);
        green = Picture(QStringLiteral("green.png"), Qt::green);
    }
    // Drops the control while the picture folder still exists. Left to the destructor, pictures
    // would go first, since it is declared after control.
    void TearDown() override { control.reset(); }

    // The cast is unchecked and relies on CreateParamPanel making this type for this kind.
    TNHypertextParams* Panel() const
    {
        return static_cast<TNHypertextParams*>(control->GetPanel(NControl::HypertextPanel));
    }
    NqzRegion& Doc() const { return region->Document(); }
    // Writes a 16 by 8 picture of one colour and returns its full path; the suffix of the name
    // decides the file format. Different colours let a test tell two items apart by their rendered
    // bytes. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString Picture(const QString& name, Qt::GlobalColor colour) const
    {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = pictures.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Looks the key up at the time of the call, so after a language switch it gives the text of
    // the new language.
    QString Text(const char* key) const { return host.language->GetParam(QString::fromLatin1(key)); }

    // Add, then the add menu's entry, with the open dialog answering `path`.
    void AddThrough(QAction* entry, const QString& path)
    {
        // Replaces the queue instead of adding to it, so an answer left over from an earlier call
        // cannot reach this dialog. An empty path stands for a cancelled dialog.
        host.chosen = {path};
        Click(Panel()->addFile);
        QMenu* menu = Panel()->addMenu;
        // The entry's place is known once the menu is on screen. A failure here leaves just this
        // helper; the calling test goes on with nothing added.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // Runs the event loop briefly, so work queued by the click is done before the caller
        // checks the result.
        QTest::qWait(1);
    }
    void ClickLine(int row)
    {
        // Item views take mouse events on their viewport, and visualItemRect is in the same
        // coordinates. The row must exist and be in view.
        QListWidget* list = Panel()->ListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // A double click as the user makes it: the first click selects the line.
    void DoubleClickLine(int row)
    {
        ClickLine(row);
        QListWidget* list = Panel()->ListBox;
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // The region's rendered bytes. Comparing two snapshots shows whether the view has changed.
    QByteArray Pages() const { return region->Control()->Pages(); }

    HypertextHost host;
    // Catches the message boxes. A question with no answer queued is taken as accepted, which the
    // deletions below count on.
    RecordingMessages messages;
    QTreeWidget tree;
    std::unique_ptr<NControl> control;
    // Borrowed from control, not to be used once TearDown has reset it.
    NRegion* region = nullptr;
    QTemporaryDir pictures;
    QString red, green;
};

TEST_F(HypertextPanelFixture, addingPicturesListsThemAndRendersTheCurrentOne)
{
    EXPECT_EQ(Panel()->ListBox->count(), 0);
    EXPECT_EQ(Panel()->AdvPanel2->title(), Text("FileList"));
    // Set before the first add, so the new item can be seen to copy it: the 7 has to turn up in
    // the item and in the speed field.
    Doc().DispSpeed = 7;

    AddThrough(Panel()->AddPicture, red);
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_EQ(host.asked[0].first, host.settings->ProjectFolder);
    EXPECT_TRUE(host.asked[0].second.startsWith(Text("Picture")));
    // The filter is a translated name followed by fixed patterns, so its two ends are checked
    // apart.
    EXPECT_TRUE(host.asked[0].second.endsWith(QStringLiteral("(*.jpg *.jpeg *.gif *.png *.bmp)")));
    EXPECT_EQ(Lines(Panel()->ListBox), QStringList{QStringLiteral("red.png")});
    ASSERT_EQ(Doc().GetItemCount(), 1);
    EXPECT_EQ(Doc().GetItem(0)->text, red);
    EXPECT_EQ(Doc().GetItem(0)->type, NQZITEM::TypePicture);
    EXPECT_EQ(Doc().GetItem(0)->dispSpeed, 7) << "a new item starts from the region's settings";
    EXPECT_EQ(Panel()->DispSpeed->text(), QStringLiteral("7"));
    EXPECT_EQ(Panel()->ListBox->currentRow(), 0);
    EXPECT_EQ(Doc().GetCurrentItemIndex(), 0);
    // Kept to compare with the green rendering, and again when the first line is clicked once
    // more.
    const QByteArray redPages = Pages();
    EXPECT_GT(region->Control()->PageCount(), 0);

    AddThrough(Panel()->AddPicture, green);
    EXPECT_EQ(Lines(Panel()->ListBox), (QStringList{QStringLiteral("red.png"), QStringLiteral("green.png")}));
    EXPECT_EQ(Doc().GetCurrentItemIndex(), 1);
    const QByteArray greenPages = Pages();
    EXPECT_NE(greenPages, redPages) << "the view shows the new current item";

    // Going back to a line has to give the very same bytes as before, so rendering an item must be
    // repeatable.
    ClickLine(0);
    EXPECT_EQ(Doc().GetCurrentItemIndex(), 0);
    EXPECT_EQ(Pages(), redPages);
    ClickLine(1);
    EXPECT_EQ(Pages(), greenPages);
}

TEST_F(HypertextPanelFixture, aCancelledDialogAddsNothing)
{
    // The entry is clicked as usual but the dialog answers with an empty path. The dialog was
    // asked for, yet neither the document nor the list may grow.
    AddThrough(Panel()->AddHypertext, QString());
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.asked[0].second.endsWith(QStringLiteral("(*.hf)")));
    EXPECT_EQ(Doc().GetItemCount(), 0);
    EXPECT_EQ(Panel()->ListBox->count(), 0);
}

TEST_F(HypertextPanelFixture, effectsWriteTheSelectedItemOrElseTheRegion)
{
    AddThrough(Panel()->AddPicture, red);
    // Held across the edits below, which change the item in place. It is not used again after the
    // deletion further down.
    const NQZITEM* item = Doc().GetItem(0);
    // Snapshots of the region's own effects, to show later that editing a selected item leaves
    // them alone.
    const quint32 regionDisp = Doc().DispEffect;
    const quint32 regionClear = Doc().ClearEffect;

    const int dispIndex = Panel()->DispEffects->count() - 1;
    ASSERT_TRUE(Choose(Panel()->DispEffects, dispIndex));
    // What is stored is the code kept as the entry's data, not its row in the list.
    EXPECT_EQ(item->dispEffect, Panel()->DispEffects->itemData(dispIndex).toInt());
    ASSERT_TRUE(Choose(Panel()->ClearEffects, 1));
    EXPECT_EQ(item->clearEffect, Panel()->ClearEffects->itemData(1).toInt());
    // Speeds start at 1: the 0 is raised, and the field shows the corrected number too.
    Retype(Panel()->DispSpeed, QStringLiteral("0"));
    EXPECT_EQ(item->dispSpeed, 1);
    EXPECT_EQ(Panel()->DispSpeed->text(), QStringLiteral("1"));
    Retype(Panel()->ClearSpeed, QStringLiteral("12"));
    EXPECT_EQ(item->clearSpeed, 12);
    // 300 is cut to 255, the top of the range, and does not wrap round to 300 - 256 = 44.
    Retype(Panel()->DwellTime, QStringLiteral("300"));
    EXPECT_EQ(item->dwellTime, 255);
    EXPECT_EQ(Panel()->DwellTime->text(), QStringLiteral("255"));
    EXPECT_EQ(Doc().DispEffect, regionDisp);
    EXPECT_EQ(Doc().ClearEffect, regionClear);
    // The item took 255 while the region still holds its initial 3.
    EXPECT_EQ(Doc().DwellTime, 3u);

    // With the line deleted nothing is selected: the controls edit the
    // region's own settings, which the next item starts from.
    Click(Panel()->delFile);
    // The rest of the test depends on this: a row of -1 is what sends the edits to the region.
    ASSERT_EQ(Panel()->ListBox->currentRow(), -1);
    ASSERT_TRUE(Choose(Panel()->DispEffects, 0));
    EXPECT_EQ(Doc().DispEffect, Panel()->DispEffects->itemData(0).toUInt());
    Retype(Panel()->DwellTime, QStringLiteral("9"));
    EXPECT_EQ(Doc().DwellTime, 9u);
    AddThrough(Panel()->AddPicture, green);
    EXPECT_EQ(Doc().GetItem(0)->dwellTime, 9);
    EXPECT_EQ(Doc().GetItem(0)->dispEffect, Panel()->DispEffects->itemData(0).toInt());
}

TEST_F(HypertextPanelFixture, deletingAsksFirstAndKeepsTheItemOnCancel)
{
    AddThrough(Panel()->AddPicture, red);
    AddThrough(Panel()->AddPicture, green);
    // Makes red current again, as adding green had moved the selection to the second line.
    ClickLine(0);
    const QByteArray pages = Pages();

    // One refusal is queued. It is used up by the first click on delete, so the second click finds
    // no answer waiting and goes through.
    messages.answers = {false};
    Click(Panel()->delFile);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].question);
    EXPECT_EQ(messages.boxes[0].caption, Text("delete"));
    EXPECT_EQ(messages.boxes[0].text, Text("DeleteThisFile"));
    EXPECT_EQ(Doc().GetItemCount(), 2);
    EXPECT_EQ(Panel()->ListBox->count(), 2);

    Click(Panel()->delFile);
    EXPECT_EQ(messages.boxes.size(), 2);
    EXPECT_EQ(Lines(Panel()->ListBox), QStringList{QStringLiteral("green.png")});
    ASSERT_EQ(Doc().GetItemCount(), 1);
    EXPECT_EQ(Doc().GetItem(0)->text, green);
    // The snapshot was taken with red current, so the view still shows the deleted item's pages.
    EXPECT_EQ(Pages(), pages) << "deleting does not render again";
    EXPECT_TRUE(QFile::exists(red)) << "the file on disk stays";

    // The deletion left no line selected, so the box count has to stay at 2.
    Click(Panel()->delFile);
    EXPECT_EQ(messages.boxes.size(), 2) << "with no line selected nothing is asked";
}

TEST_F(HypertextPanelFixture, movingSwapsItemsAndKeepsTheMovedOneCurrent)
{
    // The order runs from red, green with green current, to green, red after moving up, and back
    // after moving down. At either end a further move changes nothing, and the selection follows
    // green throughout.
    AddThrough(Panel()->AddPicture, red);
    AddThrough(Panel()->AddPicture, green);
    Click(Panel()->moveDown);
    EXPECT_EQ(Doc().GetItem(1)->text, green) << "the last line does not move down";

    Click(Panel()->moveUp);
    EXPECT_EQ(Lines(Panel()->ListBox), (QStringList{QStringLiteral("green.png"), QStringLiteral("red.png")}));
    EXPECT_EQ(Doc().GetItem(0)->text, green);
    EXPECT_EQ(Panel()->ListBox->currentRow(), 0);
    EXPECT_EQ(Doc().GetCurrentItemIndex(), 0);
    Click(Panel()->moveUp);
    EXPECT_EQ(Doc().GetItem(0)->text, green);

    Click(Panel()->moveDown);
    EXPECT_EQ(Doc().GetItem(1)->text, green);
    EXPECT_EQ(Panel()->ListBox->currentRow(), 1);
    EXPECT_EQ(Doc().GetCurrentItemIndex(), 1);
}

TEST_F(HypertextPanelFixture, reloadingTheSameRegionRefreshesOnlyItsRectangle)
{
    AddThrough(Panel()->AddPicture, red);
    // Typed with the line selected, so the 44 belongs to the item and not to the region.
    Retype(Panel()->DispSpeed, QStringLiteral("44"));
    // Changed behind the panel's back. The second load of the same region must pick up this
    // position but leave the selection and the item's speed on show.
    region->Document().RegionX = 5;
    Panel()->LoadRegion(*region);
    EXPECT_EQ(Panel()->EditX->text(), QStringLiteral("5"));
    EXPECT_EQ(Panel()->DispSpeed->text(), QStringLiteral("44"));
    EXPECT_EQ(Panel()->ListBox->currentRow(), 0);
}

TEST_F(HypertextPanelFixture, aLanguageSwitchRetranslatesAndKeepsTheSelectedItemsEffects)
{
    AddThrough(Panel()->AddPicture, red);
    const int dispIndex = Panel()->DispEffects->count() - 1;
    ASSERT_TRUE(Choose(Panel()->DispEffects, dispIndex));
    ASSERT_TRUE(Choose(Panel()->ClearEffects, 2));
    // If item and region held the same effect, the checks after the switch could not tell whose
    // value the combo shows.
    ASSERT_NE(quint32(Doc().GetItem(0)->dispEffect), Doc().DispEffect);

    host.SwitchLanguage(NLanguage::SimplifiedChinese);
    EXPECT_EQ(Panel()->AdvPanel3->title(), Text("EffectSetting"));
    EXPECT_EQ(Panel()->delFile->text(), Text("delete"));
    EXPECT_EQ(Panel()->AddPicture->text(), Text("AddPicture"));
    // Compared by code and not by text, because the switch changes the texts.
    EXPECT_EQ(Panel()->DispEffects->currentData().toInt(), Doc().GetItem(0)->dispEffect);
    EXPECT_EQ(Panel()->ClearEffects->currentData().toInt(), Doc().GetItem(0)->clearEffect);
}

TEST_F(HypertextPanelFixture, anEffectCodeOutsideTheListLeavesTheComboAsItWas)
{
    NRegion* first = region;
    control->AddProgram();
    control->AddRegion(NRegion::Hypertext);
    NRegion* second = control->GetCurrentRegion();
    ASSERT_NE(second, first);
    // Written straight to the document while this region is loaded. Loading the same region again
    // refreshes just its rectangle, so the first region is selected in between to force a full
    // load.
    second->Document().DispEffect = 9999;
    first->Select();
    // The index shown for the first region. It has to be a real one, or the later comparison would
    // pass on an empty selection.
    const int shown = Panel()->DispEffects->currentIndex();
    ASSERT_GE(shown, 0);

    second->Select();
    EXPECT_EQ(Panel()->Region(), second);
    EXPECT_EQ(Panel()->DispEffects->currentIndex(), shown);
    EXPECT_EQ(second->Document().DispEffect, 9999u) << "loading writes nothing back";
}

TEST_F(HypertextPanelFixture, doubleClickOpensOnlyLocalPictureFilesInTheViewer)
{
    // Must exist before the first double click, or the system's own viewer would be started.
    ViewerRecorder viewer;
    AddThrough(Panel()->AddPicture, red);
    DoubleClickLine(0);
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened[0], QUrl::fromLocalFile(red));

    // The script is created on disk, so its refusal cannot come from a missing file. It gets into
    // the list because the queued answer bypasses the dialog's filter.
    const QString script = pictures.filePath(QStringLiteral("run.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AddThrough(Panel()->AddPicture, script);
    DoubleClickLine(1);
    EXPECT_EQ(viewer.opened.size(), 1) << "a file that is no picture is never handed to the system";
    // A folder is refused as well, and so is a path that ends in .png but does not exist.
    EXPECT_FALSE(TNHypertextParams::IsViewablePicture(pictures.path()));
    EXPECT_FALSE(TNHypertextParams::IsViewablePicture(pictures.filePath(QStringLiteral("missing.png"))));
}

// "New hypertext" writes the document the editor leaves under the first
// free name and adds it; a double click opens it again as it was and
// takes the vertical alignment back into the item.
TEST_F(HypertextPanelFixture, newHypertextIsWrittenByTheEditorAndOpensAgainOnADoubleClick)
{
    // The rendering before any item exists, to compare with the one after the editor closes.
    const QByteArray empty = Pages();
    bool opened = false;
    // The steps are registered before the click, because they have to run while the editor is
    // open. The flag proves that they did run.
    onNextEditor(
        [&](TNhfEditorForm& editor) {
            EXPECT_FALSE(editor.EditFont->currentText().isEmpty());
            TypeInto(editor, QStringLiteral("news"));
            SelectAll(editor);
            Click(editor.EditBold);
            Click(editor.EditAlignCenter);
            // Drops the selection and puts the caret behind the text, so the picture follows
            // "news" instead of replacing it.
            QTest::keyClick(editor.rve, Qt::Key_End);
            ASSERT_TRUE(editor.InsertFile(red));
        },
        &opened);
    AddThrough(Panel()->NewHypertext, QString());
    ASSERT_TRUE(opened);

    // The folder and name are joined with no separator, so ProjectFolder has to end with one.
    const QString path = host.settings->ProjectFolder + QStringLiteral("hypertext1.hf");
    ASSERT_EQ(Doc().GetItemCount(), 1);
    EXPECT_EQ(Doc().GetItem(0)->text, path);
    EXPECT_EQ(Doc().GetItem(0)->type, NQZITEM::TypeDocument);
    EXPECT_EQ(Lines(Panel()->ListBox), QStringList{QStringLiteral("hypertext1.hf")});
    EXPECT_EQ(Panel()->ListBox->currentRow(), 0);
    EXPECT_NE(Pages(), empty) << "the new item is rendered";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const DocumentFacts stored = DocumentFacts::Of(file.readAll());
    file.close();
    // A picture counts as a single object replacement character in the plain text.
    EXPECT_EQ(stored.text, QStringLiteral("news") + QChar(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(stored.bold);
    EXPECT_EQ(stored.alignment, Qt::AlignHCenter);
    EXPECT_EQ(stored.pictures, 1);

    bool reopened = false;
    onNextEditor(
        [&](TNhfEditorForm& editor) {
            ExpectShows(editor, stored);
            EXPECT_TRUE(editor.EditAlignCenter->isChecked());
            Click(editor.EditValignBottom);
            // Control+End goes behind the picture at the end of the document, which is where the
            // check below looks for the "!".
            QTest::keyClick(editor.rve, Qt::Key_End, Qt::ControlModifier);
            TypeInto(editor, QStringLiteral("!"));
        },
        &reopened);
    DoubleClickLine(0);
    ASSERT_TRUE(reopened);
    // The code for bottom alignment, taken over from the button clicked in the editor.
    EXPECT_EQ(Doc().GetItem(0)->valign, 1);
    EXPECT_EQ(Doc().GetItemCount(), 1) << "editing adds nothing";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DocumentFacts::Of(file.readAll()).text.endsWith(QLatin1Char('!')));
}

// Effects 202 and 203 keep a document on one line: the editor refuses Return.
TEST_F(HypertextPanelFixture, oneLineEffectsOpenTheEditorInSingleLineMode)
{
    for (const auto& [code, lines] : {std::pair{202, 1}, std::pair{203, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE(code);
        // Set on the region, from where the new item takes its effect; the check on
        // item->dispEffect confirms the copy.
        Doc().DispEffect = quint32(code);
        // Where Return is refused this gives the one line "ab", otherwise the two lines "a" and
        // "b".
        const auto typeTwoLines = [](TNhfEditorForm& editor) {
            TypeInto(editor, QStringLiteral("a"));
            QTest::keyClick(editor.rve, Qt::Key_Return);
            TypeInto(editor, QStringLiteral("b"));
        };
        onNextEditor(typeTwoLines);
        AddThrough(Panel()->NewHypertext, QString());
        const NQZITEM* item = Doc().GetItem(Doc().GetItemCount() - 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->dispEffect, code);
        QFile file(item->text);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        RichTextFormat::ReadResult read = RichTextFormat::read(file.readAll());
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.document->blockCount(), lines);

        onNextEditor(typeTwoLines);
        DoubleClickLine(Doc().GetItemCount() - 1);
        // Closed and opened again to read from the start what the editor has just written.
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        read = RichTextFormat::read(file.readAll());
        ASSERT_TRUE(read.ok());
        // The second round types another Return: with effect 1 the two lines become three, while
        // the one-line effects still have one.
        EXPECT_EQ(read.document->blockCount(), code == 1 ? 3 : 1);
    }
}

// The main window makes the real panel and lends it its open dialog.
TEST(HypertextPanelMainWindow, makesThePanelWithTheOpenDialog)
{
    RecordingMessages messages;
    AppWindow app;
    std::unique_ptr<NParamPanel> made = app->CreateParamPanel(NControl::HypertextPanel);
    auto* panel = dynamic_cast<TNHypertextParams*>(made.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ChooseFile);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sign.png"));
    QImage(4, 4, QImage::Format_RGB32).save(path);
    QString filter;
    // Registered first, because ChooseFile below does not return until the dialog is closed.
    onNextModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        // Copied out here, as the dialog is gone by the time the filter is checked.
        filter = files->nameFilters().value(0);
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path); // at once, as pasted (see the export test)
        ASSERT_EQ(files->selectedFiles(), QStringList{path});
        // accept is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(files)->accept();
    });
    EXPECT_EQ(panel->ChooseFile(folder.path(), QStringLiteral("Picture (*.png)")), path);
    EXPECT_EQ(filter, QStringLiteral("Picture (*.png)"));
}

} // namespace

#include "HypertextPanelTest.moc"
