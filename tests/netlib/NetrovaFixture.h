/*
 * Runs an Eth_transfer against a NetTestHost, so that a test can post packets and examine the
 * messages that come back. The order is configFor, start, post, then waitForEnd, after which
 * replies picks the reply messages out of a list. start has to come before post, which uses
 * transfer without checking it.
 */
#pragma once

#include "Eth_transfer.h"
#include "FakeNetController.h"
#include "NetTestHost.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An Eth_transfer of the test's own, on loopback only, at a tenth of real
// time: replies wait 999 ms over TCP, 909 ms over UDP.
class NetrovaFixture : public ::testing::Test {
protected:
    static constexpr double kScale = 0.1;
    static constexpr NetWindow kMainWindow = NetTestHost::kMainWindow;
    static constexpr NetWindow kDialog = NetTestHost::kDialog;
    using Message = NetTestHost::Message;

    // The result is in network byte order; a malformed address gives 0xFFFFFFFF, the same value as
    // 255.255.255.255.
    static std::uint32_t ip(const char* dotted) { return inet_addr(dotted); }

    static NetConfig configFor(std::uint16_t port, const char* broadcast = "127.255.255.255", double scale = kScale)
    {
        NetConfig config;
        config.destinationPort = port;
        config.localUdpPort = 0;
        config.broadcastAddress = ip(broadcast);
        config.timeScale = scale;
        config.loopbackOnly = true;
        return config;
    }

    // A failed ASSERT here leaves only start, not the test that called it.
    void start(const NetConfig& config)
    {
        transfer = std::make_unique<Eth_transfer>(config);
        ASSERT_EQ(transfer->startup(kMainWindow, host.host()), 1);
    }

    void post(std::uint32_t transport, std::uint32_t command, std::uint32_t address,
              const std::vector<std::uint8_t>& data = {}, std::uint16_t argA = 0, std::uint16_t argB = 0,
              std::uint32_t tag = 7, NetWindow window = kDialog)
    {
        // The packet points into data without owning it, and both last only for this call. Empty
        // data goes out as a null pointer with length 0.
        const NetPacket packet{transport, command, argA, argB, address, data.empty() ? nullptr : data.data(),
                               std::uint32_t(data.size()), window, tag};
        EXPECT_EQ(transfer->postPacket(&packet), 0u);
    }

    static std::vector<std::uint8_t> pathData(const std::string& path)
    {
        std::vector<std::uint8_t> data(path.begin(), path.end());
        // The terminating zero counts towards the packet's length: a path of 5 characters gives 6
        // bytes.
        data.push_back(0);
        return data;
    }

    static std::vector<Message> replies(const std::vector<Message>& messages)
    {
        std::vector<Message> result;
        for (const auto& m : messages)
            if (m.message == NET_MSG_REPLY)
                result.push_back(m);
        return result;
    }

    // Waits for the first message that ends a request: a 2024, or a 2025 for the command with a status other than 0.
    bool waitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return host.waitUntil(
            [](const auto& messages) {
                for (const auto& m : messages)
                    if (m.message == NET_MSG_ERROR || m.status != 0)
                        return true;
                return false;
            },
            timeout);
    }

    void TearDown() override
    {
        if (transfer)
            transfer->release();
    }

    // Declared before transfer, so it is destroyed after it.
    NetTestHost host;
    std::unique_ptr<Eth_transfer> transfer;
};
