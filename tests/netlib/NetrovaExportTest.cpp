/*
 * Drives the library through its exported functions from startup to release, with one TCP request
 * and one UDP broadcast to a fake controller on a loopback address. The environment is set before
 * QZP_Startup, so the default instance talks to the fake's port and sends its broadcast there.
 */
#include "FakeNetController.h"
#include "NetTestHost.h"
#include "Netrova.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The exported functions as the program calls them, through libNetrova.so,
// with the default instance configured from the environment.
TEST(NetrovaExports, startupPostAndReleaseThroughTheDefaultInstance)
{
    FakeNetController::Options options;
    options.address = "127.0.0.2";
    FakeNetController fake(options);
    ::setenv("NETROVA_PORT", std::to_string(fake.port()).c_str(), 1);
    ::setenv("NETROVA_LOCAL_PORT", "0", 1);
    ::setenv("NETROVA_LOOPBACK_ONLY", "1", 1);
    ::setenv("NETROVA_BROADCAST", "127.0.0.2", 1);
    NetTestHost host;

    ASSERT_EQ(QZP_Startup(NetTestHost::kMainWindow, host.host()), 1);
    NetPacket tcp{NET_TRANSPORT_TCP, 5, 0, 0, fake.address(), nullptr, 0, NetTestHost::kDialog, 1};
    NetPacket broadcast{NET_TRANSPORT_UDP, 18, 0, 0, 0xFFFFFFFF, nullptr, 0, NetTestHost::kDialog, 2};
    EXPECT_EQ(QZP_PostPacket(&tcp), 0u);
    EXPECT_EQ(QZP_PostPacket(&broadcast), 0u);
    ASSERT_TRUE(host.waitForCount(2));
    for (const auto& m : host.messages())
        EXPECT_EQ(m.status, 0);
    EXPECT_EQ(fake.requestsOf(18).size(), 1u);  // the broadcast went to the stand-in address

    EXPECT_EQ(QZP_Release(), 0);
    // Posting after release still returns 0; the failure shows only as an error message. The count
    // is checked without waiting, so that message must be delivered before the call returns.
    EXPECT_EQ(QZP_PostPacket(&tcp), 0u);
    ASSERT_EQ(host.messages().size(), 3u);
    EXPECT_EQ(host.messages()[2].message, NET_MSG_ERROR);
    EXPECT_EQ(QZP_PostPacket(nullptr), 0u);
}
