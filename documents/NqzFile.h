#pragma once

#include "FileResult.h"
#include "NCARDTYPE.h"
#include "NETHERNETTYPE.h"
#include "NqzProgram.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QDomElement;
class QDomNode;
class XmlFieldReader;

// The document of one screen: its parameters, network setting, digital-tube
// settings and programs. It reads and writes the project file (".qzl") and
// writes the screen image that goes to controllers.
class NqzFile
{
public:
    static constexpr int MaxPrograms = 100;
    static constexpr int DigitalGroupSlots = 100;

    // A new screen with every default; folder and file name stay empty.
    NqzFile();
    // The screen of the project file at `path`: read from it when it exists
    // (see loadResult()), else a new screen with the defaults.
    explicit NqzFile(const QString& path);

    NqzFile(const NqzFile&) = delete;
    NqzFile& operator=(const NqzFile&) = delete;

    void SetDefaults();

    // Folder (ending in a separator) and file name of the project file.
    const QString& GetFolder() const { return m_folder; }
    const QString& GetFileName() const { return m_fileName; }
    QString GetPath() const { return m_folder + m_fileName; }
    void SetFolder(const QString& folder);
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    int GetProgramCount() const { return int(m_programs.size()); }
    // Null when the index is outside the list.
    NqzProgram* GetProgram(int index) const;
    int IndexOfProgram(const NqzProgram* program) const;
    // Appends a new program with the defaults and the lowest ID from 0 to 99
    // that no other program uses; null at 100 programs.
    NqzProgram* AddProgram();
    // Takes the program out of the list and hands it over; dropping the
    // result destroys it. Null when the program is not in this screen.
    std::unique_ptr<NqzProgram> RemoveProgram(NqzProgram* program);
    // Exchanges two list positions; nothing happens unless both are valid.
    void SwapProgram(int index1, int index2);
    // The lowest ID from 0 to 99 that no program of this screen uses; -1 when
    // all are taken.
    int LowestFreeProgramId() const;

    // Store a size clamped by the model; set `color`, then the height, then
    // the width, as the width limit follows from the other two.
    void SetWidth(quint32 width);
    void SetHeight(quint32 height);

    // Limits of the model named by `type`; empty or 0 when no row matches.
    QString GetCardName() const;
    qint32 GetCardMaxWidth() const;
    qint32 GetCardMaxPixels() const;
    qint32 GetCardMaxHeight() const;
    qint32 GetCardMaxRegions() const;
    quint8 GetCardCommMask() const;
    quint8 GetCardFontSizeCount() const;

    // --- project file ---
    // Reads the project file at `path` into this screen. A file that cannot
    // be read, is not well-formed, holds a number that is no number or has no
    // `screen` element is refused: the screen then holds the defaults and is
    // marked refused, so that it is never saved over that file.
    FileResult LoadFromFile(const QString& path);
    // Reads a parsed project document from `node` down; every `screen`
    // element found sets its attributes and adds its programs. Values are
    // taken as read: LoadFromFile clears the screen first and clamps after.
    FileResult Load(const QDomNode& node);
    // The outcome of the read done by the constructor with a path.
    const FileResult& loadResult() const { return m_loadResult; }
    // True when the project file was refused on reading: Save() and Rename()
    // then leave it alone.
    bool isRefused() const { return m_refused; }

    // Writes the whole project file atomically: on failure the old file is
    // left whole and the result says why.
    FileResult SaveToFile(const QString& path) const;
    // SaveToFile at the screen's own path.
    FileResult Save();
    // True when the screen differs from what its project file held when it
    // was read or last saved here, or when that file is gone. A screen that
    // was never saved has changes.
    bool HasUnsavedChanges() const;
    // Writes the project under `newFileName` in the same folder, then deletes
    // the old file. Refused when a file of that name exists, when the name
    // holds a path separator or "..", or when the screen was refused.
    FileResult Rename(const QString& newFileName);

    // --- screen image ---
    // Appends the screen image: the 1500-byte header, the packet of every
    // program that has a region, and "QS".
    void WriteImage(QByteArray& stream) const;

    quint32 type = NCARDTYPE::DefaultIdentifier;
    qint32 preview = 3; // zoom 1 to 3
    quint32 width = 128;
    quint32 height = 32;
    NETHERNETTYPE ethernet;
    bool use138 = true;
    bool color = false; // dual colour (red and green)
    bool dataPola = false;
    bool dataMirror = false;
    bool OEPola = true;
    bool useTiming = false;
    std::array<bool, 3> lumiUse{};
    qint32 scanMode = 50;
    quint32 startTime = DefaultPowerPeriod; // on hour, on minute, off hour, off minute
    quint32 stopTime = DefaultPowerPeriod;
    std::array<quint32, 3> lumiTime{};      // seconds since midnight
    qint32 lumiMode = 0;
    qint32 lumiDef = 49;
    std::array<qint32, 3> lumiValue{49, 49, 49};
    quint32 ghosting = 50;
    quint32 frequency = 0;
    quint32 optimize = 0;
    qint32 btnSetting = 0;
    qint32 clkdelay = 0;
    qint32 strdelay = 0;
    std::array<quint8, 20> TimeSetting = DefaultTimeSetting();
    std::array<quint8, 256> DigitalSetting = DefaultDigitalSetting();
    qint32 DigitalGroupCount = 1;
    std::array<QString, DigitalGroupSlots> DigitalGroupNames;
    std::array<qint32, DigitalGroupSlots> DigitalGroupbits{};
    std::array<QString, DigitalGroupSlots> DigitalGroupValues;
    std::array<QString, DigitalGroupSlots> DigitalGroupTypes;
    std::array<quint8, 20> SpeedSetting = DefaultSpeedSetting();

    // On 06:00, off 23:00.
    static constexpr quint32 DefaultPowerPeriod = (6u << 24) | (0u << 16) | (23u << 8) | 0u;
    static std::array<quint8, 20> DefaultTimeSetting();
    static std::array<quint8, 256> DefaultDigitalSetting();
    static std::array<quint8, 20> DefaultSpeedSetting();

private:
    void ClearForReading();
    void ReadScreenElement(const QDomElement& screen, XmlFieldReader& reader);
    bool FindScreens(const QDomNode& node, XmlFieldReader& reader);
    void ClampAfterLoad();
    void Reset();
    QByteArray ProjectXml() const;
    FileResult WriteProject(const QString& path, const QByteArray& xml) const;

    QString m_folder;
    QString m_fileName;
    std::vector<std::unique_ptr<NqzProgram>> m_programs;
    FileResult m_loadResult = FileResult::success();
    bool m_refused = false;
    // The project file as this screen last read or wrote it at its own path.
    QByteArray m_savedXml;
};
