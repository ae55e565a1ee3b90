#pragma once

#include "NLanguage.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A language whose text for every key the communication code looks up is
// "t(<key>)", so a test can tell a looked-up text from a fixed one.
class CommTestLanguage
{
public:
    CommTestLanguage()
        : m_language(NLanguage::English)
    {
        static const QStringList keys = {
            "ProgramSendComplete", "ScreenSettingSuccess", "TimeSettingSuccess", "SetSuccess",
            "TimeSwitchSettingSuccess", "LuminanceSettingSuccess", "ParametersReadbackSuccess",
            "FirmwareVersion", "MFRDate", "ConnectionSuccessful", "SendTimeOut", "SerialPortIsClosed",
            "SerialPortIsOccupied", "SerialPortOpenError", "DetectFail", "FirmwareMismatching",
            "SendingCharData", "UpdateFirmwareFinished", "UpdateCharDataFinished", "Error",
            "InitializeSuccess", "SendingData", "EthernetAddressSettingSuccess", "FileSendComplete",
            "DataClearSuccess", "OperationSuccess", "ScanningComplete", "DataLengthError",
            "FileDoesNotMatch", "FileParametersError", "PacketError", "ModuleMismatching",
            "WaitingForInitialization", "SystemBusy", "IncompleteDataWriting",
        };
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language>\n";
        for (const QString& key : keys)
            xml += "  <Item name=\"" + key.toUtf8() + "\">" + T(key).toUtf8() + "</Item>\n";
        xml += "</Language>\n";
        QFile file(m_dir.filePath("English.dll"));
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        file.close();
        m_loaded = m_language.LoadFile(file.fileName());
    }

    bool loaded() const { return m_loaded; }
    const NLanguage& get() const { return m_language; }

    static QString T(const QString& key) { return "t(" + key + ")"; }

private:
    QTemporaryDir m_dir;
    NLanguage m_language;
    bool m_loaded = false;
};
