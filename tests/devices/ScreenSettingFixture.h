#pragma once

#include "DeviceDialogContext.h"
#include "KeyEchoLanguage.h"
#include "NCommBox.h"
#include "NqzFile.h"
#include "GivenPortList.h"
#include "TScreenSettingForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

// A language in which every key the screen settings dialog looks up reads
// "t(<key>)", with the choice lists laid out as the controller counts them.
class ScreenSettingLanguage : public KeyEchoLanguage
{
public:
    ScreenSettingLanguage()
        : KeyEchoLanguage(
              {
                  "ScreenParametersSetting", "ModuleSelect", "BasicSetting", "AdvancedSetting", "Module", "ScreenWidth",
                  "ScreenHeight", "DataPolarity", "DataMirror", "ScreenColor", "OEPolarity", "ScanMode",
                  "EliminateGhosting", "Frequency", "SystemOptimize", "SpeedPrior", "LuminancePrior", "Equilibrium",
                  "ButtonSettings", "SignalDelay", "Use138Decoder", "SaveToDefaultSetting", "UseDefaultSetting",
                  "Readback", "Next", "Prev", "Finish", "Test", "ProgramSwitching", "General2", "General3",
                  "MaximumOfRange", "MaximumOfRegions", "MaximumOfWidth", "MaximumOfHeight", "CommunicationMode",
                  "RS232", "UDisk", "Ethernet", "ParametersReadbackSuccess", "ScreenSettingSuccess", "SetSuccess",
                  "SendTimeOut", "Error", "DataLengthError",
              },
              {
                  {"color", {0, 1}},
                  {"polarity", {0, 1}},
                  {"mirror", {0, 1}},
                  {"ScanMode", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                  {"frequency", {0, 1, 2, 3}},
                  {"listCtlDelay", {0, 1, 2, 3, 4, 5, 6, 7}},
              })
    {
    }
};

// The dialog on a screen document, shown without blocking, with the serial
// box on a port of the caller's choice and the document as the current screen.
class ScreenSettingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(language.loaded()); }

    void TearDown() override
    {
        form.reset();
        box.reset();
    }

    void makeBox(const QString& port)
    {
        box = std::make_unique<NCommBox>(language.get(), std::make_shared<GivenPortList>(QStringList{port}));
        box->SetPortName(port);
        box->SetDefaultStatusSink([this](const QString& text, WinColor) { mainTexts << text; });
    }

    void openForm(QtNetWindowHost* netHost = nullptr)
    {
        if (!box)
            makeBox(QStringLiteral("ttyVelmoraNone0"));
        DeviceDialogContext context(*box, language.get());
        context.netHost = netHost;
        context.currentScreen = [this] { return current; };
        context.now = [] { return QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15)); };
        form = std::make_unique<TScreenSettingForm>(nullptr, screen, [this] { ++applied; }, std::move(context));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Replaces an edit's text as the user does, then leaves it with Enter.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Picks the entry `steps` below the current one with the keyboard, which
    // reports it as the user's choice.
    static void pickDown(QComboBox* box, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Check boxes and radio buttons answer on their indicator and caption,
    // not on the empty rest of their layout cell.
    static void tick(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    ScreenSettingLanguage language;
    std::unique_ptr<NCommBox> box;
    NqzFile screen;
    NqzFile* current = &screen;
    std::unique_ptr<TScreenSettingForm> form;
    int applied = 0;
    QStringList mainTexts;
};
