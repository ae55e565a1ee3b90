/*
 * Drives the real main window with mouse clicks, key presses and triggered actions, and checks the
 * tree, the dialogs, the saved project files and config.xml. The fixture prepares a temporary
 * application folder before a test body runs; a test changes files there before it makes its
 * AppWindow, because the start reads them. A modal dialog blocks the call that opens it, so its
 * handler is registered first and the command triggered afterwards; what the handler stores can be
 * read once the command returns. Message boxes are recorded in a list and answered from a queue of
 * booleans, and results that arrive through the event queue are awaited with waitFor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <optional>
#include <sstream>

#include "AnsiCodec.h"
#include "AppFixture.h"
#include "CloseBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NParamPanel.h"
#include "NProgram.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "QtTranslation.h"
#include "TMainForm.h"
#include "TG_NWindow.h"
#include "NCommBox.h"
#include "TNCommSettingForm.h"
#include "TNPasswordForm.h"
#include "TNScreenParams.h"
#include "TNTextParams.h"
#include "TSysSettingForm.h"
#include "TDigitalEditorForm.h"
#include "TOperateDigital.h"
#include "TScreenSettingForm.h"
#include "StartupForms.h"
#include "SerialPortList.h"
#include "StatusPanel.h"
#include "ReadOnlyFolder.h"
#include "TipBox.h"

namespace {

// Shared state of the tests below: one temporary folder and one message recorder per test. The
// fixture outlives the local variables of a test body, so a window held there is gone before the
// folder is.
class MainWindow : public ::testing::Test
{
protected:
    // Both members are built before this body runs, so home.path() is already valid here.
    MainWindow()
    {
        writeLanguageFiles(home.path());
        // 2 is the index of English: the language switch test finds languageItems[2] checked after
        // such a start. A test that needs another language calls writeConfig again before it makes
        // its window.
        writeConfig(home.path(), 2);
    }

    // Builds the path and touches nothing on disk. ProjFile is where a new screen is saved when
    // the window closes.
    QString projectFile(const QString& name) const { return home.path() + "/ProjFile/" + name; }
    // A saved default screen named `name` in a folder of its own, made here.
    QString projectIn(const QString& folder, const QString& name) const
    {
        QDir().mkpath(home.path() + "/" + folder);
        NqzFile screen;
        screen.SetFolder(home.path() + "/" + folder + "/");
        screen.SetFileName(name);
        // EXPECT and not ASSERT: the fatal macros return without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_TRUE(screen.Save().ok());
        return screen.GetPath();
    }
    // Gives an empty array for a file that cannot be opened, so a missing file and an empty one
    // look alike to the caller.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the file afresh at each call, so after a window has closed it shows what that close
    // wrote.
    QString config() const
    {
        QFile f(home.path() + "/config.xml");
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    // A window that started with a new screen, accepted.
    std::unique_ptr<AppWindow> startWithNewScreen()
    {
        auto w = std::make_unique<AppWindow>();
        // Queued before show(), because the start-up opens the settings dialog itself from the
        // event loop and would otherwise wait there with nobody to answer.
        acceptScreenSettings();
        w->show();
        // The node appears once the dialog has been accepted, so a caller may use topLevelItem(0)
        // straight away. A failure is recorded but does not stop the caller, since this function
        // returns a value.
        EXPECT_TRUE(waitFor([&] { return (*w)->treeView->topLevelItemCount() == 1; }));
        return w;
    }

    // Clicks the button that the tool bar made for the action instead of triggering the action, so
    // a hidden button fails the test as it would stop a user. A failed ASSERT leaves this helper,
    // not the test that called it.
    static void clickTool(QToolBar* bar, QAction* action)
    {
        // Null when the action is not on this bar.
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // visualItemRect is in viewport coordinates, which is why the click goes to the viewport and
    // not to the tree. The node's parents have to be expanded, since a row that is not laid out
    // has an empty rectangle.
    static void rightClick(QTreeWidget* tree, QTreeWidgetItem* node)
    {
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(node).center());
    }

    // Expects the menu to be opened already or about to open, by a right click, a popup call or a
    // hover over its parent entry, and waits for it.
    static void clickMenuItem(QMenu* menu, QAction* item)
    {
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); })) << menu->objectName().toStdString();
        // The move makes the entry the current one, as a user's pointer would on its way to the
        // click.
        QTest::mouseMove(menu, menu->actionGeometry(item).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // The shipped English and Simplified Chinese files in place of the test's own.
    void installShippedEnglishAndChinese() const
    {
        for (NLanguage::NLangType language : {NLanguage::English, NLanguage::SimplifiedChinese}) {
            const QString installed = home.path() + "/" + NLanguage::RelativePath(language);
            // QFile::copy does not overwrite: with the test's own file still in place it would
            // return false and the assertion below would fail.
            QFile::remove(installed);
            ASSERT_TRUE(QFile::copy(VELMORA_LANGUAGE_SOURCE_DIR "/" + NLanguage::FileName(language), installed));
        }
    }

    // Chooses `language` from the Language menu unless it is in use already.
    static void switchTo(TMainForm* w, NLanguage::NLangType language)
    {
        // Lets tests loop over several languages without caring which one the window started in.
        // The entry in use does nothing when clicked, so the click would prove nothing either.
        if (w->Settings().language == language)
            return;
        w->lMenu->popup(QPoint(10, 10));
        clickMenuItem(w->lMenu, w->languageItems[language]);
        // Also catches a switch that was refused, which leaves the setting at the old language.
        ASSERT_EQ(w->Settings().language, language);
    }

    // Whether `shown` is `text` with its %1, %2... replaced by `arguments`; a
    // null argument (the parser's own wording, say) stands for any text.
    static bool matchesText(const QString& shown, const QString& text, const QStringList& arguments)
    {
        QString pattern = QRegularExpression::escape(text);
        for (qsizetype i = 0; i < arguments.size(); ++i)
            pattern.replace(QRegularExpression::escape("%" + QString::number(i + 1)),
                            arguments[i].isNull() ? ".+" : QRegularExpression::escape(arguments[i]));
        // Anchored at both ends, so extra words before or after the expected text fail the match.
        return QRegularExpression("^" + pattern + "$").match(shown).hasMatch();
    }

    // As with rightClick, the node has to be in an expanded branch to have a rectangle to click.
    static void selectNode(QTreeWidget* tree, QTreeWidgetItem* node)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    // Renames through the tree's in-place editor as a user would. An empty text is allowed and
    // commits an empty name, which the tests use to see the old label come back.
    static void renameNode(TMainForm* w, QTreeWidgetItem* node, const QString& text)
    {
        // pfRenameClick is given no node, so the one to rename has to be current before the call.
        if (w->treeView->currentItem() != node)
            selectNode(w->treeView, node);
        w->pfRenameClick();
        QLineEdit* editor = nullptr;
        // An editor that was closed is hidden and deleted later, so one from an earlier rename may
        // still be a child of the viewport; the visible one belongs to this rename.
        for (QLineEdit* e : w->treeView->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << "in-place editor";
        editor->selectAll();
        // Needed for an empty text: keyClicks then types nothing, and without the Delete the old
        // name would be committed again.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(10); // the view commits the edit from its queue
    }

    // Declared before the recorder, hence destroyed after it; the folder is the last thing of a
    // test to go.
    TempAppFolder home;
    RecordingMessages messages;
};

} // namespace

// A full first session: the start offers a new screen, its panel is hosted, and closing the window
// leaves the project file and the remembered list behind.
TEST_F(MainWindow, startsWithANewScreenAndClosingWritesTheProjectAndConfig)
{
    auto w = startWithNewScreen();
    EXPECT_EQ((*w)->windowTitle(), "Velmora 2012 - Remote Control");
    EXPECT_EQ((*w)->treeView->topLevelItem(0)->text(0), "screen-1.qzl");
    EXPECT_EQ((*w)->mdiArea->subWindowList().size(), 1);
    EXPECT_NE((*w)->HostedPanel(), nullptr) << "the screen panel is hosted";

    (*w)->close();
    EXPECT_TRUE(QFileInfo::exists(projectFile("screen-1.qzl")));
    // This entry is what the next start reads to reopen the screen;
    // opensRememberedFilesThenCommandLineFilesWithoutANewScreen depends on it.
    EXPECT_TRUE(config().contains("<OpenFile>" + projectFile("screen-1.qzl") + "</OpenFile>")) << config().toStdString();
}

// The other permanent forms are made after the window first shows, but
// before the start-up work that may need them.
TEST_F(MainWindow, theOtherPermanentFormsExistHiddenInTheWindowWhenTheStartUpOffersANewScreen)
{
    AppWindow w;
    QStringList forms;
    bool offered = false;
    // The snapshot is taken inside the handler, at the moment the offer is on screen. Looking
    // after waitFor would also accept forms made later than the offer.
    onNextModal([&](QWidget* dialog) {
        offered = true;
        // Direct children that are windows of their own are the forms owned by the main window.
        // The offered dialog is left out, and a form that is already showing is not counted, so it
        // would be reported as absent below.
        for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() && child != dialog && child->isHidden())
                forms << QString::fromLatin1(child->metaObject()->className());
        }
        qobject_cast<QDialog*>(dialog)->reject();
    });
    w->show();
    // Without this flag a start that offers nothing would fail below as a list of missing forms,
    // which hides the real reason.
    ASSERT_TRUE(waitFor([&] { return offered; })) << "the start-up offered no new screen";
    // Checks that these forms are among those found; further hidden windows do not fail the test.
    for (const char* form : {"TSysSettingForm", "TNCommSettingForm", "TNTableForm", "TNAboutForm", "TNPreviewForm",
                             "TMultipeSendForm", "TIPSettingForm", "TTestForm", "TSearchform", "TcreateBinForm",
                             "TOperateDigital", "TDigitalEditorForm"})
        EXPECT_TRUE(forms.contains(QLatin1String(form))) << form << " in " << forms.join(' ').toStdString();
}

namespace {

// The serial ports given, counting how often they are listed.
class CountingPortList : public SerialPortList
{
public:
    // Two ports at the start; the test appends a third to stand for a device plugged in later.
    QStringList present{"ttyVelmoraA", "ttyVelmoraB"};
    // Mutable because List() is const and still has to count its calls.
    mutable int listings = 0;

protected:
    QStringList List() const override
    {
        ++listings;
        return present;
    }
};

} // namespace

// Listing the serial ports takes tens of milliseconds on the interface thread:
// one listing serves the whole start-up, whether the settings name the default
// "COM1" (which the serial box resolves against the list) or a port of their
// own, and the communication settings' Search button lists afresh.
TEST_F(MainWindow, oneListingOfTheSerialPortsServesTheStartUpAndSearchListsAgain)
{
    // The port written to the configuration, and the one the serial box and the settings form
    // should then show.
    struct Case {
        QString stored;
        QString boxPort;
    };
    // COM1 is not among the two ports, so the box takes the first of them, ttyVelmoraA. The second
    // case names a port that is listed and is kept.
    for (const Case& c : {Case{"COM1", "ttyVelmoraA"}, Case{"ttyVelmoraB", "ttyVelmoraB"}}) {
        SCOPED_TRACE(c.stored.toStdString());
        // Rewritten for each case, so that nothing the window of the case before stored carries
        // over.
        writeConfig(home.path(), 2);
        useSerialPort(home.path(), c.stored);
        // A fatal assertion inside a helper ends just the helper. This check stops the test too
        // when the port could not be written.
        ASSERT_FALSE(HasFatalFailure());

        // Shared with the window, so the test can go on reading the counter and changing the ports
        // while the window uses the list.
        auto ports = std::make_shared<CountingPortList>();
        AppWindow w({}, ports);
        w.showCancellingNewScreen();
        ASSERT_NE(NCommSettingForm, nullptr);
        // Counts the whole start-up, including the filling of both the serial box and the settings
        // form.
        EXPECT_EQ(ports->listings, 1);
        EXPECT_EQ(NCommSettingForm->CommPort->count(), 2);
        EXPECT_EQ(NCommSettingForm->CommPort->currentText(), c.boxPort);
        EXPECT_EQ(w->CommBox()->GetPortName(), c.boxPort);

        ports->present << "ttyVelmoraC"; // plugged in after the start
        NCommSettingForm->show();
        QTest::mouseClick(NCommSettingForm->SearchPort, Qt::LeftButton);
        // Exactly one more than before: showing the form lists nothing, the Search button does.
        // The count of entries goes from 2 to 3 with the port added above.
        EXPECT_EQ(ports->listings, 2);
        EXPECT_EQ(NCommSettingForm->CommPort->count(), 3);
        NCommSettingForm->reject();
    }
}

// Cancelling the offer must leave neither a node in the tree nor a file in the project folder.
TEST_F(MainWindow, aCancelledNewScreenLeavesNothing)
{
    AppWindow w;
    w.showCancellingNewScreen();
    EXPECT_EQ(w->treeView->topLevelItemCount(), 0);
    EXPECT_TRUE(QDir(home.path() + "/ProjFile").entryList(QDir::Files).isEmpty());

    // Without a screen, adding a program is refused with a tip below the
    // button used, wherever the mouse pointer is.
    QCursor::setPos(QPoint(200, 150));
    // With no screen there is nothing to add the program to, so the click ends in the refusal tip
    // and not in a new node.
    clickTool(w->addBar, w->addProg);
    auto* tip = w->findChild<TipBox*>("msg");
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), "Please select a screen");
    EXPECT_TRUE(shownBeside(tip->geometry(), onScreen(*w->addBar->widgetForAction(w->addProg))));
}

// A refusal shows beside what it is about, not wherever the mouse pointer
// happens to be, and stays long enough to read: below the tool button used,
// below the program node whose menu was used, below the node being renamed.
TEST_F(MainWindow, aRefusalShowsBesideWhatItIsAboutLongEnoughToRead)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    auto* tip = m->findChild<TipBox*>("msg");
    ASSERT_NE(tip, nullptr);
    QTreeWidgetItem* screen = m->treeView->topLevelItem(0);
    m->Control()->GetFile(0)->Document().type = 1; // a model with room for five regions
    clickTool(m->addBar, m->addProg);
    // Five text regions fill the program, the limit of the model chosen above; the sixth click
    // further down is the one refused.
    for (int i = 0; i < 5; ++i)
        clickTool(m->addBar, m->addText);
    QTreeWidgetItem* program = screen->child(0);
    ASSERT_EQ(program->childCount(), 5);
    // None of the five additions was refused, so the tip seen next belongs to the sixth.
    ASSERT_FALSE(tip->isVisible());
    // Parks the pointer in the bottom right corner, far from the tool bar and the tree, so that a
    // tip placed at the pointer would fail the position checks.
    QCursor::setPos(m->mapToGlobal(QPoint(m->width() - 5, m->height() - 5)));

    clickTool(m->addBar, m->addText);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), m->Text("NumberOfRegionHasReachedItsMaximum"));
    const QRect button = onScreen(*m->addBar->widgetForAction(m->addText));
    EXPECT_TRUE(shownBeside(tip->geometry(), button)) << "tip at " << tip->x() << "," << tip->y() << ", button at "
                                                      << button.x() << "," << button.y();
    // Four seconds is the least time the tip has to stay up after a refusal like this one.
    QTest::qWait(4000);
    EXPECT_TRUE(tip->isVisible()) << "gone before it could be read";
    // Hidden by hand so that the next wait can be satisfied only by a new tip. The same is done
    // before the rename below.
    tip->hide();

    rightClick(m->treeView, program);
    ASSERT_TRUE(waitFor([&] { return m->progMenu->isVisible(); }));
    // Hovering over the entry opens its submenu; clickMenuItem then waits for that submenu before
    // it clicks.
    QTest::mouseMove(m->progMenu, m->progMenu->actionGeometry(m->ppAddRegion->menuAction()).center());
    clickMenuItem(m->ppAddRegion, m->ppAddText);
    ASSERT_TRUE(waitFor([tip] { return tip->isVisible(); }));
    EXPECT_EQ(program->childCount(), 5);
    // The row's rectangle is in viewport coordinates and the tip's geometry is in screen
    // coordinates, so the corner is mapped and the size kept.
    const QRect node(m->treeView->viewport()->mapToGlobal(m->treeView->visualItemRect(program).topLeft()),
                     m->treeView->visualItemRect(program).size());
    EXPECT_TRUE(shownBeside(tip->geometry(), node)) << "tip at " << tip->x() << "," << tip->y() << ", node at "
                                                    << node.x() << "," << node.y();
    tip->hide();

    // The slash makes the name a path, which is refused; the tip then belongs below the screen's
    // node, not below the program used before.
    renameNode(m, screen, "sub/hall");
    ASSERT_TRUE(waitFor([tip] { return tip->isVisible(); })) << "refused without a word";
    const QRect screenNode(m->treeView->viewport()->mapToGlobal(m->treeView->visualItemRect(screen).topLeft()),
                           m->treeView->visualItemRect(screen).size());
    EXPECT_TRUE(shownBeside(tip->geometry(), screenNode)) << "tip at " << tip->x() << "," << tip->y()
                                                          << ", node at " << screenNode.x() << "," << screenNode.y();
}

// The window is on screen, painted, before the start-up offers a new screen:
// the offer comes over the window, not in place of it.
TEST_F(MainWindow, theNewScreenOfferComesAfterTheWindowIsPainted)
{
    // Remembers that the watched widget has received a paint event. It returns false, so events go
    // on to the window unchanged, and once set the flag stays set.
    struct PaintSeen : QObject
    {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    };
    // Declared before the window, so it is destroyed after it and the filter stays valid as long
    // as the window lives.
    const auto seen = std::make_shared<PaintSeen>();
    AppWindow w;
    w->installEventFilter(seen.get());
    // An empty optional means that no offer has come yet, which a plain false could not be told
    // from an offer that came before painting.
    auto paintedAtOffer = std::make_shared<std::optional<bool>>();
    onNextModal([paintedAtOffer, seen](QWidget* dialog) {
        *paintedAtOffer = seen->painted;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    w->show();
    ASSERT_TRUE(waitFor([paintedAtOffer] { return paintedAtOffer->has_value(); })) << "no new screen was offered";
    // The first star goes through the shared pointer, the second reads the optional, which the
    // assertion above has shown to hold a value.
    EXPECT_TRUE(**paintedAtOffer);
}

// Three starts after a first session: from the remembered list, from a project file on the command
// line, and from arguments without a project file. No start here may offer a new screen.
TEST_F(MainWindow, opensRememberedFilesThenCommandLineFilesWithoutANewScreen)
{
    // The window returned is a temporary and is destroyed at the end of this statement, so the
    // next one starts alone, from the config this close wrote.
    startWithNewScreen()->window->close();
    const QString path = projectFile("screen-1.qzl");

    // Remembered from the last session.
    {
        AppWindow w;
        w.show();
        ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
        // An offer of a new screen would be a modal dialog, so none may be active.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(w->treeView->topLevelItem(0)->text(0), "screen-1.qzl");
    }

    // On the command line, the extension compared in lower case; other files skipped.
    QFile::copy(path, projectFile("Hall.QZL"));
    {
        // Hall.QZL counts as a project despite its capitals; notes.txt is skipped by its
        // extension, so the tree ends up with one node and not two.
        AppWindow w({projectFile("Hall.QZL"), home.path() + "/notes.txt"});
        w.show();
        ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
        EXPECT_EQ(w->treeView->topLevelItem(0)->text(0), "Hall.QZL");
        w->close();
    }
    EXPECT_FALSE(config().contains("screen-1.qzl")) << "the remembered list was replaced";

    // Arguments none of which is a project open nothing and start no new screen.
    {
        AppWindow w({home.path() + "/notes.txt"});
        w.show();
        // A fixed wait, because there is no event to wait for when the expected result is that
        // nothing happens.
        QTest::qWait(100);
        EXPECT_EQ(w->treeView->topLevelItemCount(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        w->close();
    }
    // Closing with no screen open empties the remembered list, so the next start has nothing to
    // reopen.
    EXPECT_FALSE(config().contains("<OpenFile>"));
}

// A damaged project file chosen with File, Open is refused with a tip in the
// interface language, after the name of the file, whichever language the
// user chose; nothing is opened.
TEST_F(MainWindow, aDamagedProjectFileIsRefusedInTheInterfaceLanguageWithItsName)
{
    // Done before the window is made, so that the window and the NLanguage objects used for the
    // expected texts read the same files.
    installShippedEnglishAndChinese();
    // A null argument is the parser's own (its column, its wording): any text
    // stands for it.
    const struct {
        const char* name;
        QByteArray content;
        const char* key;
        QStringList arguments;
    } cases[] = {
        {"broken.qzl", "<qzfile><screen width=\"64\"></qzfile>", "ProjectNotXml", {"1", {}, {}}},
        {"number.qzl", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<qzfile><screen width=\"12x\"/></qzfile>\n",
         "ProjectBadNumber", {"2", "width", "screen", "12x"}},
        {"noscreen.qzl", "<qzfile><program/></qzfile>", "ProjectNoScreen", {}},
        {"empty.qzl", "", "ProjectEmpty", {}},
    };
    AppWindow w;
    // The tree is empty from here on, so a count of zero after each attempt shows that nothing was
    // opened.
    w.showCancellingNewScreen();
    auto* tip = w->findChild<TipBox*>("msg");
    ASSERT_NE(tip, nullptr);
    for (NLanguage::NLangType language : {NLanguage::English, NLanguage::SimplifiedChinese}) {
        switchTo(w.window.get(), language);
        // A second, independent reading of the language file, from which the expected texts are
        // taken.
        const NLanguage texts(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + NLanguage::FileName(language).toStdString());
            const QString path = projectFile(c.name);
            QFile file(path);
            // Truncated because the pass for the second language writes the same files again.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
            file.close();

            const QString text = texts.GetParam(c.key);
            // Without this, a key absent from the language file would leave an expected text made
            // of the path alone.
            ASSERT_FALSE(text.isEmpty());

            // Otherwise the tip of the case before could still be up and end the wait below before
            // this file has been tried.
            tip->hide();
            // The whole path pasted into the dialog's name field, as the other
            // file dialog tests do, after a click into the field: without the
            // focus there, the dialog would keep the file chosen last time
            // selected beside it.
            onNextModal([path](QWidget* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                ASSERT_NE(files, nullptr) << "expected the open-file dialog";
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowActive(files));
                QTest::mouseClick(name, Qt::LeftButton);
                ASSERT_TRUE(name->hasFocus());
                name->setText(path);
                // Accepting is worth it only when the dialog would return exactly this file and no
                // second one left selected from the case before.
                ASSERT_EQ(files->selectedFiles(), QStringList{path});
                // accept() is protected in QFileDialog but public in QDialog; the call through the
                // base class is virtual and still runs the file dialog's own version.
                static_cast<QDialog*>(files)->accept();
            });
            // Returns after the handler above has closed the dialog.
            w->fOpen->trigger();
            ASSERT_TRUE(waitFor([tip] { return tip->isVisible(); }));
            EXPECT_TRUE(matchesText(tip->text(), QDir::toNativeSeparators(path) + ": " + text, c.arguments))
                << tip->text().toStdString();
            EXPECT_EQ(w->treeView->topLevelItemCount(), 0);
        }
    }
}

// A file that cannot be opened has no node: its tip stands below the screens
// listed, where it would have been, not beside the node that happens to be
// current nor wherever the screen's edge leaves room; and it stays long
// enough to read the file's name and what is wrong with it.
TEST_F(MainWindow, aProjectFileThatCannotBeOpenedIsToldBelowTheScreensLongEnoughToRead)
{
    installShippedEnglishAndChinese();
    // Placed outside ProjFile, in the root of the temporary folder, and given to the program by
    // its full path.
    const QString damaged = home.path() + "/broken.qzl";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<qzfile><screen width=\"64\"></qzfile>");
    file.close();
    // The tip is found by its object name, so both windows of this test can use the same lookup.
    const auto tipOf = [](const AppWindow& w) { return w->findChild<TipBox*>("msg"); };
    // The row's rectangle in screen coordinates, to compare with the tip's geometry.
    const auto rowOnScreen = [](QTreeWidget* tree, const QTreeWidgetItem* row) {
        const QRect rect = tree->visualItemRect(row);
        return QRect(tree->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    };

    // Alone on the command line: the tree is empty, so the tip is at its top.
    {
        AppWindow w({damaged});
        w.show();
        TipBox* tip = tipOf(w);
        ASSERT_TRUE(waitFor([tip] { return tip->isVisible(); }));
        // A rectangle of zero height along the top edge of the empty list: the place where the
        // first screen would be listed.
        const QRect top(onScreen(*w->treeView->viewport()).topLeft(), QSize(w->treeView->viewport()->width(), 0));
        EXPECT_TRUE(shownBeside(tip->geometry(), top))
            << "tip at " << tip->x() << "," << tip->y() << ", the tree starts at " << top.x() << "," << top.y();
        // Longer than the four seconds asked of a plain refusal, since this tip also holds a path
        // and the parser's message.
        QTest::qWait(6000);
        EXPECT_TRUE(tip->isVisible()) << "gone before the file's name and line could be read";
        w->close();
    }

    // Opened beside a screen of two programs, the first one current:
    // the tip is below the last program, where the next screen would be
    // listed, not beside the current node it is not about.
    NqzFile hall;
    hall.SetFolder(home.path() + "/");
    hall.SetFileName("Hall.qzl");
    // Two programs, so that the current node and the last row are different and the tip's position
    // tells which of them it follows.
    hall.AddProgram();
    hall.AddProgram();
    ASSERT_TRUE(hall.Save().ok());
    AppWindow w({hall.GetPath()});
    w.show();
    ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
    QTreeWidgetItem* screen = w->treeView->topLevelItem(0);
    ASSERT_EQ(screen->childCount(), 2);
    // Opened up so that both program rows are laid out and have rectangles to click and compare.
    screen->setExpanded(true);
    const QRect first = w->treeView->visualItemRect(screen->child(0));
    QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(w->treeView->currentItem(), screen->child(0));
    TipBox* tip = tipOf(w);
    // Called directly, without the file dialog, which
    // aDamagedProjectFileIsRefusedInTheInterfaceLanguageWithItsName already covers.
    w->Control()->OpenFile(damaged);
    ASSERT_TRUE(waitFor([tip] { return tip->isVisible(); }));
    const QRect last = rowOnScreen(w->treeView, screen->child(1));
    // Being beside the row is not enough, so the second condition asks for the tip's top edge to
    // be under the row's bottom edge.
    EXPECT_TRUE(shownBeside(tip->geometry(), last) && tip->y() > last.bottom())
        << "tip at " << tip->x() << "," << tip->y() << ", the last program at " << last.x() << "," << last.y();
}

// The same additions by two routes: the tool bar first, then the context menus of a program node
// and of a screen node.
TEST_F(MainWindow, toolBarAndTreePopUpsAddProgramsAndRegions)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    QTreeWidgetItem* screen = m->treeView->topLevelItem(0);
    m->Control()->GetFile(0)->Document().type = 1; // a model with room for five regions

    clickTool(m->addBar, m->addProg);
    ASSERT_EQ(screen->childCount(), 1);
    // No node is selected in between: the program just added is current, and the region goes into
    // it.
    clickTool(m->addBar, m->addText);
    ASSERT_EQ(screen->child(0)->childCount(), 1);
    EXPECT_FALSE(m->addBar->widgetForAction(m->addClock)->isVisible()) << "hidden kinds stay hidden";
    EXPECT_FALSE(m->oMultipeSend->isVisible());
    EXPECT_FALSE(m->oIPSetting->isVisible());

    rightClick(m->treeView, screen->child(0));
    // The right click selects the node as well as opening its menu, so the menu's commands act on
    // the node that was clicked.
    EXPECT_EQ(m->treeView->currentItem(), screen->child(0));
    ASSERT_TRUE(waitFor([&] { return m->progMenu->isVisible(); }));
    QTest::mouseMove(m->progMenu, m->progMenu->actionGeometry(m->ppAddRegion->menuAction()).center());
    // Catches an entry that fires twice for one click, which the count of regions alone would
    // report less clearly.
    QSignalSpy added(m->ppAddText, &QAction::triggered);
    clickMenuItem(m->ppAddRegion, m->ppAddText);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(screen->child(0)->childCount(), 2);

    rightClick(m->treeView, screen);
    clickMenuItem(m->fileMenu, m->pfAddProg);
    EXPECT_EQ(screen->childCount(), 2);

    // A right click outside every node opens no menu.
    m->fileMenu->hide();
    // Five pixels above the bottom edge, far below the few rows of this tree.
    QTest::mouseClick(m->treeView->viewport(), Qt::RightButton, {}, QPoint(5, m->treeView->viewport()->height() - 5));
    QTest::qWait(20);
    EXPECT_FALSE(m->fileMenu->isVisible() || m->progMenu->isVisible() || m->regionMenu->isVisible());
}

// The screen window's page label counts the pages of the region shown: 0/0
// for a region without pages, and for a program or screen that shows none,
// never the count of a region selected before.
TEST_F(MainWindow, thePageLabelFollowsEveryChangeOfSelection)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    QTreeWidgetItem* screen = m->treeView->topLevelItem(0);
    m->Control()->GetFile(0)->Document().type = 1; // a model with room for five regions
    // value(0) gives null for an empty list, where indexing would be out of range; the assertion
    // below then reports it.
    auto* window = qobject_cast<TG_NWindow*>(m->mdiArea->subWindowList().value(0));
    ASSERT_NE(window, nullptr);
    // The label is posted; the count and page before the page word.
    const auto shows = [window](const QString& count) {
        // The label is rich text that begins with its paragraph tag, followed directly by the page
        // and count, so comparing the start leaves the translated word for page out of it.
        const QString prefix = QStringLiteral("<P align=\"center\">") + count;
        return waitFor([&] { return window->PageLabelText().startsWith(prefix); });
    };
    EXPECT_TRUE(shows("0/0")) << "a new screen, nothing selected since: " << window->PageLabelText().toStdString();

    clickTool(m->addBar, m->addProg);
    clickTool(m->addBar, m->addText);
    QTreeWidgetItem* first = screen->child(0);
    ASSERT_EQ(first->childCount(), 1);
    // A new text region has one page, and the first is shown.
    EXPECT_TRUE(shows("1/1")) << window->PageLabelText().toStdString();

    rightClick(m->treeView, first);
    ASSERT_TRUE(waitFor([&] { return m->progMenu->isVisible(); }));
    QTest::mouseMove(m->progMenu, m->progMenu->actionGeometry(m->ppAddRegion->menuAction()).center());
    clickMenuItem(m->ppAddRegion, m->ppAddHypertext);
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_TRUE(shows("0/0")) << "a hypertext region without items has no pages: "
                              << window->PageLabelText().toStdString();

    // Brings the label back to 1/1 first, so that the 0/0 expected for the program without regions
    // has to come from the change of selection and is not left over.
    selectNode(m->treeView, first->child(0));
    EXPECT_TRUE(shows("1/1")) << window->PageLabelText().toStdString();
    clickTool(m->addBar, m->addProg);
    QTreeWidgetItem* second = screen->child(1);
    selectNode(m->treeView, second);
    ASSERT_EQ(m->treeView->currentItem(), second);
    EXPECT_TRUE(shows("0/0")) << "a program without regions: " << window->PageLabelText().toStdString();

    // Again a selection with a page comes first, for the same reason, before the screen itself is
    // selected.
    selectNode(m->treeView, first->child(0));
    EXPECT_TRUE(shows("1/1")) << window->PageLabelText().toStdString();
    selectNode(m->treeView, screen);
    EXPECT_TRUE(shows("0/0")) << "the screen: " << window->PageLabelText().toStdString();
}

// Renames a screen, a program and a region in turn. A screen's name is its file name and keeps the
// project extension; the other two take the text as typed; an empty text restores the old label at
// all three levels.
TEST_F(MainWindow, renameKeepsOrRestoresTheLabelAtEveryLevel)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    QTreeWidgetItem* screen = m->treeView->topLevelItem(0);
    clickTool(m->addBar, m->addProg);
    clickTool(m->addBar, m->addText);
    QTreeWidgetItem* program = screen->child(0);
    QTreeWidgetItem* region = program->child(0);

    // Hall gets the extension added and becomes Hall.qzl. Lobby.QZL is kept as typed, because the
    // extension is recognised whatever its case. A different extension is not replaced, so
    // notes.txt becomes notes.txt.qzl.
    renameNode(m, screen, "Hall");
    EXPECT_EQ(screen->text(0), "Hall.qzl");
    EXPECT_EQ(m->Control()->GetFile(0)->Document().GetFileName(), "Hall.qzl");
    renameNode(m, screen, "Lobby.QZL");
    EXPECT_EQ(screen->text(0), "Lobby.QZL");
    renameNode(m, screen, "notes.txt");
    EXPECT_EQ(screen->text(0), "notes.txt.qzl");
    renameNode(m, screen, "");
    EXPECT_EQ(screen->text(0), "notes.txt.qzl");

    renameNode(m, program, "Morning");
    EXPECT_EQ(program->text(0), "Morning");
    EXPECT_EQ(m->Control()->GetFile(0)->GetProgram(0)->Document().name, "Morning");
    renameNode(m, program, "");
    EXPECT_EQ(program->text(0), "Morning");

    // The label the program gave the region, read and not spelled out, since the test only needs
    // it to stay the same.
    const QString regionLabel = region->text(0);
    renameNode(m, region, "");
    EXPECT_EQ(region->text(0), regionLabel);
    renameNode(m, region, "Welcome");
    EXPECT_EQ(region->text(0), "Welcome");

    // F2 on the selected node edits it in place as well.
    selectNode(m->treeView, program);
    // Lets the double-click interval run out after the selecting click, so that F2 arrives as an
    // action of its own.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::keyClick(m->treeView, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : m->treeView->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Typing replaces the selected text; no Delete is needed here as it is in renameNode, because
    // the new name is not empty.
    QTest::keyClicks(editor, "Evening");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(program->text(0), "Evening");
}

// The tree refused a screen name holding a path without a word.
TEST_F(MainWindow, aScreenNameHoldingAPathIsRefusedWithATipInTheInterfaceLanguage)
{
    installShippedEnglishAndChinese();
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    auto* tip = m->findChild<TipBox*>("msg");
    ASSERT_NE(tip, nullptr);
    QTreeWidgetItem* screen = m->treeView->topLevelItem(0);
    const QString label = screen->text(0);
    // The tip begins with the path of the screen it is about, written with the separators of the
    // platform.
    const QString path = QDir::toNativeSeparators(m->Control()->GetFile(0)->ProjectPath());
    for (NLanguage::NLangType language : {NLanguage::English, NLanguage::SimplifiedChinese}) {
        switchTo(m, language);
        const NLanguage texts(language);
        for (const QString name : {"../up", "sub/hall"}) {
            SCOPED_TRACE((name + " in " + NLanguage::FileName(language)).toStdString());
            tip->hide();
            renameNode(m, screen, name);
            ASSERT_TRUE(waitFor([tip] { return tip->isVisible(); })) << "refused without a word";
            // The extension is added before the name is checked, so for sub/hall the tip names
            // sub/hall.qzl.
            EXPECT_EQ(tip->text(), path + ": " + texts.GetParam("FileNameInvalid").arg(name + ".qzl"));
            // A refused name leaves the node as it was, so the next round starts from the same
            // label.
            EXPECT_EQ(screen->text(0), label);
        }
    }
}

// Covers the three levels: a screen is left alone without a question, while a region and a program
// go only after the user has confirmed.
TEST_F(MainWindow, deleteAsksFirstAndDoesNothingOnAScreen)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    QTreeWidgetItem* screen = m->treeView->topLevelItem(0);
    clickTool(m->addBar, m->addProg);
    clickTool(m->addBar, m->addText);

    selectNode(m->treeView, screen);
    clickTool(m->addBar, m->delUnit);
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(m->treeView->topLevelItemCount(), 1);

    // The right click also makes the region current. It stays current after the refusal, so the
    // tool bar button further down acts on the same region.
    rightClick(m->treeView, screen->child(0)->child(0));
    // Queued before the click, because the question is answered while the command is still
    // running.
    messages.answers = {false};
    clickMenuItem(m->regionMenu, m->prDelete);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].caption, "Delete");
    EXPECT_EQ(messages.boxes[0].text, "Delete this region?");
    EXPECT_EQ(screen->child(0)->childCount(), 1) << "cancelled";
    messages.answers = {true};
    clickTool(m->addBar, m->delUnit);
    EXPECT_EQ(screen->child(0)->childCount(), 0);

    // Selected explicitly, so that this step does not depend on which node becomes current when
    // the region has gone.
    selectNode(m->treeView, screen->child(0));
    messages.answers = {true};
    clickTool(m->addBar, m->delUnit);
    EXPECT_EQ(messages.boxes.last().text, "Delete this program?");
    EXPECT_EQ(screen->childCount(), 0);
}

// Saves with the keyboard shortcut, ends the window, and reads the same file back through the
// command line of a second window.
TEST_F(MainWindow, savedScreenReopensWithItsProgramsAndRegions)
{
    QString path;
    {
        auto w = startWithNewScreen();
        TMainForm* m = w->window.get();
        clickTool(m->addBar, m->addProg);
        clickTool(m->addBar, m->addText);
        clickTool(m->addBar, m->addProg);
        renameNode(m, m->treeView->topLevelItem(0)->child(0), "Morning");
        path = m->Control()->GetFile(0)->ProjectPath();
        // Removed first, so that a file found after Ctrl+S can only have been written by that
        // save.
        QFile::remove(path);
        // Keyboard shortcuts are delivered to the active window, so this one has to be active
        // before the key is sent.
        QApplication::setActiveWindow(m);
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(QFileInfo::exists(path)) << "saved by Ctrl+S";
        m->close();
    }
    AppWindow w({path});
    w.show();
    ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
    QTreeWidgetItem* screen = w->treeView->topLevelItem(0);
    // Built above as a first program with one text region and a second program without regions.
    ASSERT_EQ(screen->childCount(), 2);
    EXPECT_EQ(screen->child(0)->text(0), "Morning");
    EXPECT_EQ(screen->child(0)->childCount(), 1);
}

// The entries are indexed by language: 0 is Simplified Chinese, 2 English and 3 Japanese. The
// fixture installs no Japanese file, which makes the last switch fail.
TEST_F(MainWindow, languageSwitchChangesCaptionsAndAFailedOneKeepsTheOld)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    EXPECT_EQ(m->fMenu->title(), "File");
    EXPECT_EQ(m->addProg->text(), "Program");
    EXPECT_TRUE(m->languageItems[2]->isChecked());
    int refreshed = 0;
    // The callback stands for the hosted panel's own translation; the counter shows when the
    // window asks for it.
    m->SetLanguageRefresh([&refreshed] { ++refreshed; });

    m->lMenu->popup(QPoint(10, 10));
    clickMenuItem(m->lMenu, m->languageItems[0]);
    EXPECT_EQ(m->fMenu->title(), QString::fromUtf8("文件"));
    EXPECT_EQ(m->addProg->text(), QString::fromUtf8("节目"));
    EXPECT_TRUE(m->languageItems[0]->isChecked());
    EXPECT_EQ(m->Settings().language, NLanguage::SimplifiedChinese);
    EXPECT_EQ(refreshed, 1) << "the hosted panel is re-translated at once";

    // Choosing the language already in use must not run the refresh a second time.
    m->lMenu->popup(QPoint(10, 10));
    clickMenuItem(m->lMenu, m->languageItems[0]);
    EXPECT_EQ(refreshed, 1) << "the checked language does nothing";

    m->lMenu->popup(QPoint(10, 10));
    clickMenuItem(m->lMenu, m->languageItems[3]);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].kind, MessageService::Kind::Warning);
    EXPECT_TRUE(m->languageItems[0]->isChecked()) << "no Japanese file: the language stays";
    EXPECT_EQ(m->Settings().language, NLanguage::SimplifiedChinese);
    EXPECT_EQ(m->fMenu->title(), QString::fromUtf8("文件"));
    // Still 1: a switch that failed must not re-translate the panel either.
    EXPECT_EQ(refreshed, 1);
}

// The refusal was fixed English whatever the interface language was.
TEST_F(MainWindow, aLanguageFileThatCannotBeLoadedIsReportedInTheLanguageStillInUseWithItsName)
{
    installShippedEnglishAndChinese();
    const QString damaged = home.path() + "/" + NLanguage::RelativePath(NLanguage::Russian);
    QFile russian(damaged);
    ASSERT_TRUE(russian.open(QIODevice::WriteOnly));
    russian.write("<root><Item name=\"File\">");
    russian.close();
    const struct {
        NLanguage::NLangType language;
        QString file;
        const char* key;
        QStringList arguments;
    } cases[] = {
        {NLanguage::Japanese, home.path() + "/" + NLanguage::RelativePath(NLanguage::Japanese), "LanguageFileMissing",
         {}},
        {NLanguage::Russian, damaged, "LanguageFileDamaged", {"1", "24", {}}},
    };
    AppWindow w;
    w.showCancellingNewScreen();
    TMainForm* m = w.window.get();
    // Moves away from the language of the start, so that a report fixed to English or to the start
    // language would be noticed.
    switchTo(m, NLanguage::SimplifiedChinese);
    const NLanguage chinese(NLanguage::SimplifiedChinese);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Keeps the count at one box per case, so boxes[0] is the one just shown.
        messages.boxes.clear();
        m->lMenu->popup(QPoint(10, 10));
        clickMenuItem(m->lMenu, m->languageItems[c.language]);
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_EQ(m->Settings().language, NLanguage::SimplifiedChinese);
        // Two lines: the general statement, then the file with the reason it could not be loaded.
        const QString text = chinese.GetParam("LanguageFileNotLoaded") + "\n" + QDir::toNativeSeparators(c.file)
                             + ": " + chinese.GetParam(c.key);
        EXPECT_TRUE(matchesText(messages.boxes[0].text, text, c.arguments)) << messages.boxes[0].text.toStdString();
    }
}

// Message boxes and the file dialog are Qt's own widgets: their buttons
// spoke English whatever the interface language was.
TEST_F(MainWindow, qtsOwnButtonsFollowTheInterfaceLanguageAndItsSwitches)
{
    // Qt's translations are installed apart from the program. Without them its buttons cannot
    // change language, so the test is skipped and not failed.
    for (const int language : {NLanguage::Japanese, NLanguage::Russian}) {
        const QString qtFile = QtTranslation::Folder() + "/" + QtTranslation::FileName(language) + ".qm";
        if (!QFileInfo::exists(qtFile))
            GTEST_SKIP() << qtFile.toStdString() << " is not installed (scripts/setup installs qt6-translations-l10n)";
        QFile::copy(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR "/") + NLanguage::FileName(language),
                    home.path() + "/" + NLanguage::RelativePath(language));
    }
    // The start in Japanese shows that the translation is in place from the beginning, and not
    // just after a switch.
    writeConfig(home.path(), NLanguage::Japanese, false);
    const auto cancel = [](const QDialogButtonBox* box) {
        return box->button(QDialogButtonBox::Cancel)->text().toStdString();
    };
    {
        AppWindow w;
        w.showCancellingNewScreen();
        // Made before the switches and kept through them, to show that a box already on screen
        // changes its text too.
        const QDialogButtonBox open(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        auto* fileButtons = w->OpenDialog()->findChild<QDialogButtonBox*>();
        ASSERT_NE(fileButtons, nullptr);
        EXPECT_EQ(cancel(&open), "キャンセル");
        EXPECT_EQ(cancel(fileButtons), "キャンセル");

        w->LSimplifiedChinese1Click(w->languageItems[NLanguage::Russian]);
        ASSERT_EQ(w->Language().Language(), NLanguage::Russian);
        // Qt posts the language change to the windows, so a box that already exists gets its new
        // text from the event queue a little later.
        EXPECT_TRUE(waitFor([&] { return cancel(&open) == "Отмена"; })) << "a box already open: " << cancel(&open);
        EXPECT_TRUE(waitFor([&] { return cancel(fileButtons) == "Отмена"; }))
            << "the shared file dialog: " << cancel(fileButtons);
        // A box made after the switch has the right text at once and needs no wait.
        const QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "Отмена");

        w->LSimplifiedChinese1Click(w->languageItems[NLanguage::English]);
        EXPECT_TRUE(waitFor([&] { return cancel(&open) == "Cancel"; })) << cancel(&open);
    }
    const QDialogButtonBox afterwards(QDialogButtonBox::Cancel);
    EXPECT_EQ(cancel(&afterwards), "Cancel") << "the window takes its translation with it";
}

// Under a locale that names no language, the interface language at start-up
// chooses the code page; a language chosen later waits for the next start, so
// text already typed keeps its bytes.
TEST_F(MainWindow, underALocaleWithoutALanguageTheStartUpLanguageKeepsItsCodePageForTheRun)
{
    // The interface language decides the code page only when neither the locale nor the
    // environment variable does, so elsewhere there is nothing to check.
    if (QLocale::system().language() != QLocale::C || qEnvironmentVariableIsSet("VELMORA_CODEPAGE"))
        GTEST_SKIP() << "the locale or the environment chooses the code page here";
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    EXPECT_EQ(AnsiCodec::system().codePage(), 1252) << "English";
    m->lMenu->popup(QPoint(10, 10));
    clickMenuItem(m->lMenu, m->languageItems[NLanguage::SimplifiedChinese]);
    ASSERT_EQ(m->Settings().language, NLanguage::SimplifiedChinese);
    EXPECT_EQ(AnsiCodec::system().codePage(), 1252) << "until the next start";
    // One byte in code page 1252. Had the switch to Chinese changed the code page to 936, the same
    // letter would take two bytes.
    EXPECT_EQ(AnsiCodec::system().encode(QString::fromUtf8("é")), QByteArray("\xE9"));
}

// The opposite direction of the test above: a start in Chinese followed by a switch to English.
TEST_F(MainWindow, underALocaleWithoutALanguageAChineseStartStoresChineseTextAfterASwitchToo)
{
    if (QLocale::system().language() != QLocale::C || qEnvironmentVariableIsSet("VELMORA_CODEPAGE"))
        GTEST_SKIP() << "the locale or the environment chooses the code page here";
    // Replaces the configuration the fixture wrote, before the window reads it.
    writeConfig(home.path(), NLanguage::SimplifiedChinese);
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    EXPECT_EQ(AnsiCodec::system().codePage(), 936);
    m->lMenu->popup(QPoint(10, 10));
    clickMenuItem(m->lMenu, m->languageItems[NLanguage::English]);
    ASSERT_EQ(m->Settings().language, NLanguage::English);
    EXPECT_EQ(AnsiCodec::system().codePage(), 936) << "until the next start";
    // The character has these two bytes in code page 936 and does not exist in 1252, so the check
    // fails if the switch to English changed the code page.
    EXPECT_EQ(AnsiCodec::system().encode(QString::fromUtf8("屏")), QByteArray("\xC6\xC1"));
}

// Follows the lock through a wrong code, a right code, a cancelled prompt and a lock turned off,
// for both commands it guards.
TEST_F(MainWindow, passwordGuardsNewScreenAndScreenSettings)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();

    // Wrong code, then Cancel: no new screen.
    QString error;
    onNextModal([&error](QWidget* dialog) {
        auto* prompt = qobject_cast<TNPasswordForm*>(dialog);
        ASSERT_NE(prompt, nullptr);
        QTest::keyClicks(prompt->pwEdit, "1234");
        QTest::keyClick(prompt->pwEdit, Qt::Key_Return);
        // Read while the prompt is still open, after Return has been refused; the click on Cancel
        // follows.
        error = prompt->Label1->text();
        QTest::mouseClick(prompt->btnCtl, Qt::LeftButton);
    });
    QApplication::setActiveWindow(m);
    // Blocks until the prompt has closed, so the message captured by the handler can be checked in
    // the next line.
    QTest::keyClick(m, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(error, "Wrong password");
    EXPECT_EQ(m->treeView->topLevelItemCount(), 1);

    // The right code leads on to the screen settings of the new screen.
    answerPassword("593", [] { acceptScreenSettings(); });
    m->fNew->trigger();
    EXPECT_EQ(m->treeView->topLevelItemCount(), 2);

    // Screen settings: the prompt first; cancelled, no settings dialog.
    bool settingsShown = false;
    onNextModal([](QWidget* dialog) {
        ASSERT_NE(qobject_cast<TNPasswordForm*>(dialog), nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m->sScreen->trigger();
    // The inner handler is registered from within the answer to the prompt. Registered together
    // with it, it could be given the prompt itself instead of the settings dialog that follows.
    answerPassword("40613", [&settingsShown] {
        onNextModal([&settingsShown](QWidget* dialog) {
            settingsShown = dynamic_cast<TScreenSettingForm*>(dialog) != nullptr;
            qobject_cast<QDialog*>(dialog)->reject();
        });
    });
    m->sScreen->trigger();
    EXPECT_TRUE(settingsShown) << "after the right code";

    // With the lock off, both open at once.
    m->Settings().UsePassword = false;
    // With the lock off the first modal dialog has to be the settings; a prompt in its place would
    // fail the cast and leave this false.
    bool direct = false;
    onNextModal([&direct](QWidget* dialog) {
        direct = dynamic_cast<TScreenSettingForm*>(dialog) != nullptr;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    m->sScreen->trigger();
    EXPECT_TRUE(direct);
    direct = false;
    onNextModal([&direct](QWidget* dialog) {
        direct = dynamic_cast<TScreenSettingForm*>(dialog) != nullptr;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    m->fNew->trigger();
    EXPECT_TRUE(direct);
    // The last dialog was rejected, so the new screen was dropped and the count stays at the two
    // made before.
    EXPECT_EQ(m->treeView->topLevelItemCount(), 2);
}

// The menu entry and the tool button have to open the same permanent dialog, without a message
// box.
TEST_F(MainWindow, digitalCommandsOpenTheDigitalTubeDialog)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    for (QAction* a : {m->DigitalN, m->digitalButton}) {
        messages.boxes.clear();
        bool opened = false;
        onNextModal([&opened](QWidget* dialog) {
            // Compares with the global pointer, so a second dialog of the same class would not
            // pass.
            opened = dialog == OperateDigital;
            qobject_cast<QDialog*>(dialog)->reject();
        });
        a->trigger();
        EXPECT_TRUE(opened) << a->objectName().toStdString();
        EXPECT_TRUE(messages.boxes.empty()) << a->objectName().toStdString();
    }
}

// Gives the first group a name in the document, double-clicks its row and reads the name back from
// the editor, which shows that the editor was opened on that group.
TEST_F(MainWindow, doubleClickingADigitalGroupOpensTheGroupEditorOnIt)
{
    auto w = startWithNewScreen();
    (*w)->Control()->GetFile(0)->Document().DigitalGroupNames[0] = QStringLiteral("rate");
    QString editedName;
    onNextModal([&editedName](QWidget* dialog) {
        if (auto* digital = qobject_cast<TOperateDigital*>(dialog)) {
            QTableWidget* grid = digital->DigitalGroups;
            // Row 0 is the group with index 0 in the document. The point is in viewport
            // coordinates, as the mouse events below need.
            const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
            // The editor is already showing when the mouse calls return. It is closed here, before
            // the dialog beneath it is closed at the end of the handler.
            if (DigitalEditorForm && DigitalEditorForm->isVisible()) {
                editedName = DigitalEditorForm->GroupName->text();
                DigitalEditorForm->reject();
            }
        }
        qobject_cast<QDialog*>(dialog)->reject();
    });
    (*w)->DigitalN->trigger();
    // Stays empty when the editor did not open, so this one comparison covers both the opening and
    // the choice of group.
    EXPECT_EQ(editedName, "rate");
}

TEST_F(MainWindow, aboutBoxTakesItsCaptionFromTheLanguage)
{
    auto w = startWithNewScreen();
    QString caption;
    onNextModal([&caption](QWidget* dialog) {
        // Taken while the dialog is open; accept() then lets the trigger call return.
        caption = dialog->windowTitle();
        qobject_cast<QDialog*>(dialog)->accept();
    });
    (*w)->aMenu->trigger();
    EXPECT_EQ(caption, "About Velmora");
}

// Hosting a panel makes it a child of addiPanel and runs the refresh once. Hosting the same panel
// again, or none, must not run it.
TEST_F(MainWindow, parameterPanelHostCallsTheRefreshOnlyForANewPanel)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    int refreshed = 0;
    QWidget panel;
    m->SetLanguageRefresh([&refreshed] { ++refreshed; });
    m->SetParamFrame(&panel);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(panel.parentWidget(), m->addiPanel);
    m->SetParamFrame(&panel);
    EXPECT_EQ(refreshed, 1) << "already hosted";
    m->SetParamFrame(nullptr);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(m->HostedPanel(), nullptr);
    // The panel is handed back without a parent, so the window does not delete it; here it is a
    // local variable that destroys itself.
    EXPECT_EQ(panel.parentWidget(), nullptr);
}

// No file dialog is built until something needs one; then the window's
// commands and the panels that insert files share the one of each kind.
TEST_F(MainWindow, fileDialogsAreBuiltOnFirstUseAndShared)
{
    AppWindow w;
    // The window has been built but not shown, and no file dialog may exist yet.
    EXPECT_TRUE(w->findChildren<QFileDialog*>().isEmpty());

    // Arms a handler that stores the file dialog shown next in the caller's pointer and cancels
    // it. The pointer is taken by reference and is filled later, during the call that opens the
    // dialog.
    const auto cancelled = [](QFileDialog*& shown) {
        onNextModal([&shown](QWidget* dialog) {
            shown = qobject_cast<QFileDialog*>(dialog);
            qobject_cast<QDialog*>(dialog)->reject();
        });
    };
    QFileDialog* byCommand = nullptr;
    cancelled(byCommand);
    w->fOpen->trigger();
    ASSERT_NE(byCommand, nullptr);
    EXPECT_EQ(byCommand->acceptMode(), QFileDialog::AcceptOpen);

    std::unique_ptr<NParamPanel> made = w->CreateParamPanel(NControl::TextPanel);
    auto* panel = dynamic_cast<TNTextParams*>(made.get());
    ASSERT_NE(panel, nullptr);
    QFileDialog* byPanel = nullptr;
    cancelled(byPanel);
    // A cancelled choice comes back as an empty result; the dialog's address has been stored by
    // then.
    EXPECT_TRUE(panel->ChooseFile(home.path(), QStringLiteral("Text (*.txt)")).isEmpty());
    EXPECT_EQ(byPanel, byCommand);
    EXPECT_EQ(w->OpenDialog(), byCommand);

    QFileDialog* save = w->SaveDialog();
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(w->SaveDialog(), save);
    // One to open and one to save, after four uses of the first and two of the second.
    EXPECT_EQ(w->findChildren<QFileDialog*>().size(), 2);
}

// Does not use the fixture, whose constructor would install the language files; here just the
// configuration exists, and it names a language without a file.
TEST(MainWindowStart, aMissingLanguageFileIsReportedAndCaptionsStayEmpty)
{
    TempAppFolder home;
    writeConfig(home.path(), 2);
    RecordingMessages messages;
    AppWindow w;
    w.showCancellingNewScreen();
    ASSERT_TRUE(waitFor([&] { return !messages.boxes.isEmpty(); }));
    // Worded even with no language file anywhere, naming the file.
    const QString missing = QDir::toNativeSeparators(home.path() + "/" + NLanguage::RelativePath(2));
    EXPECT_EQ(messages.boxes[0].text.toStdString(),
              "The language file could not be loaded: " + missing.toStdString() + ": The file was not found.");
    // Without its texts the window still starts, with empty captions.
    EXPECT_TRUE(w->fMenu->title().isEmpty());
}

// Closing the only screen has to take its parameter panel and the panel's refresh callback with
// it, and leave the file saved.
TEST_F(MainWindow, closingTheLastScreenFromItsPopUpEmptiesThePanelArea)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    // Taken before the close, after which the screen can no longer be asked for its path.
    const QString path = m->Control()->GetFile(0)->ProjectPath();
    rightClick(m->treeView, m->treeView->topLevelItem(0));
    clickMenuItem(m->fileMenu, m->pfClose);
    EXPECT_EQ(m->treeView->topLevelItemCount(), 0);
    EXPECT_EQ(m->HostedPanel(), nullptr);
    EXPECT_FALSE(m->HasLanguageRefresh());
    EXPECT_TRUE(QFileInfo::exists(path)) << "saved without asking";
    // With no screen to describe, the communication panel shows the word NULL.
    m->UpdateCommStatus();
    EXPECT_EQ(m->commPanel->text(), "NULL");
}

// Leaving saves the screens that changed and nothing else. A screen opened
// from a folder the user may not write is left alone when nothing changed;
// when something did, the user is asked, with the file, what is lost and
// where it can be saved instead, and may keep the program running to do so.
TEST_F(MainWindow, leavingSavesChangedScreensAndAsksAboutOnesThatCannotBeSaved)
{
    // In each case a screen is opened, perhaps changed, its folder perhaps made read-only, and the
    // window closed. written tells whether the file must hold the new program afterwards, ends
    // whether the window really goes.
    const struct
    {
        const char* name;
        bool change;
        bool readOnly;
        QList<bool> answers; // to the one question, when one is asked
        bool written;
        bool ends;
    } cases[] = {
        {"unchanged, read-only folder", false, true, {}, false, true},
        {"changed, read-only folder, ended anyway", true, true, {true}, false, true},
        {"changed, read-only folder, kept running", true, true, {false}, false, false},
        {"changed, writable folder", true, false, {}, true, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that a read-only one does not get in the way of the next.
        const QString folder = QStringLiteral("case%1").arg(++number);
        const QString path = projectIn(folder, "Hall.qzl");
        const QByteArray before = bytes(path);
        AppWindow w({path});
        w.show();
        ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
        if (c.change)
            clickTool(w->addBar, w->addProg);
        // Read before the close; the question offers this folder as the place to save instead.
        const QString saveInstead = QDir::toNativeSeparators(w->Settings().ProjectFolder);
        std::optional<ReadOnlyFolder> readOnly;
        if (c.readOnly) {
            // Done only now, because projectIn had to write the file into this folder first.
            readOnly.emplace(home.path() + "/" + folder);
            if (!readOnly->failure().isEmpty())
                GTEST_SKIP() << "no folder can be made read-only here: " << readOnly->failure().toStdString();
        }
        messages.boxes.clear();
        messages.answers = c.answers;

        w->close();
        // The number of boxes equals the number of answers given: none where no question is
        // expected, one where the save must fail.
        ASSERT_EQ(messages.boxes.size(), c.answers.size());
        if (!c.answers.isEmpty()) {
            EXPECT_TRUE(messages.boxes[0].question);
            const QString text = messages.boxes[0].text;
            EXPECT_TRUE(text.startsWith(QDir::toNativeSeparators(path) + ": Not saved. End anyway? Save it elsewhere, "
                                        "such as " + saveInstead + ".\n" + QDir::toNativeSeparators(path) + ": "))
                << text.toStdString();
        }
        // Keeping the program running leaves both the window and its screen as they were.
        EXPECT_EQ(w->isVisible(), !c.ends);
        EXPECT_EQ(w->treeView->topLevelItemCount(), c.ends ? 0 : 1);
        if (c.written) {
            // The screen was saved without programs at first, so this element can only come from
            // the program added above.
            EXPECT_TRUE(bytes(path).contains("<program")) << "the new program was saved";
        } else {
            EXPECT_EQ(bytes(path), before);
        }
        if (c.ends) {
            // The screen is remembered for the next start even when its changes were given up.
            EXPECT_TRUE(config().contains("<OpenFile>" + path + "</OpenFile>")) << config().toStdString();
        }
    }
}

// The close box of a screen window does what the tree's Close does: the
// screen is saved when it changed, and closes; one that cannot be saved is
// closed only when the user lets its changes go.
TEST_F(MainWindow, theCloseBoxOfAScreenWindowClosesTheScreenAsTheTreesCloseDoes)
{
    auto w = startWithNewScreen();
    TMainForm* m = w->window.get();
    // Looked up again at each use, because the sub-window is gone once its screen has closed and a
    // stored pointer would dangle.
    const auto screenWindow = [m] { return qobject_cast<TG_NWindow*>(m->mdiArea->subWindowList().value(0)); };
    ASSERT_NE(screenWindow(), nullptr);
    clickCloseBox(screenWindow());
    ASSERT_TRUE(waitFor([m] { return m->treeView->topLevelItemCount() == 0; })) << "the close box did nothing";
    EXPECT_TRUE(m->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(m->HostedPanel(), nullptr);
    // A new screen counts as changed, so closing it writes the file without asking.
    EXPECT_TRUE(QFileInfo::exists(projectFile("screen-1.qzl")));
    EXPECT_TRUE(messages.boxes.isEmpty());

    const QString path = projectIn("readonly", "Hall.qzl");
    const QByteArray before = bytes(path);
    m->Control()->OpenFile(path);
    ASSERT_NE(screenWindow(), nullptr);
    clickTool(m->addBar, m->addProg);
    // After the screen was opened and changed, so that just the save meets a folder it cannot
    // write to.
    const ReadOnlyFolder readOnly(home.path() + "/readonly");
    if (!readOnly.failure().isEmpty())
        GTEST_SKIP() << "no folder can be made read-only here: " << readOnly.failure().toStdString();

    // The first close is refused and the second confirmed; the two answers are used up in this
    // order.
    messages.answers = {false, true};
    clickCloseBox(screenWindow());
    ASSERT_TRUE(waitFor([this] { return messages.boxes.size() == 1; }));
    EXPECT_TRUE(messages.boxes[0].question);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(QDir::toNativeSeparators(path) + ": Not saved. Close anyway?"))
        << messages.boxes[0].text.toStdString();
    EXPECT_EQ(m->treeView->topLevelItemCount(), 1) << "Cancel keeps the screen";
    ASSERT_NE(screenWindow(), nullptr);
    EXPECT_TRUE(screenWindow()->isVisible());

    clickCloseBox(screenWindow());
    ASSERT_TRUE(waitFor([m] { return m->treeView->topLevelItemCount() == 0; }));
    // The second attempt asks again, since the changes are still unsaved; one box from each
    // attempt.
    EXPECT_EQ(messages.boxes.size(), 2);
    EXPECT_TRUE(m->mdiArea->subWindowList().isEmpty());
    // Letting the changes go must leave the file on disk byte for byte as it was.
    EXPECT_EQ(bytes(path), before);
}

namespace {

const char* DirectionName(Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? "right to left" : "left to right";
}

// Whether `first` stands right of `second` on the screen.
bool RightOf(const QWidget* first, const QWidget* second)
{
    // Compares the centres in screen coordinates, because the two widgets may have different
    // parents. The vertical position plays no part.
    return first->mapToGlobal(first->rect().center()).x() > second->mapToGlobal(second->rect().center()).x();
}

// What a language's direction turns in the main window and its screen
// window, as the user sees it: one line a fact.
std::string WindowLayout(TMainForm* m)
{
    // Builds text so that two layouts can be compared as a whole and a failure prints the line
    // that differs. Truth values appear as 0 and 1, which the guards in the test below search for.
    std::ostringstream out;
    const auto line = [&out](const char* what, const QWidget* widget) {
        out << what << ": " << DirectionName(widget->layoutDirection()) << '\n';
    };
    out << "application: " << DirectionName(QGuiApplication::layoutDirection()) << '\n';
    line("window", m);
    line("menu bar", m->menuBar());
    line("tool bar", m->addBar);
    line("status bar", m->statusBar());
    line("tree", m->treeView);
    out << "tree right of the work area: " << RightOf(m->treeView, m->mdiArea) << '\n';
    out << "first tool button right of the last: "
        << RightOf(m->addBar->widgetForAction(m->addProg), m->addBar->widgetForAction(m->delUnit)) << '\n';
    out << "communication panel right of the advertisement: " << RightOf(m->commPanel, m->advertPanel) << '\n';
    // Panels that have not been made yet are null and add no line, so two layouts match only when
    // the same panels exist in both.
    for (int kind = 0; kind < NControl::PanelCount; ++kind)
        if (const NParamPanel* panel = m->Control()->GetPanel(NControl::PanelKind(kind)))
            line(panel->metaObject()->className(), panel);
    // Written only while the screen's own parameters are the panel shown.
    if (const auto* panel = qobject_cast<const TNScreenParams*>(m->HostedPanel()))
        out << "summary right of the card: " << RightOf(panel->BasicLabel, panel->CardImage) << '\n';
    if (const NFile* file = m->Control()->GetCurrentFile(); file && file->Window()) {
        const TG_NWindow* screen = file->Window();
        line("screen window", screen);
        const QRect frame = screen->geometry();
        // Both right edges are inclusive: in a work area 800 pixels wide, each is 799 when the
        // window touches the edge.
        out << "screen window at the work area's left edge: " << (frame.left() == 0)
            << ", at its right edge: " << (frame.right() == m->mdiArea->viewport()->rect().right()) << '\n';
        const auto& buttons = screen->ToolButtons();
        out << "first screen tool right of the last: " << RightOf(buttons.first().first, buttons.last().first)
            << '\n';
    }
    return out.str();
}

// The same of the dialogs opened now: the screen settings, made anew, and
// the system settings, made at the start.
std::string DialogLayout(TMainForm* m)
{
    // Filled by the handlers while the triggers below are blocked, so it is complete when it is
    // returned. The screen settings have to open without a password prompt in front of them, since
    // a prompt would fail the cast.
    std::ostringstream out;
    onNextModal([&out](QWidget* dialog) {
        auto* form = qobject_cast<TScreenSettingForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the screen settings dialog";
        // In a mirrored tab bar the first tab stands right of the second, so the x of tab 0 is the
        // larger one.
        const QTabBar* tabs = form->PageControl->tabBar();
        out << "screen settings: " << DirectionName(form->layoutDirection()) << ", first page's tab on the right: "
            << (tabs->tabRect(0).x() > tabs->tabRect(1).x()) << '\n';
        form->reject();
    });
    m->sScreen->trigger();
    onNextModal([&out](QWidget* dialog) {
        auto* form = qobject_cast<TSysSettingForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the system settings";
        out << "system settings: " << DirectionName(form->layoutDirection())
            << ", first preview choice on the right: " << RightOf(form->prevFirst, form->prevEnd) << '\n';
        form->reject();
    });
    m->sSystem->trigger();
    return out.str();
}

} // namespace

// A switch to Farsi from the Language menu mirrored the menus, tool bars,
// status bar and panels but left the tree and the screen windows where they
// were; a switch from Farsi left them mirrored.
TEST_F(MainWindow, aLanguageSwitchLaysTheWindowOutAsAStartInThatLanguage)
{
    // Clears out the fixture's own language files before the shipped set is copied in.
    QDir(home.path() + "/language").removeRecursively();
    copyShippedLanguageFiles(VELMORA_LANGUAGE_SOURCE_DIR, home.path());
    const auto startIn = [this](NLanguage::NLangType language) {
        writeConfig(home.path(), language, false);
        auto w = startWithNewScreen();
        QTest::qWait(10); // the layouts the first show asked for
        return w;
    };
    struct Layout {
        std::string window;
        std::string dialogs;
    };
    // The layouts of a real start in each language, which the switched windows are measured
    // against. They have to be collected before switchAndCompare runs; an unknown language would
    // give an empty entry.
    std::map<NLanguage::NLangType, Layout> started;
    const auto switchAndCompare = [&](TMainForm* m, NLanguage::NLangType language) {
        SCOPED_TRACE("switched to " + NLanguage::FileName(language).toStdString());
        switchTo(m, language);
        const Layout& wanted = started[language];
        // The result is not checked here: when the layouts do not settle to the wanted one in
        // time, the comparison below fails and prints both texts.
        waitFor([&] { return WindowLayout(m) == wanted.window; });
        EXPECT_EQ(WindowLayout(m), wanted.window);
        EXPECT_EQ(DialogLayout(m), wanted.dialogs);
    };
    for (NLanguage::NLangType language : {NLanguage::English, NLanguage::Iran}) {
        auto w = startIn(language);
        // The window is described before the dialogs are opened, as in switchAndCompare, so both
        // sides are taken in the same order.
        started[language] = {WindowLayout(w->window.get()), DialogLayout(w->window.get())};
    }
    // Together with the next check this shows that the two references really differ. If they were
    // equal, a switch that moved nothing would pass.
    ASSERT_NE(started[NLanguage::English].window.find("tree right of the work area: 0"), std::string::npos)
        << started[NLanguage::English].window;
    ASSERT_NE(started[NLanguage::Iran].window.find("tree right of the work area: 1"), std::string::npos)
        << started[NLanguage::Iran].window;

    // Both directions are needed, since mirroring and undoing it can go wrong independently.
    const std::pair<NLanguage::NLangType, NLanguage::NLangType> switches[] = {{NLanguage::English, NLanguage::Iran},
                                                                               {NLanguage::Iran, NLanguage::English}};
    for (const auto& [from, to] : switches) {
        SCOPED_TRACE("started in " + NLanguage::FileName(from).toStdString());
        auto w = startIn(from);
        switchAndCompare(w->window.get(), to);
        // Back to the language of the start, which must give the layout of that start again in the
        // same window.
        switchAndCompare(w->window.get(), from);
    }
}
