/*
 * Checks window geometry on a running main window: the size it first takes, whether the panels fit
 * without scrolling, how a long tip wraps, and where dialogs open and whether they keep their
 * size. Each test builds its own temporary folder and window through StartWithRegions, and brings
 * a panel up with Select before measuring it. A modal dialog blocks the call that opens it, so its
 * handler is queued with onNextModal beforehand and has to reject the dialog before the test can
 * go on. Text needs are taken from font metrics at run time, so the checks follow the font in use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <iostream>

#include "AppFixture.h"
#include "CaptionCheck.h"
#include "NControl.h"
#include "NLanguage.h"
#include "NqzRegion.h"
#include "TMainForm.h"
#include "TNHypertextParams.h"
#include "TNTextParams.h"
#include "TipBox.h"

// The room a first start gives the user, and dialogs that keep their place
// and size, with the language files and fonts the program ships.
class WindowRoom : public ::testing::Test
{
protected:
    WindowRoom()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
    }

    // A started window in `language` with one text and one hypertext region.
    std::unique_ptr<AppWindow> StartWithRegions(int language)
    {
        // The configuration has to be on disk before the window is built below. It is written here
        // and not in the constructor because the language differs from test to test.
        writeConfig(home.path(), language, false);
        acceptScreenSettings();
        auto app = std::make_unique<AppWindow>();
        app->show();
        TMainForm* main = app->window.get();
        // ASSERT_TRUE works only in functions returning void, so a timeout is recorded here as a
        // plain failure.
        EXPECT_TRUE(waitFor([&] { return main->treeView->topLevelItemCount() == 1; }));
        QTreeWidgetItem* screen = main->treeView->topLevelItem(0);
        for (int kind : {NqzRegion::KindText, NqzRegion::KindHypertext}) {
            // The screen is selected again in each round because adding a region may move the
            // selection. Each kind thus gets a program of its own: text in program 0 and hypertext
            // in program 1, the indices that Select takes.
            main->treeView->setCurrentItem(screen);
            main->addProgClick();
            main->addTextClick(kind);
        }
        return app;
    }

    static void Select(TMainForm* main, int program)
    {
        // Walks from the screen to the program to its first region, whose panel then shows.
        // Callers read widths straight afterwards, while Qt lays widgets out through posted
        // events, hence the settling.
        main->treeView->setCurrentItem(main->treeView->topLevelItem(0)->child(program)->child(0));
        CaptionCheck::Settle();
    }

    static QScrollArea* PanelScroll(TMainForm* main)
    {
        // Callers read the horizontal bar's maximum, which is 0 exactly when the content is no
        // wider than the visible part.
        return main->findChild<QScrollArea*>(QStringLiteral("addiScroll"));
    }

    TempAppFolder home;
    RecordingMessages messages;
};

// At the design size the text panel's typing area was about 60 px wide and
// the hypertext list cut "hypertext1.hf".
TEST_F(WindowRoom, theFirstShowSizeGivesTypingAreasAndListsTheirRoomWithinTheDesktop)
{
    const auto app = StartWithRegions(NLanguage::English);
    TMainForm* main = app->window.get();
    // A static_cast checks nothing at run time, so the panel constant and the class must be kept
    // in step by hand; the assertion below catches only null.
    auto* text = static_cast<TNTextParams*>(main->Control()->GetPanel(NControl::TextPanel));
    auto* hypertext = static_cast<TNHypertextParams*>(main->Control()->GetPanel(NControl::HypertextPanel));
    ASSERT_TRUE(text && hypertext);
    const QFontMetrics typed(text->rve->document()->defaultFont());
    // Measured in the editor's own default font, so the demand grows with the font and is not tied
    // to a pixel count.
    const int twentyCharacters = typed.horizontalAdvance(QString(20, QLatin1Char('0')));
    const int documentName = QFontMetrics(hypertext->ListBox->font()).horizontalAdvance("hypertext12.hf");

    for (const QSize desktop : {QSize(1600, 1000), QSize(1366, 768)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(desktop.width()).arg(desktop.height()).toStdString());
        // The desktop is an argument, so both sizes can be tried whatever screen the test runs on.
        // The window is already open and is therefore resized to the answer by hand.
        const QSize size = main->FirstShowSize(desktop);
        EXPECT_LE(size.width(), desktop.width());
        EXPECT_LE(size.height(), desktop.height());
        EXPECT_GE(size.width(), 869);
        main->resize(size);

        Select(main, 0);
        // The viewport leaves out the frame and any scroll bar, so this is the width text can
        // really use.
        const int typingWidth = text->rve->viewport()->width();
        EXPECT_GE(typingWidth, twentyCharacters);
        EXPECT_EQ(PanelScroll(main)->horizontalScrollBar()->maximum(), 0) << "the text panel fits without scrolling";
        Select(main, 1);
        const int listWidth = hypertext->ListBox->viewport()->width();
        EXPECT_GE(listWidth, documentName);
        EXPECT_EQ(PanelScroll(main)->horizontalScrollBar()->maximum(), 0) << "the hypertext panel fits";
        std::cout << "[ ROOM ] desktop " << desktop.width() << "x" << desktop.height() << ": window "
                  << size.width() << "x" << size.height() << ", text panel " << text->width() << " px (typing area "
                  << typingWidth << " px, 20 characters need " << twentyCharacters << "), hypertext panel "
                  << hypertext->width() << " px (list " << listWidth << " px, \"hypertext12.hf\" needs "
                  << documentName << ")\n";
    }

    // A desktop narrower than the panels need: the design size stays the floor.
    EXPECT_EQ(main->FirstShowSize(QSize(640, 480)), QSize(869, 569 + 43 + 19 + 24));
}

TEST_F(WindowRoom, theFirstShowOpensAtItsSizeCentredOnTheDesktop)
{
    const auto app = StartWithRegions(NLanguage::English);
    TMainForm* main = app->window.get();
    // The available area can start away from 0,0 when a task bar takes an edge. The size check
    // needs only its extent, but the centre check needs its position as well.
    const QRect desktop = main->screen()->availableGeometry();
    EXPECT_EQ(main->size(), main->FirstShowSize(desktop.size()));
    // Within the width of a window frame.
    EXPECT_LE((main->geometry().center() - desktop.center()).manhattanLength(), 8)
        << main->geometry().x() << "," << main->geometry().y() << " " << main->width() << "x" << main->height()
        << " on " << desktop.width() << "x" << desktop.height() << " frame " << main->frameGeometry().x();
}

// The code-page notice is about 230 characters long: one line ran past the
// window's edge and was cut.
TEST_F(WindowRoom, aTipLongerThanTheWindowIsWideWrapsWithinIt)
{
    const auto app = StartWithRegions(NLanguage::English);
    TMainForm* main = app->window.get();
    auto* tip = main->findChild<TipBox*>(QStringLiteral("msg"));
    ASSERT_NE(tip, nullptr);

    // A short tip comes first to give the height of one line in this font, which the long notice
    // is compared with afterwards. Both go through the same TipBox, so wrapping must switch on
    // between the two calls.
    main->ShowTip(QStringLiteral("Please select a screen"));
    ASSERT_TRUE(tip->isVisible());
    const int oneLine = tip->height();
    EXPECT_FALSE(tip->wordWrap());

    const QString notice = main->Language().GetParam("TextNotInCodePage").arg(1252);
    main->ShowTip(notice);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_LE(tip->width(), main->width()) << tip->width() << "x" << tip->height() << " in " << main->width();
    EXPECT_GT(tip->height(), oneLine) << "wrapped onto more lines";
    // Asks the label how tall the text is at the width it got: at least two lines, which shows
    // that it really wrapped, and no more than the actual height, which shows that nothing is cut
    // off.
    EXPECT_GE(tip->heightForWidth(tip->width()), tip->fontMetrics().height() * 2);
    EXPECT_LE(tip->heightForWidth(tip->width()), tip->height()) << "every line is shown";
    EXPECT_EQ(tip->text(), notice);
}

// From the text panel the dialog's owner is the rich-text editor that is not
// shown yet; it appeared at the main window's top-left corner.
TEST_F(WindowRoom, theTableDialogOpensCentredOnTheWindowFromTheTextPanel)
{
    const auto app = StartWithRegions(NLanguage::English);
    TMainForm* main = app->window.get();
    Select(main, 0);
    auto* text = static_cast<TNTextParams*>(main->Control()->GetPanel(NControl::TextPanel));
    ASSERT_NE(text, nullptr);

    QPoint tableCentre;
    bool tableSeen = false;
    // The centre is read before reject(), while the dialog still stands where it opened. The
    // second handler closes the modal dialog that follows, so that EditorClick can return.
    onNextModal([&](QWidget* dialog) {
        tableSeen = dialog->objectName() == QLatin1String("TNTableForm");
        tableCentre = dialog->geometry().center();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    onNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    text->EditorClick();
    ASSERT_TRUE(tableSeen);
    // The distance is the sum of both offsets: 5 px across and 3 px down gives 8 and passes, one
    // more in either direction fails.
    EXPECT_LE((tableCentre - main->geometry().center()).manhattanLength(), 8)
        << tableCentre.x() << "," << tableCentre.y() << " against " << main->geometry().center().x() << ","
        << main->geometry().center().y();
}

// In Russian the dialog grew from 506 to 754 px when the basic page was
// chosen.
TEST_F(WindowRoom, theScreenSettingsDialogKeepsOneSizeOnEveryTab)
{
    const auto app = StartWithRegions(NLanguage::Russian);
    TMainForm* main = app->window.get();
    QList<QSize> sizes;
    bool shown = false;
    onNextModal([&](QWidget* dialog) {
        shown = true;
        CaptionCheck::Settle();
        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        ASSERT_NE(pages, nullptr);
        // The second round returns to pages already visited, so a dialog that grew on a later page
        // and stayed large would show up as well.
        for (int round = 0; round < 2; ++round) {
            for (int page = 0; page < pages->count(); ++page) {
                if (!pages->isTabVisible(page))
                    continue;
                pages->setCurrentIndex(page);
                CaptionCheck::Settle();
                sizes << dialog->size();

            }
        }
        qobject_cast<QDialog*>(dialog)->reject();
    });
    main->sScreenClick();
    ASSERT_TRUE(shown);
    // With a single size the comparison below would hold by itself.
    ASSERT_GE(sizes.size(), 2);
    for (const QSize& size : std::as_const(sizes))
        EXPECT_EQ(size, sizes.constFirst());
}
