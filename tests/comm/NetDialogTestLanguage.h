/*
 * Builds a small language file in a temporary directory, loads it into an NLanguage and hands that
 * out for dialog tests. Loading happens in the constructor, so a test should check loaded() before
 * relying on get(). T() produces both the stored texts and the expected ones, which keeps the two
 * in step.
 */
#pragma once

#include "NLanguage.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A language in which every key the firmware, Ethernet and IP dialogs look
// up reads "t(<key>)", so a test can tell looked-up texts from fixed ones.
class NetDialogTestLanguage
{
public:
    NetDialogTestLanguage() : m_language(NLanguage::English)
    {
        // A key that a dialog newly looks up has to be added here, or it will not read as T(key).
        static const QStringList keys = {
            "mUpdateFirmware", "GetFirmwareVersion", "FirmwareVersion", "MFRDate", "FirmwareMismatching",
            "ConnectionSuccessful", "SendingCharData", "UpdateFirmwareFinished", "UpdateCharDataFinished",
            "SendTimeOut", "Error", "Ethernet", "Setting", "Change", "Scanning", "EthSettingHelpA",
            "EthSettingHelpB", "IPAddress", "NetMark", "RouterAddress", "MACAddress", "ScreenCount", "Single",
            "Multi", "Associated", "OK", "PleaseSelectAItem", "ScanningComplete", "EthernetAddressSettingSuccess",
            "mIPManagmentTools", "IPResetting", "DontChange",
        };
        // Keys go into the XML unescaped, so they must not contain characters such as & or <.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language>\n";
        for (const QString& key : keys)
            xml += "  <Item name=\"" + key.toUtf8() + "\">" + T(key).toUtf8() + "</Item>\n";
        xml += "</Language>\n";
        QFile file(m_dir.filePath("English.dll"));
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        // Closing flushes the buffered text to disk before LoadFile opens the file by name.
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
