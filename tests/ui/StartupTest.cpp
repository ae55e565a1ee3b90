#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "AppStartup.h"
#include "SingleInstance.h"
#include "TMainForm.h"
#include "VelmoraApplication.h"

#include <stdexcept>

TEST(Startup, secondInstanceIsRefusedWithTheFixedTextAndCreatesNoWindow)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.acquire());

    RecordingMessages messages;
    EXPECT_EQ(AppStartup::Run({}, runtime.path()), 0);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, "An Application(QZ2010 or QZ2012) is running, please Close It.");
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_TRUE(first.acquire()) << "the first instance keeps its lock";
}

TEST(Startup, startingAgainAfterTheFirstInstanceEndedSucceeds)
{
    QTemporaryDir runtime;
    {
        SingleInstance first(runtime.path());
        ASSERT_TRUE(first.acquire());
        SingleInstance second(runtime.path());
        EXPECT_FALSE(second.acquire());
    }
    SingleInstance later(runtime.path());
    EXPECT_TRUE(later.acquire());
    EXPECT_TRUE(later.lockPath().endsWith("/QZ2010.lock"));
}

TEST(Startup, anExceptionFromAnEventHandlerIsShownAndTheLoopGoesOn)
{
    RecordingMessages messages;
    EXPECT_FALSE(VelmoraApplication::guarded([]() -> bool { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(VelmoraApplication::guarded([]() -> bool { throw 42; }));
    EXPECT_TRUE(VelmoraApplication::guarded([] { return true; }));
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_EQ(messages.boxes[0].text, "disk full");
    EXPECT_EQ(messages.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages.boxes[1].text.isEmpty()) << "any other thrown object shows an empty message";
}

TEST(Startup, realMessageBoxesShowTheirTextAsPlainText)
{
    Qt::TextFormat format = Qt::RichText;
    QString text;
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
