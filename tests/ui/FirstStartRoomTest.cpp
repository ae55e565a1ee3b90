#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>
#include <vector>

#include "AppFixture.h"
#include "CaptionCheck.h"
#include "NControl.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzRegion.h"
#include "TG_NWindow.h"
#include "TMainForm.h"
#include "TScreenSettingForm.h"

// The main window at the size of a first start in each of the nine
// languages, with the language files and fonts the program ships: one
// program for each region kind, the text region's first.
class FirstStartRoom : public ::testing::TestWithParam<int>
{
protected:
    FirstStartRoom()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
        writeConfig(home.path(), GetParam(), false);
        acceptScreenSettings();
        app = std::make_unique<AppWindow>();
        app->show();
        EXPECT_TRUE(waitFor([this] { return main()->treeView->topLevelItemCount() == 1; }));
        EXPECT_EQ(main()->size(), main()->FirstShowSize(main()->screen()->availableGeometry().size()));
        QTreeWidgetItem* screen = main()->treeView->topLevelItem(0);
        for (int kind : {NqzRegion::KindText, NqzRegion::KindHypertext, NqzRegion::KindTime, NqzRegion::KindClock,
                         NqzRegion::KindCountdown, NqzRegion::KindTemperature}) {
            main()->treeView->setCurrentItem(screen);
            main()->addProgClick();
            main()->addTextClick(kind);
        }
        CaptionCheck::Settle();
    }

    TMainForm* main() const { return app->window.get(); }
    TG_NWindow* ScreenWindow() const
    {
        return qobject_cast<TG_NWindow*>(main()->mdiArea->subWindowList().value(0));
    }

    TempAppFolder home;
    RecordingMessages messages;
    std::unique_ptr<AppWindow> app;
};

// At the first-start size the tree cut the default names of new regions
// ("Countdow…", "Temperatu…") and never showed them whole. A name longer than
// any room is cut in every language, and shows whole in its tool tip too.
TEST_P(FirstStartRoom, everyNameInTheTreeShowsWholeOrWholeInItsToolTip)
{
    QTreeWidget* tree = main()->treeView;
    int widestPanel = 0;
    for (int kind = 0; kind < NControl::PanelCount; ++kind) {
        if (QWidget* panel = main()->Control()->GetPanel(NControl::PanelKind(kind)))
            widestPanel = std::max(widestPanel, panel->minimumSizeHint().width());
    }
    const auto expectWholeOrInToolTip = [&](const char* names) {
        SCOPED_TRACE(names);
        CaptionCheck::Settle();
        const int besideTree = main()->treeSplitter->sizes().value(1);
        int cut = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* node = *it;
            SCOPED_TRACE(node->text(0).toStdString());
            const QRect shown = tree->visualItemRect(node);
            const int needed = tree->sizeHintForIndex(tree->indexFromItem(node)).width();
            EXPECT_FALSE(shown.isEmpty());
            if (shown.width() >= needed)
                continue;
            ++cut;
            EXPECT_LE(besideTree, widestPanel) << "cut in a " << shown.width() << " px place of the " << needed
                                               << " px it needs, with room beside the tree";
            QToolTip::hideText();
            const QPoint at = shown.center();
            QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &help);
            EXPECT_TRUE(waitFor([] { return QToolTip::isVisible(); })) << "cut without a tool tip";
            EXPECT_EQ(QToolTip::text().toStdString(), node->text(0).toStdString());
        }
        QToolTip::hideText();
        std::cout << "[ TREE ] " << NLanguage::FileName(GetParam()).toStdString() << ", " << names << ": tree "
                  << main()->treeSplitter->sizes().value(0) << " px, panels " << besideTree << " px of the "
                  << widestPanel << " the widest needs, " << cut << " names cut\n";
        return cut;
    };
    expectWholeOrInToolTip("default names");
    tree->topLevelItem(0)->child(5)->child(0)->setText(0, QString(60, QLatin1Char('W')));
    EXPECT_GE(expectWholeOrInToolTip("a long name"), 1);
}

// One zoom-out narrowed the window until the tool bar put the page counter
// and the next-page button behind its overflow button.
TEST_P(FirstStartRoom, thePageCounterAndTheNextPageButtonStayInViewAtEveryZoom)
{
    TG_NWindow* window = ScreenWindow();
    ASSERT_NE(window, nullptr);
    main()->treeView->setCurrentItem(main()->treeView->topLevelItem(0)->child(0)->child(0));
    auto* counter = window->findChild<QLabel*>(QStringLiteral("PagePanel"));
    auto* next = window->findChild<QToolButton*>(QStringLiteral("previewNext"));
    ASSERT_TRUE(counter && next);
    ASSERT_TRUE(waitFor([window] { return window->PageLabelText().contains(QLatin1String("1/1")); }))
        << window->PageLabelText().toStdString();
    QWidget* area = main()->mdiArea->viewport();
    const auto expectInView = [&] {
        CaptionCheck::Settle();
        SCOPED_TRACE("zoom " + std::to_string(window->Zoom()) + ", window " + std::to_string(window->width())
                     + " px wide");
        EXPECT_TRUE(counter->isVisible()) << "page counter behind the overflow";
        EXPECT_TRUE(next->isVisible()) << "next-page button behind the overflow";
        EXPECT_GE(counter->width(), counter->sizeHint().width()) << counter->text().toStdString();
        for (const QWidget* shown : {static_cast<const QWidget*>(counter), static_cast<const QWidget*>(next)}) {
            const QRect place(shown->mapTo(area, QPoint(0, 0)), shown->size());
            EXPECT_TRUE(area->rect().contains(place))
                << shown->objectName().toStdString() << " at " << place.x() << "," << place.y() << " "
                << place.width() << "x" << place.height() << " outside the work area's " << area->width() << "x"
                << area->height();
        }
    };
    const auto click = [window](const char* button) {
        QTest::mouseClick(window->findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
    };
    ASSERT_EQ(window->Zoom(), 3);
    expectInView();
    for (const int zoom : {2, 1}) {
        click("zoomOut");
        ASSERT_EQ(window->Zoom(), zoom);
        expectInView();
    }
    for (const int zoom : {2, 3}) {
        click("zoomIn");
        ASSERT_EQ(window->Zoom(), zoom);
        expectInView();
    }
}

// The zoom buttons show the same arrows as two of the move buttons.
TEST_P(FirstStartRoom, theScreenWindowsButtonsHaveTipsInTheInterfaceLanguageAndFollowASwitch)
{
    TG_NWindow* window = ScreenWindow();
    ASSERT_NE(window, nullptr);
    const int next = (GetParam() + 1) % NLanguage::LanguageCount;
    for (const int language : {GetParam(), next}) {
        if (language != main()->Language().Language())
            main()->LSimplifiedChinese1Click(main()->languageItems[language]);
        ASSERT_EQ(main()->Language().Language(), language);
        QSet<QString> tips;
        for (const auto& [button, key] : window->ToolButtons()) {
            const std::string name = button->objectName().toStdString();
            const QString tip = button->toolTip();
            EXPECT_FALSE(tip.isEmpty()) << name;
            EXPECT_EQ(tip.toStdString(), main()->Language().GetParam(key).toStdString())
                << name << " in " << NLanguage::FileName(language).toStdString();
            EXPECT_FALSE(tips.contains(tip)) << name << " has the tip of another button: " << tip.toStdString();
            tips.insert(tip);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, FirstStartRoom, ::testing::Range(0, NLanguage::LanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NLanguage::FileName(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
                         });

// A screen wider than the work area of a first start, made new through the
// screen settings or opened from its project file, alone or after small
// screens already open, in a left-to-right and in a right-to-left language.
struct WideScreenCase {
    int language;
    bool opened;
    QSize leds;
    int smallBefore; // small screens opened before it
};

std::string CaseName(const WideScreenCase& c)
{
    return NLanguage::FileName(c.language).section(QLatin1Char('.'), 0, 0).toStdString()
           + (c.opened ? "_opened" : "_new") + std::to_string(c.leds.width()) + "x"
           + std::to_string(c.leds.height()) + "_after" + std::to_string(c.smallBefore);
}

void PrintTo(const WideScreenCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

std::vector<WideScreenCase> WideScreenCases()
{
    std::vector<WideScreenCase> cases;
    for (const int language : {NLanguage::English, NLanguage::Iran})
        for (const bool opened : {false, true})
            for (const QSize leds : {QSize(256, 16), QSize(2048, 64)})
                for (const int smallBefore : {0, 1, 2})
                    cases.push_back({language, opened, leds, smallBefore});
    return cases;
}

class FirstStartWideScreen : public ::testing::TestWithParam<WideScreenCase>
{
protected:
    FirstStartWideScreen()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
        const WideScreenCase& c = GetParam();
        writeConfig(home.path(), c.language, false);
        QStringList arguments;
        for (int small = 1; small <= c.smallBefore; ++small)
            arguments << SavedScreen(QStringLiteral("Small-%1.qzl").arg(small), QSize(64, 32));
        if (c.opened)
            arguments << SavedScreen(QStringLiteral("Wide.qzl"), c.leds);
        else if (c.smallBefore == 0)
            TypeScreenSize(c.leds);
        app = std::make_unique<AppWindow>(arguments);
        app->show();
        EXPECT_EQ(main()->size(), main()->FirstShowSize(main()->screen()->availableGeometry().size()));
        if (!c.opened && c.smallBefore > 0) {
            EXPECT_TRUE(waitFor([&] { return main()->treeView->topLevelItemCount() == c.smallBefore; }));
            TypeScreenSize(c.leds);
            main()->fNewClick();
        }
        EXPECT_TRUE(waitFor([&] { return main()->treeView->topLevelItemCount() == c.smallBefore + 1; }));
    }

    QString SavedScreen(const QString& name, const QSize& leds) const
    {
        NqzFile screen;
        screen.SetHeight(quint32(leds.height()));
        screen.SetWidth(quint32(leds.width()));
        screen.SetFolder(home.path() + QLatin1Char('/'));
        screen.SetFileName(name);
        EXPECT_TRUE(screen.Save().ok());
        return screen.GetPath();
    }

    static void TypeScreenSize(const QSize& leds)
    {
        onNextModal([leds](QWidget* dialog) {
            auto* form = qobject_cast<TScreenSettingForm*>(dialog);
            ASSERT_NE(form, nullptr) << "expected the screen settings dialog";
            // The height first: the widest width allowed follows from it.
            for (const auto& [edit, value] :
                 {std::pair{form->sHeight, leds.height()}, std::pair{form->sWidth, leds.width()}}) {
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(value));
            }
            QTest::mouseClick(form->sBasicFinsh, Qt::LeftButton);
        });
    }

    // Lets the layout run until the work area shows the scroll bars that its
    // windows need, and no others.
    void Settle() const
    {
        CaptionCheck::Settle();
        QMdiArea* area = main()->mdiArea;
        const auto settled = [](const QScrollBar* bar) {
            return bar->isVisible() == (bar->maximum() > bar->minimum());
        };
        EXPECT_TRUE(waitFor([&] { return settled(area->horizontalScrollBar()) && settled(area->verticalScrollBar()); }))
            << "the scroll bars never settled";
    }

    // Every window's title bar starts, and every tool button of `window`
    // lies, in the part of the work area in view.
    void ExpectInView(const TG_NWindow* window, const std::string& when) const
    {
        Settle();
        const QWidget* area = main()->mdiArea->viewport();
        const auto place = [&](const QWidget* shown) {
            const QRect frame = shown->geometry();
            return "window at " + std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " "
                   + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " in a "
                   + std::to_string(area->width()) + "x" + std::to_string(area->height()) + " work area, " + when;
        };
        for (const QMdiSubWindow* shown : main()->mdiArea->subWindowList()) {
            const QRect frame = shown->geometry();
            const QPoint titleStart = shown->isRightToLeft() ? frame.topRight() : frame.topLeft();
            EXPECT_TRUE(area->rect().contains(titleStart)) << "the title bar starts out of view: " << place(shown);
        }
        for (const auto& [button, key] : window->ToolButtons()) {
            const QRect at(button->mapTo(area, QPoint(0, 0)), button->size());
            EXPECT_TRUE(button->isVisible()) << key.toStdString() << " behind the tool bar's overflow: "
                                             << place(window);
            EXPECT_TRUE(area->rect().contains(at)) << key.toStdString() << " button at " << at.x() << "," << at.y()
                                                   << " " << at.width() << "x" << at.height() << ": "
                                                   << place(window);
        }
    }

    TMainForm* main() const { return app->window.get(); }

    TempAppFolder home;
    RecordingMessages messages;
    std::unique_ptr<AppWindow> app;
};

// Such a window was placed flush with the area's right edge: its title bar,
// its zoom buttons and the left of its field were out of view, and out of
// reach but by dragging the window by a title bar nobody could see. In a
// right-to-left language it opened at the left edge, its title bar and tool
// bar starting at its right end, out of view; beside other screens it was
// kept in the area as it was before the scroll bar it needed appeared, which
// then covered its tool bar.
TEST_P(FirstStartWideScreen, opensWithItsTitleBarAndToolBarInViewAndTheRestWithinReach)
{
    const WideScreenCase& c = GetParam();
    auto* window = qobject_cast<TG_NWindow*>(main()->mdiArea->subWindowList().value(c.smallBefore));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(QSize(window->LedWidth(), window->LedHeight()), c.leds);
    ASSERT_EQ(window->Zoom(), 3);
    QWidget* area = main()->mdiArea->viewport();
    ASSERT_GT(window->width(), area->width()) << "the case is meant to be wider than the work area";
    ExpectInView(window, "as opened");

    // The work area scrolls to the rest of the window, and back.
    QScrollBar* across = main()->mdiArea->horizontalScrollBar();
    ASSERT_TRUE(across->isVisible()) << "no scroll bar leads to the rest of the window";
    const QRect start = window->geometry();
    const int startValue = across->value();
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    if (window->isRightToLeft()) {
        EXPECT_TRUE(waitFor([&] { return window->geometry().left() >= 0; }))
            << "the left end stays at " << window->geometry().left();
    } else {
        EXPECT_TRUE(waitFor([&] { return window->geometry().right() <= area->rect().right(); }))
            << "the right end stays at " << window->geometry().right() << " of " << area->width();
    }
    across->setValue(startValue);
    EXPECT_TRUE(waitFor([&] { return window->geometry() == start; }))
        << "back at " << window->geometry().x() << "," << window->geometry().y() << " from " << start.x() << ","
        << start.y();

    for (const char* zoom : {"zoomOut", "zoomIn"}) {
        QTest::mouseClick(window->findChild<QToolButton*>(QLatin1String(zoom)), Qt::LeftButton);
        ExpectInView(window, std::string("after ") + zoom + " to zoom " + std::to_string(window->Zoom()));
    }
}

INSTANTIATE_TEST_SUITE_P(NewAndOpened, FirstStartWideScreen, ::testing::ValuesIn(WideScreenCases()),
                         [](const ::testing::TestParamInfo<WideScreenCase>& info) { return CaseName(info.param); });

// The same windows after a switch into or out of the right-to-left language:
// the work area turns its windows to the other side, where the rule of the
// new direction keeps their title bar and tool bar in view.
class SwitchedWideScreen : public FirstStartWideScreen
{
};

TEST_P(SwitchedWideScreen, staysInViewAfterASwitchOfDirection)
{
    const WideScreenCase& c = GetParam();
    auto* window = qobject_cast<TG_NWindow*>(main()->mdiArea->subWindowList().value(c.smallBefore));
    ASSERT_NE(window, nullptr);
    ExpectInView(window, "as opened");
    const int other = c.language == NLanguage::Iran ? NLanguage::English : NLanguage::Iran;
    main()->LSimplifiedChinese1Click(main()->languageItems[other]);
    ASSERT_EQ(main()->Settings().language, other);
    ASSERT_EQ(window->isRightToLeft(), other == NLanguage::Iran);
    ExpectInView(window, "after the switch");
}

INSTANTIATE_TEST_SUITE_P(IntoAndOutOfFarsi, SwitchedWideScreen,
                         ::testing::Values(WideScreenCase{NLanguage::English, true, QSize(2048, 64), 0},
                                           WideScreenCase{NLanguage::English, true, QSize(2048, 64), 1},
                                           WideScreenCase{NLanguage::Iran, true, QSize(2048, 64), 0},
                                           WideScreenCase{NLanguage::Iran, true, QSize(2048, 64), 1}),
                         [](const ::testing::TestParamInfo<WideScreenCase>& info) { return CaseName(info.param); });
