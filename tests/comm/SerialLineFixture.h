/*
 * Gives serial tests an NCommBox that talks over a pseudo-terminal to a fake controller. SetUp
 * builds both ends and collects the box's default status and progress reports in vectors. A test
 * then calls open(), triggers a command and waits for a report or for frames the controller heard.
 * The waits keep the Qt event loop running, so queued work goes on while the test blocks.
 */
#pragma once

#include "CommTestLanguage.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "GivenPortList.h"
#include "TestWait.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct StatusText {
    QString text;
    std::uint32_t colour;
    bool operator==(const StatusText&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to show text and colour when a comparison
// fails.
inline void PrintTo(const StatusText& t, std::ostream* os)
{
    *os << '"' << t.text.toStdString() << "\" colour " << t.colour;
}

// NCommBox on one end of a pseudo-terminal, the fake controller on the other.
class SerialLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.loaded());
        controller = std::make_unique<FakeSerialController>(57600);
        ASSERT_TRUE(controller->ok());
        box = std::make_unique<NCommBox>(language.get(),
                                         std::make_shared<GivenPortList>(QStringList{controller->portName()}));
        box->SetDefaultStatusSink([this](const QString& text, WinColor colour) {
            texts.push_back({text, colour.value()});
        });
        box->SetDefaultProgressSink([this](int value, int second) { defaultProgress.push_back({value, second}); });
    }

    void TearDown() override
    {
        // The box goes first, while the controller's end of the line still exists. The language is
        // declared before both and so is destroyed after them.
        box.reset();
        controller.reset();
    }

    bool open(int rate = 57600)
    {
        box->SetPortName(controller->portName());
        box->SetBaudrate(rate);
        box->SetActive(true);
        // Being open is not enough: the box must also report the rate asked for.
        return QTest::qWaitFor([&] { return box->IsOpen() && box->GetBaudrate() == rate; }, kWaitLimitMs);
    }

    bool waitForText(const QString& text, int timeoutMs = kWaitLimitMs)
    {
        return QTest::qWaitFor([&] { return hasText(text); }, timeoutMs);
    }

    bool hasText(const QString& text) const
    {
        for (const StatusText& t : texts) {
            if (t.text == text)
                return true;
        }
        return false;
    }

    // Succeeds with more frames than asked for, so a test that must rule out extras has to check
    // the number itself.
    bool waitForHeard(std::size_t count, int timeoutMs = kWaitLimitMs)
    {
        return QTest::qWaitFor([&] { return controller->heardFrames().size() >= count; }, timeoutMs);
    }

    static QString T(const QString& key) { return CommTestLanguage::T(key); }

    CommTestLanguage language;
    std::unique_ptr<FakeSerialController> controller;
    std::unique_ptr<NCommBox> box;
    std::vector<StatusText> texts;
    std::vector<std::pair<int, int>> defaultProgress;
};
