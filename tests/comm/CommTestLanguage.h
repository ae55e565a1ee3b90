#pragma once

#include "KeyEchoLanguage.h"

// A language whose text for every key the communication code looks up is
// "t(<key>)", so a test can tell a looked-up text from a fixed one.
class CommTestLanguage : public KeyEchoLanguage
{
public:
    CommTestLanguage()
        : KeyEchoLanguage(
              {
                  "ProgramSendComplete", "ScreenSettingSuccess", "TimeSettingSuccess", "SetSuccess",
                  "TimeSwitchSettingSuccess", "LuminanceSettingSuccess", "ParametersReadbackSuccess",
                  "FirmwareVersion", "MFRDate", "ConnectionSuccessful", "SendTimeOut", "SerialPortIsClosed",
                  "SerialPortIsOccupied", "SerialPortOpenError", "SerialPortNotFound", "SerialPortNoPermission",
                  "SerialPortNoAccess", "SerialPortAdminGroup", "DetectFail", "FirmwareMismatching",
                  "SendingCharData", "UpdateFirmwareFinished", "UpdateCharDataFinished", "Error",
                  "InitializeSuccess", "SendingData", "EthernetAddressSettingSuccess", "FileSendComplete",
                  "DataClearSuccess", "OperationSuccess", "ScanningComplete", "DataLengthError",
                  "FileDoesNotMatch", "FileParametersError", "PacketError", "ModuleMismatching",
                  "WaitingForInitialization", "SystemBusy", "IncompleteDataWriting",
              })
    {
    }
};
