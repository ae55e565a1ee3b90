/*
 * Keeps the state of one screen in memory: its default settings, its owned list of programs and
 * the limits that its card model sets. The path constructor stores folder and name, then loads the
 * file if it exists, replacing the defaults. Size setters and card getters look up the row for
 * `type` on each call, so a changed model takes effect at once, but a stored width or height is
 * not limited again until its setter runs. Programs live behind unique pointers, so their
 * addresses survive growth, removal of others and swaps.
 */
#include "NqzFile.h"

#include "NCARDTYPE.h"
#include "ScreenImage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

NqzFile::NqzFile() = default;

// The path is stored before the read and is kept even when the file is refused, because
// WriteProject compares against it to protect that file.
NqzFile::NqzFile(const QString& path)
{
    const QFileInfo info(path);
    SetFolder(info.path());
    m_fileName = info.fileName();
    if (info.exists())
        m_loadResult = LoadFromFile(path);
}

std::array<quint8, 20> NqzFile::DefaultTimeSetting()
{
    std::array<quint8, 20> b{};
    // Digits in quotes are stored as character codes, so '1' puts 49 in the byte, while 10 and 5
    // below are plain numbers.
    b[0] = b[1] = b[2] = b[4] = '1';
    b[5] = 10;
    b[6] = 5;
    b[8] = b[9] = b[10] = b[11] = '1';
    b[12] = 0x60;
    b[13] = '2';
    return b;
}

std::array<quint8, 256> NqzFile::DefaultDigitalSetting()
{
    std::array<quint8, 256> b{};
    b[0] = '1';
    // The end is exclusive: bytes 3 to 22 become 255, and byte 23 stays 0.
    std::fill(b.begin() + 3, b.begin() + 23, quint8(255)); // no position
    // The year is stored high byte first: 0x07 * 256 + 0xDC = 1792 + 220 = 2012.
    b[24] = 0x07; // target year 2012
    b[25] = 0xDC;
    b[26] = 1;
    b[27] = 1;
    b[31] = '0';
    return b;
}

std::array<quint8, 20> NqzFile::DefaultSpeedSetting()
{
    std::array<quint8, 20> b{};
    std::fill(b.begin(), b.begin() + 6, quint8(10));
    b[6] = 50;
    return b;
}

// Repeats the member initialisers of the class, so a changed default must be changed in both
// places. Programs, path and refused mark are left alone; Reset clears the programs itself.
void NqzFile::SetDefaults()
{
    type = NCARDTYPE::DefaultIdentifier;
    preview = 3;
    width = 128;
    height = 32;
    ethernet = NETHERNETTYPE();
    use138 = true;
    color = false;
    dataPola = false;
    dataMirror = false;
    OEPola = true;
    useTiming = false;
    lumiUse = {};
    scanMode = 50;
    startTime = DefaultPowerPeriod;
    stopTime = DefaultPowerPeriod;
    lumiTime = {};
    lumiMode = 0;
    lumiDef = 49;
    lumiValue = {49, 49, 49};
    ghosting = 50;
    frequency = 0;
    optimize = 0;
    btnSetting = 0;
    clkdelay = 0;
    strdelay = 0;
    TimeSetting = DefaultTimeSetting();
    DigitalSetting = DefaultDigitalSetting();
    DigitalGroupCount = 1;
    DigitalGroupNames = {};
    DigitalGroupbits = {};
    DigitalGroupValues = {};
    DigitalGroupTypes = {};
    SpeedSetting = DefaultSpeedSetting();
}

void NqzFile::SetFolder(const QString& folder)
{
    m_folder = folder;
    // An empty folder stays empty, as adding the slash would turn a relative file name into one at
    // the root.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

NqzProgram* NqzFile::GetProgram(int index) const
{
    return index >= 0 && index < GetProgramCount() ? m_programs[size_t(index)].get() : nullptr;
}

int NqzFile::IndexOfProgram(const NqzProgram* program) const
{
    for (size_t i = 0; i < m_programs.size(); ++i)
        if (m_programs[i].get() == program)
            return int(i);
    return -1;
}

// With IDs 0, 1 and 3 in use the result is 2. IDs read from a file may repeat or exceed 99; the
// latter never block a slot here.
int NqzFile::LowestFreeProgramId() const
{
    for (int id = 0; id < MaxPrograms; ++id) {
        const bool used = std::any_of(m_programs.begin(), m_programs.end(),
                                      [id](const auto& p) { return p->ID == quint32(id); });
        if (!used)
            return id;
    }
    return -1;
}

NqzProgram* NqzFile::AddProgram()
{
    if (GetProgramCount() >= MaxPrograms)
        return nullptr;
    auto program = std::make_unique<NqzProgram>(this);
    // Fewer than 100 programs cannot use up 100 IDs, so the search succeeds here and qMax only
    // guards the cast against -1.
    program->ID = quint32(qMax(0, LowestFreeProgramId()));
    m_programs.push_back(std::move(program));
    return m_programs.back().get();
}

std::unique_ptr<NqzProgram> NqzFile::RemoveProgram(NqzProgram* program)
{
    const int index = IndexOfProgram(program);
    if (index < 0)
        return nullptr;
    // Ownership moves out first, so the erase only drops an empty slot. The program still points
    // to this screen, which must outlive any use of that pointer.
    std::unique_ptr<NqzProgram> taken = std::move(m_programs[size_t(index)]);
    m_programs.erase(m_programs.begin() + index);
    return taken;
}

void NqzFile::SwapProgram(int index1, int index2)
{
    if (GetProgram(index1) && GetProgram(index2))
        std::swap(m_programs[size_t(index1)], m_programs[size_t(index2)]);
}

void NqzFile::SetWidth(quint32 requested)
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    const quint32 divisor = (color ? 2u : 1u) * height;
    // For example, 10000 pixels, two colours and height 32 give 10000 / 64 = 156, rounded down to
    // 152. An unknown model or a height of 0 gives a limit of 0.
    quint32 limit = card && divisor ? quint32(card->maxPixels) / divisor : 0;
    limit -= limit % 8;
    if (card && quint32(card->maxWidth) < limit)
        limit = quint32(card->maxWidth);
    // The limit wins over the minimum of 16, so an unknown model stores 0. The request itself is
    // not rounded to 8 here; ClampAfterLoad does that for loaded files.
    width = qMin(qMax(requested, 16u), limit);
}

void NqzFile::SetHeight(quint32 requested)
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    // As with the width, the model's limit beats the minimum of 16, and an unknown model stores 0.
    height = qMin(qMax(requested, 16u), card ? quint32(card->maxHeight) : 0u);
}

QString NqzFile::GetCardName() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? QString::fromLatin1(card->name) : QString();
}

qint32 NqzFile::GetCardMaxWidth() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? card->maxWidth : 0;
}

qint32 NqzFile::GetCardMaxPixels() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? card->maxPixels : 0;
}

qint32 NqzFile::GetCardMaxHeight() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? card->maxHeight : 0;
}

qint32 NqzFile::GetCardMaxRegions() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? card->maxRegions : 0;
}

quint8 NqzFile::GetCardCommMask() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? card->ways : 0;
}

quint8 NqzFile::GetCardFontSizeCount() const
{
    const NCARDTYPE* card = NCARDTYPE::Find(type);
    return card ? card->fontSizes : 0;
}

void NqzFile::WriteImage(QByteArray& stream) const
{
    stream.append(ScreenImage::screenImage(*this, AnsiCodec::system()));
}
