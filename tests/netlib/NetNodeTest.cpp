#include "FakeNetController.h"
#include "NetNode.h"
#include "NetReporter.h"
#include "NetTestHost.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <thread>

using namespace std::chrono_literals;

// Between two steps of a transfer the queue is empty for a moment; the
// connection must still count as busy then, or the dispatcher could move it to
// the idle list and free it to make room while blocks are still to go. At
// twenty times real time that moment lasts 200 ms, long enough to see.
TEST(NetNode, connectionInTheMiddleOfATransferIsNeverIdle)
{
    FakeNetController fake;
    NetConfig config;
    config.destinationPort = fake.port();
    config.loopbackOnly = true;
    config.timeScale = 20;
    NetTestHost host;
    NetReporter reporter;
    reporter.setHost(host.host(), NetTestHost::kMainWindow);
    std::atomic<int> lastError = 0;
    NetNode node(fake.address(), NET_TRANSPORT_TCP, {config, reporter, lastError});
    ASSERT_EQ(node.start(), 0);

    QTemporaryDir folder;
    const std::string path = folder.filePath("screen.qs").toStdString();
    std::ofstream(path, std::ios::binary) << std::string(1502, 'x');
    auto request = std::make_unique<NetRequest>();
    request->address = fake.address();
    request->command = 8;
    request->data.assign(path.begin(), path.end());
    request->data.push_back(0);
    request->window = NetTestHost::kDialog;
    node.enqueue(std::move(request));

    int idleSightings = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (host.messages().size() < 5) {
        if (!node.hasWork())
            ++idleSightings;
        std::this_thread::sleep_for(2ms);
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "transfer did not finish";
    }
    EXPECT_EQ(idleSightings, 0);
    EXPECT_EQ(host.messages().back().command, 15u);
    std::this_thread::sleep_for(250ms);
    EXPECT_FALSE(node.hasWork());  // done: now it may fall idle
}
