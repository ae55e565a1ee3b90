/*
 * Checks that screen images built on a background thread match those built on the main thread and
 * come back as events. A test makes screens through the editor fixture, posts requests naming a
 * screen, a tag and a window, and lets the event loop run until the window has its replies. The
 * tag ties a reply to its request, and nothing arrives unless events are processed.
 */
#include "EditorTestSupport.h"

#include "NCreateDataThread.h"
#include "TestWait.h"

#include <QTest>

namespace {

// Stands for a form waiting for its screen images.
class ReplySink : public QObject
{
public:
    struct Reply {
        bool built;
        int tag;
        QByteArray stream;
        QString error;
    };
    QList<Reply> replies;

protected:
    // Runs in the event loop of the thread the sink lives in, so replies needs no lock.
    // TakeRequest hands over ownership of the request; the tag is read from the event itself
    // afterwards.
    void customEvent(QEvent* event) override
    {
        if (!NCreateDataThread::ReplyEvent::IsReply(event))
            return;
        auto* reply = static_cast<NCreateDataThread::ReplyEvent*>(event);
        std::unique_ptr<CreateDataParams> request = reply->TakeRequest();
        replies.append({event->type() == NCreateDataThread::ReplyEvent::BuiltType(), reply->Tag(),
                        request->stream, request->errorText});
    }
};

// The request holds plain pointers to the screen and the window, so both are owned elsewhere and
// the screen has to stay open while the request is pending.
std::unique_ptr<CreateDataParams> Request(const NFile* file, int tag, QObject* window)
{
    auto request = std::make_unique<CreateDataParams>();
    request->file = file;
    request->tag = tag;
    request->window = window;
    return request;
}

} // namespace

class DataThread : public EditorFixture
{
protected:
    // A screen with `programs` programs of one text region each and, when
    // asked, a second program whose two regions overlap.
    NFile* Screen(int programs, bool overlapping = false)
    {
        NFile* file = NewScreen(ModelFiveRegions);
        for (int p = 0; p < programs; ++p) {
            AddProgram();
            NRegion* region = AddRegion(NRegion::Text);
            region->Document().plainText = QByteArray("program ") + QByteArray::number(p);
            region->SetWidth(64);
            // Needs at least two programs; with fewer, overlapping has no effect.
            if (overlapping && p == 1)
                AddRegion(NRegion::Text);
        }
        return file;
    }

    // Declared in the derived class, so it is destroyed before the fixture's own members, and with
    // them the screens it may still be reading.
    NCreateDataThread thread;
};

TEST_F(DataThread, repliesComeInPostingOrderWithTheImageTheMainThreadBuilds)
{
    std::vector<NFile*> screens{Screen(1), Screen(3), Screen(0)};
    ReplySink sink;
    // All three are posted before any reply is awaited, so they queue up. The last screen has no
    // programs and must still give an image.
    for (int i = 0; i < 3; ++i)
        thread.Post(Request(screens[i], 10 + i, &sink));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.replies.size() == 3; }, kWaitLimitMs));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QByteArray expected;
        ASSERT_TRUE(screens[i]->BuildSendData(expected, nullptr));
        EXPECT_TRUE(sink.replies[i].built);
        EXPECT_EQ(sink.replies[i].tag, 10 + i);
        EXPECT_EQ(sink.replies[i].stream, expected);
        EXPECT_TRUE(sink.replies[i].stream.startsWith("QS"));
        EXPECT_TRUE(sink.replies[i].error.isEmpty());
    }
}

TEST_F(DataThread, aScreenWithOverlapsIsRefusedWithItsFirstOffendingProgram)
{
    NFile* file = Screen(3, true);
    ReplySink sink;
    thread.Post(Request(file, 7, &sink));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.replies.isEmpty(); }, kWaitLimitMs));
    EXPECT_FALSE(sink.replies[0].built);
    EXPECT_EQ(sink.replies[0].tag, 7);
    EXPECT_TRUE(sink.replies[0].stream.isEmpty());
    // Programs are named from 0, so this is the second one.
    EXPECT_EQ(sink.replies[0].error, "[program] 1 : [ContainOverlappingRegions]");
}

TEST_F(DataThread, aReplyForAClosedWindowIsDropped)
{
    NFile* file = Screen(2);
    auto closing = std::make_unique<ReplySink>();
    ReplySink staying;
    thread.Post(Request(file, 1, closing.get()));
    // No events are processed between Post and this line, so the window is gone before its reply
    // could be delivered.
    closing.reset();
    thread.Post(Request(file, 2, &staying));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !staying.replies.isEmpty(); }, kWaitLimitMs));
    // Gives a stray second reply the chance to show up before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(staying.replies.size(), 1);
    EXPECT_EQ(staying.replies[0].tag, 2);
}

TEST_F(DataThread, stoppingJoinsTheThreadAndDropsLaterRequests)
{
    NFile* file = Screen(1);
    ReplySink sink;
    ASSERT_TRUE(thread.isRunning());
    thread.Stop();
    EXPECT_TRUE(thread.isFinished());
    thread.Post(Request(file, 3, &sink));
    // Long enough for a wrongly sent reply to arrive.
    QTest::qWait(50);
    EXPECT_TRUE(sink.replies.isEmpty());
}
