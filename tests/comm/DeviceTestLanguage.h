/*
 * Composes a small language as XML, writes it to a temporary folder and loads it from there, all
 * in the constructor. A test checks loaded() first, then hands get() to the code under test and
 * compares the texts shown with T(). The object must outlive every user of the reference from
 * get().
 */
#pragma once

#include "NLanguage.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A language in which every key the device dialogs look up reads "t(<key>)",
// and the effect lists of the clock dialog have a few entries, so a test can
// tell looked-up texts from fixed ones.
class DeviceTestLanguage
{
public:
    DeviceTestLanguage() : m_language(NLanguage::English)
    {
        static const QStringList keys = {
            "CommunicationSetting", "BasicSetting", "AdvancedSetting", "Simplify", "CustomizeIP", "SimplifyInfo",
            "Setting", "IPAddress", "COM", "Baudrate", "PacketSize", "Search", "Detect", "AlterBaudrate",
            "Detecting", "DetectSuccess", "DetectFail", "SetTheBaudrateSuccessfully", "Open", "Close",
            "SerialPortOpenError", "SerialPortIsOccupied", "SerialPortIsClosed", "SendTimeOut", "Error",
            "TimeSwitch", "Use", "StartingUp", "ShuttingDown", "TimeSwitchSettingSuccess", "mTimeSetting",
            "SystemTime", "Custom", "ShowDate", "ShowWeek", "ShowTime", "Red", "Green", "Yellow",
            "TimeSettingSuccess", "SetSuccess", "LuminanceSetting", "Default", "Automatic",
            "LuminanceSettingSuccess", "ScreenTest", "QuitTest", "OperationSuccess", "DataClearSuccess",
            "ParametersReadbackSuccess",
        };
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language>\n";
        // Keys and texts go in unescaped, so a key added above must not contain XML characters
        // such as & or <.
        for (const QString& key : keys)
            xml += "  <Item name=\"" + key.toUtf8() + "\">" + T(key).toUtf8() + "</Item>\n";
        // The text is the list name with the id joined on: id 48 of DisplayEffects2 reads
        // "DisplayEffects248".
        const auto list = [&xml](const char* name, std::initializer_list<int> ids) {
            for (int id : ids)
                xml += QByteArray("  <List name=\"") + name + "\" id=\"" + QByteArray::number(id) + "\">" + name
                       + QByteArray::number(id) + "</List>\n";
        };
        // The ids have gaps, so a mix-up of id and position shows: id 48 is the second entry here.
        list("DisplayEffects2", {0, 48, 102, 103, 200});
        list("ClearEffects2", {48, 200, 201});
        list("BorderEffects2", {0, 50, 51});
        xml += "</Language>\n";
        // The content is plain XML despite the file's ending.
        QFile file(m_dir.filePath("English.dll"));
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        // Closing flushes the buffered text, which LoadFile needs because it gets only the file's
        // name.
        file.close();
        m_loaded = m_language.LoadFile(file.fileName());
    }

    bool loaded() const { return m_loaded; }
    const NLanguage& get() const { return m_language; }

    static QString T(const QString& key) { return "t(" + key + ")"; }

private:
    // Deletes the folder and the file in it when the object is destroyed.
    QTemporaryDir m_dir;
    NLanguage m_language;
    bool m_loaded = false;
};
