#pragma once

#include "KeyEchoLanguage.h"

// A language in which every key the firmware, Ethernet and IP dialogs look
// up reads "t(<key>)", so a test can tell looked-up texts from fixed ones.
class NetDialogTestLanguage : public KeyEchoLanguage
{
public:
    NetDialogTestLanguage()
        : KeyEchoLanguage(
              {
                  "mUpdateFirmware", "GetFirmwareVersion", "FirmwareVersion", "MFRDate", "FirmwareMismatching",
                  "ConnectionSuccessful", "SendingCharData", "UpdateFirmwareFinished", "UpdateCharDataFinished",
                  "SendTimeOut", "Error", "Ethernet", "Setting", "Change", "Scanning", "EthSettingHelpA",
                  "EthSettingHelpB", "IPAddress", "NetMark", "RouterAddress", "MACAddress", "ScreenCount", "Single",
                  "Multi", "Associated", "OK", "PleaseSelectAItem", "ScanningComplete", "EthernetAddressSettingSuccess",
                  "mIPManagmentTools", "IPResetting", "DontChange",
              })
    {
    }
};
