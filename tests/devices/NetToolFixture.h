/*
 * Gives the network dialog tests a controller, a running network library and a dialog context
 * whose effects a test can read back. The controller is built first because the library's
 * configuration takes its port, and the library then starts on a registered main window. Context()
 * ties a dialog to these parts: its packets go to the library, its list of open screens comes from
 * the fixture, and its notices end up in messages. A test adds screens, opens its dialog on
 * Context(), waits for a label to change and then compares frames, messages and the screen's
 * addresses.
 */
#pragma once

#include "Eth_transfer.h"
#include "FakeNetController.h"
#include "LoopbackNetwork.h"
#include "NetDialogTestLanguage.h"
#include "NetToolContext.h"
#include "NqzFile.h"
#include "QtNetWindowHost.h"
#include "TestWait.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <memory>
#include <vector>

// A controller on 127.0.0.5 that also stands for the broadcast address, a
// network library instance of the test's own at a tenth of the real time,
// open screens, and message boxes recorded instead of shown.
class NetToolTest : public ::testing::Test
{
public:
    static constexpr const char* ControllerAddress = "127.0.0.5";
    static constexpr quint32 SerialModel = 0;   // QZ-T3: serial only
    static constexpr quint32 NetworkModel = 3;  // QZ-T1: Ethernet only

    struct Message {
        QString text;
        bool error;
        bool operator==(const Message&) const = default;
    };

    NetToolTest()
        : controller(LoopbackNetwork::ControllerAt(ControllerAddress)),
          net(LoopbackNetwork::Config(controller.port(), ControllerAddress))
    {
        net.startup(windows.Register(&mainWindow), windows.Host());
    }

    ~NetToolTest() override
    {
        // Both calls run in the destructor body, while windows and mainWindow still exist: as
        // members declared after net, they are destroyed before it.
        windows.BeginRelease();
        net.release();
    }

    NetToolContext Context()
    {
        NetToolContext context(language.get());
        context.netHost = &windows;
        // The lambdas hold this, so a dialog made from the context must be gone before the fixture
        // is.
        context.poster = [this](const NetPacket* packet) { return net.postPacket(packet); };
        context.openScreens = [this] {
            QList<NqzFile*> list;
            for (const auto& screen : screens)
                list << screen.get();
            return list;
        };
        context.notices.message = [this](QWidget*, const QString&, const QString& text, bool error) {
            messages.push_back({text, error});
        };
        return context;
    }

    NqzFile& AddScreen(const QString& name, quint32 model, qint32 mode, const QString& host, const QString& mask,
                       const QString& gateway)
    {
        // Each screen has its own allocation, so a reference handed out earlier stays valid when
        // the vector grows.
        screens.push_back(std::make_unique<NqzFile>());
        NqzFile& screen = *screens.back();
        screen.SetFileName(name);
        screen.type = model;
        screen.ethernet.mode = mode;
        screen.ethernet.hostAddr = host;
        screen.ethernet.netMark = mask;
        screen.ethernet.routerAddr = gateway;
        return screen;
    }

    // A screen with the fake controller's own addresses as its scan reports them.
    NqzFile& AddControllerScreen(const QString& name, quint32 model, qint32 mode)
    {
        return AddScreen(name, model, mode, ControllerAddress, "255.0.0.0", "127.0.0.1");
    }

    static QString T(const QString& key) { return NetDialogTestLanguage::T(key); }

    static bool WaitForEnding(const QLabel* label, const QString& ending, int ms = kWaitLimitMs)
    {
        // qWaitFor runs the event loop, so replies can reach the dialog while the label is polled;
        // on time-out the result is false.
        return QTest::qWaitFor([&] { return label->text().endsWith(ending); }, ms);
    }

    static QRgb Colour(const QLabel* label) { return label->palette().color(QPalette::WindowText).rgb(); }

    static QByteArray Bytes(const std::vector<std::uint8_t>& data)
    {
        return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    }

    static std::uint32_t Address(const char* text) { return inet_addr(text); }

    static constexpr QRgb Green = qRgb(0, 0x80, 0);
    static constexpr QRgb Red = qRgb(0xFF, 0, 0);

    NetDialogTestLanguage language;
    FakeNetController controller;
    Eth_transfer net;
    QtNetWindowHost windows;
    QObject mainWindow;
    std::vector<std::unique_ptr<NqzFile>> screens;
    std::vector<Message> messages;
};

inline void PrintTo(const NetToolTest::Message& m, std::ostream* os)
{
    *os << '"' << m.text.toStdString() << '"' << (m.error ? " error" : "");
}
