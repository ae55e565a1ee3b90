#pragma once

#include "DeviceTestLanguage.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "NqzFile.h"
#include "GivenPortList.h"
#include "TestWait.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The serial box on one end of a pseudo-terminal with the fake controller on
// the other, a current screen, and the main window's sink recording.
class DeviceFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.loaded());
        controller = std::make_unique<FakeSerialController>(57600);
        ASSERT_TRUE(controller->ok());
        makeBox(QStringList{controller->portName()});
    }

    void TearDown() override
    {
        box.reset();
        controller.reset();
    }

    void makeBox(const QStringList& ports)
    {
        box = std::make_unique<NCommBox>(language.get(), std::make_shared<GivenPortList>(ports));
        box->SetDefaultStatusSink([this](const QString& text, WinColor) { mainTexts << text; });
    }

    bool openPort(int rate = 57600)
    {
        box->SetPortName(controller->portName());
        box->SetBaudrate(rate);
        box->SetActive(true);
        return QTest::qWaitFor([&] { return box->IsOpen(); }, kWaitLimitMs);
    }

    // The screen of a controller model with the given ways.
    void useModel(quint32 type) { screen.type = type; }

    static QString T(const QString& key) { return DeviceTestLanguage::T(key); }

    static bool waitForLabel(const QLabel* label, const QString& ending, int timeoutMs = kWaitLimitMs)
    {
        return QTest::qWaitFor([&] { return label->text().endsWith(ending); }, timeoutMs);
    }

    static QRgb labelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText).rgb(); }

    // Model identifiers of the controller table by their ways.
    static constexpr quint32 SerialModel = 0;   // QZ-T3: serial only
    static constexpr quint32 NetworkModel = 3;  // QZ-T1: Ethernet only

    DeviceTestLanguage language;
    std::unique_ptr<FakeSerialController> controller;
    std::unique_ptr<NCommBox> box;
    NqzFile screen;
    QStringList mainTexts;
};
