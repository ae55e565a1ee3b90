/*
 * Starts the program inside the test process and checks how a run ends when it is refused by a
 * held lock, when no lock file can be made, or when a form's constructor throws. The refusals call
 * AppStartup::Run directly with a temporary lock folder; the run that needs a main window goes
 * through runProgram, after its application folder has been written. RecordingMessages takes the
 * place of message boxes, so a run goes on without a click and its texts are compared afterwards.
 * The last test leaves it out to look at a real box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "AppStartup.h"
#include "LateThreads.h"
#include "LogCapture.h"
#include "SingleInstance.h"
#include "TMainForm.h"
#include "VelmoraApplication.h"

#include <atomic>
#include <cerrno>
#include <future>
#include <stdexcept>

TEST(Startup, secondInstanceIsRefusedWithTheFixedTextAndCreatesNoWindow)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Acquired);

    RecordingMessages messages;
    // Run returns 0 here and also when the lock file cannot be made, so only the recorded box
    // tells these outcomes apart.
    EXPECT_EQ(AppStartup::Run({}, runtime.path()), 0);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, "An Application(QZ2010 or QZ2012) is running, please Close It.");
    EXPECT_EQ(MainForm, nullptr);
    // Asking the holder again answers Acquired, not Running: the lock is refused to other objects,
    // not to its owner.
    EXPECT_EQ(first.acquire(), SingleInstance::Outcome::Acquired) << "the first instance keeps its lock";
}

// However a run ends, preview threads left to end on their own are waited
// for, within the preview's stop limit, before it returns: one that ends in
// that time is gone, one that does not is named in the log.
TEST(Startup, theEndOfARunWaitsForLatePreviewThreads)
{
    using namespace std::chrono_literals;
    QTemporaryDir runtime;
    // Holding the lock makes both runs below end at the refusal, so no main window takes part and
    // what remains to check is the wait before Run returns.
    SingleInstance first(runtime.path());
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Acquired);
    LogCapture log("velmora.preview");
    LateThreads& late = LateThreads::Program();

    // Ends while the run shows its refusal.
    std::atomic<bool> ended{false};
    // The late thread blocks on this promise until the refusal is recorded, so it cannot have
    // ended before the run began. The 30 s limit lets it end even if nothing is shown. It writes
    // `ended` through a reference and must therefore be over before this test returns.
    std::promise<void> release;
    late.HandOver([released = release.get_future().share(), &ended] {
        released.wait_for(30s);
        ended = true;
    });
    {
        struct ReleaseOnShow : RecordingMessages
        {
            std::promise<void>* release;
            void show(QWidget* parent, const QString& caption, const QString& text, Kind kind) override
            {
                RecordingMessages::show(parent, caption, text, kind);
                // A promise can be fulfilled only once, so a second box in this run would throw
                // here. The box is recorded first, before the thread is let go.
                release->set_value();
            }
        } releasing;
        releasing.release = &release;
        EXPECT_EQ(AppStartup::Run({}, runtime.path()), 0);
        ASSERT_EQ(releasing.boxes.size(), 1);
    }
    EXPECT_TRUE(ended) << "the run returned before the late thread ended";
    EXPECT_EQ(log.Count(QStringLiteral("did not end")), 0);

    // Never ends within the run.
    std::promise<void> never;
    // This promise is fulfilled only after the run has returned, so the wait reaches its 3000 ms
    // limit. The "1" in the logged text also shows that the first thread is no longer counted.
    late.HandOver([released = never.get_future().share()] { released.wait_for(30s); });
    {
        RecordingMessages messages;
        EXPECT_EQ(AppStartup::Run({}, runtime.path()), 0);
    }
    EXPECT_EQ(log.Count(QStringLiteral("1 late preview thread(s) did not end within 3000 ms")), 1)
        << log.Messages().join('\n').toStdString();
    // Lets the thread go and waits until none is left, because runs wait on the same LateThreads
    // object and a remaining thread would count in a later one.
    never.set_value();
    EXPECT_EQ(late.WaitFor(30000ms), 0);
}

TEST(Startup, startingAgainAfterTheFirstInstanceEndedSucceeds)
{
    QTemporaryDir runtime;
    {
        SingleInstance first(runtime.path());
        ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Acquired);
        // Both objects live in one process, so the lock has to tell its holders apart by object
        // and not by process.
        SingleInstance second(runtime.path());
        EXPECT_EQ(second.acquire(), SingleInstance::Outcome::Running);
    }
    // The end of the block destroyed the first holder, and its lock went with it.
    SingleInstance later(runtime.path());
    EXPECT_EQ(later.acquire(), SingleInstance::Outcome::Acquired);
    EXPECT_TRUE(later.lockPath().endsWith("/QZ2010.lock"));
}

// Folders no lock file can be made in, whoever runs the test.
TEST(Startup, aLockFileThatCannotBeCreatedIsNotReportedAsARunningCopy)
{
    QTemporaryDir runtime;
    // A plain file used as a folder gives ENOTDIR and a missing path gives ENOENT even for root,
    // whom a folder without write permission would not stop.
    QFile plain(runtime.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        QString folder;
        QString reason;
    } cases[] = {
        {runtime.filePath("missing/folder"), qt_error_string(ENOENT)},
        {runtime.filePath("plain"), qt_error_string(ENOTDIR)},
    };
    for (const auto& c : cases) {
        SingleInstance lock(c.folder);
        // The lock is tried by itself first, which ties the failure to SingleInstance before Run
        // has to put the same folder into words.
        EXPECT_EQ(lock.acquire(), SingleInstance::Outcome::Failed) << c.folder.toStdString();

        RecordingMessages messages;
        EXPECT_EQ(AppStartup::Run({}, c.folder), 0);
        ASSERT_EQ(messages.boxes.size(), 1);
        const QString text = messages.boxes[0].text;
        EXPECT_NE(text, SingleInstance::refusalText());
        EXPECT_TRUE(text.contains(c.folder + "/QZ2010.lock")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.reason)) << text.toStdString();
        EXPECT_EQ(messages.boxes[0].kind, MessageService::Kind::Error);
        EXPECT_EQ(MainForm, nullptr);
    }
}

TEST(Startup, anExceptionFromAnEventHandlerIsShownAndTheLoopGoesOn)
{
    RecordingMessages messages;
    // guarded answers false for a handler that threw and otherwise passes on its true. An int is
    // no std::exception and has no what() to show, yet it still gets a box, which makes two.
    EXPECT_FALSE(VelmoraApplication::guarded([]() -> bool { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(VelmoraApplication::guarded([]() -> bool { throw 42; }));
    EXPECT_TRUE(VelmoraApplication::guarded([] { return true; }));
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_EQ(messages.boxes[0].text, "disk full");
    EXPECT_EQ(messages.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages.boxes[1].text.isEmpty()) << "any other thrown object shows an empty message";
}

namespace {

// A permanent form that cannot be made.
class FailingForm : public QDialog
{
public:
    // The QDialog base is complete when this throws, so unwinding destroys it and takes it out of
    // its owner's children again.
    explicit FailingForm(QWidget* owner) : QDialog(owner) { throw std::runtime_error("no memory for the form"); }
};

// Adds a FailingForm after the other permanent forms of the main window, once
// it is shown and before it makes them, and counts the window's closes.
class FailAfterTheStartupForms : public QObject
{
public:
    // A filter on the application sees the events of the main window although that window does not
    // exist yet.
    FailAfterTheStartupForms() { qApp->installEventFilter(this); }
    ~FailAfterTheStartupForms() override { qApp->removeEventFilter(this); }

    int closes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<TMainForm*>(watched);
        if (event->type() == QEvent::Close && window)
            ++closes;
        if (event->type() == QEvent::Show && window && window->CreateStartupForms) {
            // std::exchange moves the original callback into the lambda before the wrapper takes
            // its place; a wrapper that read the member when called would call itself.
            window->CreateStartupForms = [make = std::exchange(window->CreateStartupForms, {}), window] {
                make();
                FailingForm form(window);
            };
        }
        // Events go on to their receivers, so the window still shows and closes as usual.
        return false;
    }
};

} // namespace

// The main window is on the screen before the other permanent forms are made:
// one that cannot be made is shown, and the program ends.
TEST(Startup, aFormWhoseConstructorThrowsIsShownAndEndsTheProgram)
{
    TempAppFolder home;
    writeLanguageFiles(home.path());
    writeConfig(home.path(), 2, false);
    QTemporaryDir runtime;
    RecordingMessages messages;
    FailAfterTheStartupForms failing;

    EXPECT_TRUE(runProgram(runtime.path())) << "the program went on after the failure";
    EXPECT_EQ(failing.closes, 1) << "the main window closes, rather than the failure breaking out of the event loop";
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, "no memory for the form");
    EXPECT_EQ(messages.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_EQ(MainForm, nullptr);
}

TEST(Startup, realMessageBoxesShowTheirTextAsPlainText)
{
    // Starts as the wrong format, so a box that never came up cannot pass the check below.
    Qt::TextFormat format = Qt::RichText;
    QString text;
    // Has to be set up before show(), which does not return until the box is accepted.
    onNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        text = box->text();
        box->accept();
    });
    MessageService::instance().show(nullptr, "Velmora2012", "<b>screen.qzl</b>", MessageService::Kind::Error);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(text, "<b>screen.qzl</b>");
}
