#pragma once

#include "KeyEchoLanguage.h"

// A language in which every key the device dialogs look up reads "t(<key>)",
// and the effect lists of the clock dialog have a few entries, so a test can
// tell looked-up texts from fixed ones.
class DeviceTestLanguage : public KeyEchoLanguage
{
public:
    DeviceTestLanguage()
        : KeyEchoLanguage(
              {
                  "CommunicationSetting", "BasicSetting", "AdvancedSetting", "Simplify", "CustomizeIP", "SimplifyInfo",
                  "Setting", "IPAddress", "COM", "Baudrate", "PacketSize", "Search", "Detect", "AlterBaudrate",
                  "Detecting", "DetectSuccess", "DetectFail", "SetTheBaudrateSuccessfully", "Open", "Close",
                  "SerialPortOpenError", "SerialPortNotFound", "SerialPortIsOccupied", "SerialPortIsClosed",
                  "SendTimeOut", "Error",
                  "TimeSwitch", "Use", "StartingUp", "ShuttingDown", "TimeSwitchSettingSuccess", "mTimeSetting",
                  "SystemTime", "Custom", "ShowDate", "ShowWeek", "ShowTime", "Red", "Green", "Yellow",
                  "TimeSettingSuccess", "SetSuccess", "LuminanceSetting", "Default", "Automatic",
                  "LuminanceSettingSuccess", "ScreenTest", "QuitTest", "OperationSuccess", "DataClearSuccess",
                  "ParametersReadbackSuccess",
              },
              {
                  {"DisplayEffects2", {0, 48, 102, 103, 200}},
                  {"ClearEffects2", {48, 200, 201}},
                  {"BorderEffects2", {0, 50, 51}},
              })
    {
    }
};
