/*
 * Drives the status bar of a real main window: the communication state, the advertisement line,
 * the log report and the progress bar. The input is mostly files in a temporary application
 * folder, so a test writes "Advert" or "config.xml" first and starts its window afterwards. What
 * arrives through timers or a new layout is polled with waitFor, while direct calls such as
 * advertTimer() are checked at once. Message boxes are recorded, and the links of windows made by
 * startEmpty() are collected in `opened` instead of reaching a browser.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

#include <pty.h>
#include <unistd.h>

#include "AppFixture.h"
#include "GivenPortList.h"
#include "NCommBox.h"
#include "NetMessageEvent.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "StatusMessage.h"
#include "StatusPanel.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNCommSettingForm.h"

namespace {

class StatusBar : public ::testing::Test
{
protected:
    // The body runs after the members are built, so the folder already exists. Tests that need
    // other settings write them again over these.
    StatusBar()
    {
        writeLanguageFiles(home.path());
        writeConfig(home.path(), 2, false);
    }

    // Replaces the whole file. Call it before the window is started, since the tests expect its
    // timer interval and menu to be in effect right after the start.
    void writeAdvert(const QByteArray& text)
    {
        QFile f(home.path() + "/Advert");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }

    // A window whose first show cancelled the new screen: no screen open.
    std::unique_ptr<AppWindow> startEmpty()
    {
        // The opener is set before the first show and answers true, as if the page had opened. It
        // refers to this fixture, which outlives the window because tests hold the window in a
        // local variable.
        auto w = std::make_unique<AppWindow>();
        (*w)->UrlOpener = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        w->showCancellingNewScreen();
        return w;
    }

    std::unique_ptr<AppWindow> startWithScreen()
    {
        auto w = std::make_unique<AppWindow>();
        // The answer has to be prepared before show(), as the first start offers a new screen in a
        // modal dialog. The wait is there because callers use the current file at once.
        acceptScreenSettings();
        w->show();
        EXPECT_TRUE(waitFor([&] { return (*w)->Control()->GetCurrentFile() != nullptr; }));
        return w;
    }

    TempAppFolder home;
    RecordingMessages messages;
    QList<QUrl> opened;
};

} // namespace

TEST_F(StatusBar, communicationStateFollowsTheCurrentScreensModel)
{
    {
        auto w = startEmpty();
        (*w)->UpdateCommStatus();
        EXPECT_EQ((*w)->commPanel->text(), "NULL");
        // Picture 7 also stands for an open port further down, so only the text tells "no screen"
        // from "open".
        EXPECT_EQ((*w)->commPanel->imageIndex(), 7);
    }

    // A pseudo-terminal stands in for a serial port: openpty writes the path of the slave end into
    // `name`, and the program opens that path. It takes no buffer size, so the array must be large
    // enough for the path.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Written afresh so that the placeholder port is there to be replaced, whatever the first
    // window left in the file.
    writeConfig(home.path(), 2, false);
    {
        // The port named in the settings is opened at start-up.
        QFile f(home.path() + "/config.xml");
        f.open(QIODevice::ReadOnly);
        QByteArray xml = f.readAll();
        f.close();
        // If the placeholder were not found, nothing would be replaced and the wait for an open
        // port below would run out.
        xml.replace("ttyVelmoraNoSuchPort", name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(xml);
    }
    auto w = startWithScreen();
    TMainForm* m = w->window.get();
    // This reference belongs to the window's current file and is dead after w.reset(). Changing it
    // alters the model of the running program without a dialog.
    NqzFile& doc = m->Control()->GetCurrentFile()->Document();
    doc.type = 0; // a serial-only model
    ASSERT_TRUE(waitFor([&] { return m->CommBox()->IsOpen(); }));
    const QString port = QString::fromLatin1(name);
    ASSERT_TRUE(waitFor([&] { return m->commPanel->text() == port + "  57600  Open"; })) << "refreshed by the 200 ms timer";
    EXPECT_EQ(m->commPanel->imageIndex(), 7);

    m->CommBox()->SetActive(false);
    ASSERT_TRUE(waitFor([&] { return m->commPanel->text() == port + "  57600  Close"; }));
    EXPECT_EQ(m->commPanel->imageIndex(), 8);

    doc.type = 3; // an Ethernet-only model
    doc.ethernet.mode = NETHERNETTYPE::ModeBroadcast;
    // Called directly after each change to the document, so these checks need not wait for the
    // timer. The broadcast mode reads "Simple"; the addressed mode shows the host address instead.
    m->UpdateCommStatus();
    EXPECT_EQ(m->commPanel->text(), "Ethernet : Simple");
    EXPECT_EQ(m->commPanel->imageIndex(), 20);
    doc.ethernet.mode = NETHERNETTYPE::ModeAddressed;
    doc.ethernet.hostAddr = "127.0.0.5";
    m->UpdateCommStatus();
    EXPECT_EQ(m->commPanel->text(), "Ethernet : 127.0.0.5");
    // The window and its communication objects go before the two ends of the terminal are closed
    // under them.
    w.reset();
    ::close(master);
    ::close(slave);
}

// "config.xml" names the user's port at 57600. A detection that finds no
// controller there leaves the communication state on that port and rate,
// whether nothing answered on the open port or the port could not be opened.
TEST_F(StatusBar, failedDetectionLeavesTheCommunicationStateOnThePortAndRateOfTheSettings)
{
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0); // nothing answers on it
    struct Case {
        const char* name;
        QString port;
        // A key of the language file, looked up with GetParam below, not the text itself.
        const char* state;
    };
    const Case cases[] = {
        {"nothing answers", QString::fromLatin1(name), "Open"},
        {"the port cannot be opened", "ttyVelmoraNoSuchPort", "Close"},
    };
    // The dialog tells the detection's texts apart by their words, which the
    // few of the other tests leave out.
    QDir(home.path() + "/language").removeRecursively();
    copyShippedLanguageFiles(VELMORA_LANGUAGE_SOURCE_DIR, home.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(home.path(), NLanguage::English, false);
        useSerialPort(home.path(), c.port, 57600);
        // An ASSERT that fails inside a helper leaves only that helper, so the test has to stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());

        // The list holds just the port of the case, so the result does not depend on which ports
        // the machine has.
        AppWindow w({}, std::make_shared<GivenPortList>(QStringList{c.port}));
        acceptScreenSettings();
        w.show();
        ASSERT_TRUE(waitFor([&] { return w->Control()->GetCurrentFile() != nullptr; }));
        TMainForm* m = w.window.get();
        m->Control()->GetCurrentFile()->Document().type = 0; // a serial-only model
        m->CommBox()->SetDetectInterval(100);
        // The parts are joined by two blanks: the second case expects "ttyVelmoraNoSuchPort  57600
        // " followed by the translated word for "Close".
        const QString state = c.port + "  57600  " + m->Language().GetParam(c.state);
        ASSERT_TRUE(waitFor([&] { return m->commPanel->text() == state; })) << m->commPanel->text().toStdString();

        // Set up before the double-click, which returns only when reject() has ended the dialog.
        // The detection therefore starts and finishes inside this handler, and the checks after
        // the double-click see what it left behind.
        onNextModal([](QWidget* dialog) {
            auto* form = qobject_cast<TNCommSettingForm*>(dialog);
            ASSERT_NE(form, nullptr) << "expected the communication settings dialog";
            QTest::mouseClick(form->Detection, Qt::LeftButton);
            ASSERT_TRUE(form->Detecting());
            EXPECT_TRUE(waitFor([form] { return !form->Detecting(); }));
            EXPECT_EQ(form->Baudrate->text(), "57600");
            form->reject();
        });
        QTest::mouseDClick(m->commPanel, Qt::LeftButton);
        EXPECT_EQ(m->commPanel->text().toStdString(), state.toStdString());
        EXPECT_EQ(m->Settings().Baudrate, 57600);
        EXPECT_EQ(m->Settings().CommPort.toStdString(), c.port.toStdString());
    }
    ::close(master);
    ::close(slave);
}

TEST_F(StatusBar, advertisementLinesAreShownInTurnAndOnlyWebLinksOpen)
{
    // At 60000 ms the timer does not tick by itself during a short test, so the direct calls of
    // advertTimer() alone move the line.
    writeAdvert("[SPEED]\nSPEED=60000\n"
                "[Advert]\nad1=Welcome\nad2=HTTP://not.a.link/\nad3=http://example.com/offer\n"
                "[URL]\nurl=https://example.com/help\n[URL2]\nur2=yes please\n");
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    EXPECT_EQ(m->advert.interval(), 60000);
    EXPECT_TRUE(m->hMenu->menuAction()->isVisible()) << "URL line longer than 6 characters";

    QStringList shown;
    QList<bool> looks;
    // Three lines and four ticks: the fourth has to come back to "Welcome".
    for (int tick = 0; tick < 4; ++tick) {
        m->advertTimer();
        shown << m->advertPanel->text();
        looks << m->advertPanel->buttonLook();
    }
    EXPECT_EQ(shown, (QStringList{"Welcome", "HTTP://not.a.link/", "http://example.com/offer", "Welcome"}));
    EXPECT_EQ(looks, (QList<bool>{false, false, true, false})) << "capitals are no link";

    m->advertTimer(); // "HTTP://..." again
    QTest::mouseClick(m->advertPanel, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    m->advertTimer();
    QTest::mouseClick(m->advertPanel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("http://example.com/offer"));

    m->OLhelp->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QUrl("https://example.com/help"));
}

TEST_F(StatusBar, linksThatAreNotWebPagesNeverOpen)
{
    writeAdvert("[Advert]\nad1=httpfile:///etc/passwd\nad2=http:/\n[URL]\nurl=file:///bin/sh\n[URL2]\nur2=clickable\n");
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    m->advertTimer();
    QTest::mouseClick(m->advertPanel, Qt::LeftButton);
    m->advertTimer();
    QTest::mouseClick(m->advertPanel, Qt::LeftButton);
    m->OLhelp->trigger();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(StatusBar, shortUrlLinesLeaveHelpHiddenAndAZeroSpeedDoesNotSpin)
{
    writeAdvert("[SPEED]\nSPEED=0\n[Advert]\nad1=Welcome\n[URL]\nurl=ab\n[URL2]\nur2=ab\n");
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    // The length includes the key: 3 for "url", 1 for "=" and 2 for "ab" make 6, which is not
    // longer than 6.
    EXPECT_FALSE(m->hMenu->menuAction()->isVisible()) << "\"url=ab\" is 6 characters";
    EXPECT_FALSE(m->advertPanel->buttonLook());
    // A QTimer with interval 0 fires on every pass of the event loop, so a speed of 0 must leave
    // it stopped.
    EXPECT_FALSE(m->advert.isActive());
}

TEST_F(StatusBar, withoutAnAdvertFileTheLineStaysEmpty)
{
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    // A tick without any lines must cope with an empty list and leave the text as it is.
    m->advertTimer();
    EXPECT_TRUE(m->advertPanel->text().isEmpty());
    EXPECT_FALSE(m->hMenu->menuAction()->isVisible());
    EXPECT_EQ(m->advert.interval(), 2000);
}

TEST_F(StatusBar, logLineIsGreenEscapedTextAndProgressFollowsReports)
{
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    // The colour passed is 255, yet the line comes out in #008000, so the argument does not decide
    // the colour. The panel's text is markup, which is why the report's own "<", ">" and "&" have
    // to be escaped.
    m->OnCommLog("<b>Sent</b> & done", 255);
    const QString html = m->logPanel->text();
    EXPECT_TRUE(html.startsWith("<FONT color=\"#008000\"> >>> ")) << html.toStdString();
    EXPECT_TRUE(html.endsWith(" : &lt;b&gt;Sent&lt;/b&gt; &amp; done</FONT>")) << html.toStdString();
    EXPECT_GE(m->logPanel->width(), 240);

    // A negative number announces the total and starts again: -12 gives a maximum of 12 and a
    // value of 0. A following 3 is then a position.
    m->OnCommProgress(-12);
    EXPECT_EQ(m->progressPanel->maximum(), 12);
    EXPECT_EQ(m->progressPanel->value(), 0);
    m->OnCommProgress(3);
    EXPECT_EQ(m->progressPanel->value(), 3);
    // Here the second argument tells the two apart: 0 makes 50 the maximum and resets the value, 1
    // makes 20 the position.
    m->OnNetProgress(50, 0);
    EXPECT_EQ(m->progressPanel->maximum(), 50);
    EXPECT_EQ(m->progressPanel->value(), 0);
    m->OnNetProgress(20, 1);
    EXPECT_EQ(m->progressPanel->value(), 20);
}

namespace {

// How many pixels of `image` at (x, y) `counts` says yes to.
template <typename Counts>
int CountPixels(const QImage& image, Counts counts)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += counts(x, y);
    return found;
}

// The pixels of the bar that its text changes clearly: text drawn in the
// colour of what lies under it changes none.
int TextInk(QProgressBar* bar)
{
    // The bar is drawn with and without its text and the grey levels are compared. White on white
    // differs by 0 and black on white by 255; a difference of up to 64, such as a faint glyph
    // edge, does not count. The text is switched on again because the bar is used further.
    const QImage withText = bar->grab().toImage();
    bar->setTextVisible(false);
    const QImage without = bar->grab().toImage();
    bar->setTextVisible(true);
    return CountPixels(withText, [&](int x, int y) {
        return std::abs(qGray(withText.pixel(x, y)) - qGray(without.pixel(x, y))) > 64;
    });
}

// The pixels of the bar in a strong colour, as its filled part is drawn.
int FillInk(QProgressBar* bar)
{
    // The text is hidden so that coloured glyphs are not taken for the filled part. White, grey
    // and black have saturation 0 and are never counted.
    bar->setTextVisible(false);
    const QImage shown = bar->grab().toImage();
    bar->setTextVisible(true);
    return CountPixels(shown, [&](int x, int y) { return QColor(shown.pixel(x, y)).hsvSaturation() > 80; });
}

} // namespace

// Farsi lays the window out from the right, and the bar fills from its right
// end: there the style drew the text of the empty part in the colour of the
// filled one, white on white, and a filled part's edge at 0 %.
TEST_F(StatusBar, progressTextShowsInEveryLanguage)
{
    // The fixture's few test files give way to the shipped ones, since the loop goes through all
    // languages.
    QDir(home.path() + "/language").removeRecursively();
    copyShippedLanguageFiles(VELMORA_LANGUAGE_SOURCE_DIR, home.path());
    writeConfig(home.path(), NLanguage::English, false);
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    QProgressBar* bar = m->progressPanel;
    // "0%": two glyphs of the status bar's font, well over this many pixels.
    constexpr int GlyphInk = 30;
    // One window is switched from language to language, so the bar has to turn to the right for
    // Farsi and back again for the others. The item's index must equal the language's number,
    // which the first ASSERT checks.
    for (int language = 0; language < NLanguage::LanguageCount; ++language) {
        m->LSimplifiedChinese1Click(m->languageItems[language]);
        ASSERT_EQ(m->Language().Language(), language);
        const std::string name = NLanguage::FileName(language).toStdString();
        ASSERT_EQ(bar->isRightToLeft(), language == NLanguage::Iran) << name;
        // At 0 the text lies on an empty bar and at 100 on a full one; the values between put the
        // edge of the filled part on either side of the middle.
        for (int value : {0, 30, 70, 100}) {
            bar->setValue(value);
            EXPECT_GE(TextInk(bar), GlyphInk) << name << " at " << bar->text().toStdString();
        }
        // The loop above left the bar at 100.
        bar->setValue(0);
        EXPECT_EQ(FillInk(bar), 0) << name << ": nothing is filled at 0 %";
    }
}

// The report panel kept 240 px while the bar beside it stood empty, and cut
// what did not fit there.
TEST_F(StatusBar, aReportTakesTheRoomBesideTheAdvertLineAndIsCutOnlyWhereTheBarEnds)
{
    writeAdvert("[Advert]\nad1=Velmora LED screens\n");
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    m->advertTimer();
    ASSERT_EQ(m->advertPanel->text(), "Velmora LED screens");
    // A fixed width makes the room for both panels known, and the check near the end compares
    // against it.
    m->resize(1400, m->height());
    const auto advertWhole = [m] { return m->advertPanel->width() >= m->advertPanel->sizeHint().width(); };

    const QString fitting = QStringLiteral("Program 1 of screen 1 was sent to 127.0.0.1; the screen now plays it");
    m->OnCommLog(fitting, 0x008000);
    ASSERT_GT(m->logPanel->fontMetrics().horizontalAdvance(fitting), 300) << "wider than the old panel";
    // The new widths come with a later layout pass, so both conditions are polled together:
    // neither text may be whole at the expense of the other.
    EXPECT_TRUE(waitFor([&] { return !m->logPanel->isCut() && advertWhole(); }))
        << m->logPanel->width() << " px for " << m->logPanel->shownText().toStdString() << ", "
        << m->advertPanel->width() << " px for the advertisement line";
    EXPECT_TRUE(m->logPanel->shownText().endsWith(fitting)) << m->logPanel->shownText().toStdString();
    EXPECT_TRUE(m->logPanel->toolTip().isEmpty());

    // Twenty copies of a text wider than 300 px need more than 6000 px, far beyond the 1400 px
    // window, so this report has to be cut.
    const QString tooLong = QStringList(20, fitting).join(' ');
    m->OnCommLog(tooLong, 0x008000);
    EXPECT_TRUE(waitFor([&] { return m->logPanel->isCut() && advertWhole(); }))
        << m->advertPanel->width() << " px for the advertisement line";
    const QString shown = m->logPanel->shownText();
    EXPECT_TRUE(shown.trimmed().startsWith(">>> ") && shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Measured with the ellipsis included: the cut text itself must fit inside the panel. The
    // tooltip carries the full report while it is cut and is empty otherwise.
    EXPECT_LE(m->logPanel->fontMetrics().horizontalAdvance(shown), m->logPanel->contentsRect().width());
    EXPECT_TRUE(m->logPanel->toolTip().contains(tooLong)) << m->logPanel->toolTip().toStdString();
    EXPECT_TRUE(m->logPanel->text().contains(tooLong)) << "the panel keeps the whole report";
    EXPECT_EQ(m->width(), 1400) << "a long report does not widen the window";

    m->OnCommLog(fitting, 0x008000);
    EXPECT_TRUE(waitFor([m] { return !m->logPanel->isCut() && m->logPanel->toolTip().isEmpty(); }))
        << "a shorter report after a cut one is whole again";
}

TEST_F(StatusBar, doubleClicksOpenCommSettingsAndTheMarkerGatedTool)
{
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    // Without the marker a double-click on the progress bar must do nothing, not even show a
    // message.
    m->MarkerFilePresent = [] { return false; };
    QTest::mouseDClick(m->progressPanel, Qt::LeftButton);
    EXPECT_TRUE(messages.boxes.isEmpty());
    // This local flag hides the fixture's list of links.
    bool opened = false;
    onNextModal([&opened](QWidget* dialog) {
        opened = dialog == NCommSettingForm;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseDClick(m->commPanel, Qt::LeftButton);
    EXPECT_TRUE(opened) << "the communication settings dialog";
}

TEST_F(StatusBar, networkMessagesForTheWindowReachTheLogLineUntilItCloses)
{
    auto w = startEmpty();
    TMainForm* m = w->window.get();
    ASSERT_NE(m->NetHandle(), 0u);
    NetMessageEvent refused(NET_MSG_ERROR, 10061, 0, m->NetHandle());
    QCoreApplication::sendEvent(m, &refused);
    EXPECT_TRUE(m->logPanel->text().contains(":10061</FONT>")) << m->logPanel->text().toStdString();

    const std::uint8_t data[] = {1, 2};
    // The event carries only a pointer to this local reply. That works because sendEvent handles
    // the event before it returns; a posted event would find the reply gone.
    const NetReply reply{0xFFFFFFFFu, 8, 0, 37, data, 2};
    NetMessageEvent announced(NET_MSG_REPLY, reinterpret_cast<std::uintptr_t>(&reply), 0, m->NetHandle());
    QCoreApplication::sendEvent(m, &announced);
    EXPECT_EQ(m->progressPanel->maximum(), 37) << "command 8 announces the block count";

    // Closing does not destroy the window, which `w` still owns, so it can be questioned and sent
    // events afterwards.
    m->close();
    EXPECT_FALSE(m->CommShow.isActive());
    EXPECT_FALSE(m->advert.isActive());
    // Another number than the first error's, because that report may still stand in the log line.
    NetMessageEvent late(NET_MSG_ERROR, 10060, 0, m->NetHandle());
    QCoreApplication::sendEvent(m, &late);
    EXPECT_FALSE(m->logPanel->text().contains("10060")) << "nothing reaches the freed objects";
}
