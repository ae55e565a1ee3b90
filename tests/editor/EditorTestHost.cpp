/*
 * Gives the editor objects a working host: settings and a language file in a temporary folder, a
 * visible window area and a few border patterns. The constructor sets these up, and WriteLanguage
 * runs again whenever a test changes a text.
 */
#include "EditorTestHost.h"

#include "TG_NWindow.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

// Every key the editor objects look up.
const char* const Keys[] = {
    "PleaseSelectAFile", "PleaseSelectAProgram", "NumberOfProgramHasReachedItsMaximum",
    "NumberOfRegionHasReachedItsMaximum", "OnlyAllowContainsATimeRegion", "OnlyAllowContainsAClockRegion",
    "OnlyAllowContainsATempRegion", "ContainOverlappingRegions", "screen", "program", "text", "hypertext", "time",
    "Clock", "Count", "Temp", "Page", "FileNotReadable", "ScreenNotSavedClose", "ScreenNotSavedExit",
    "ScreenNotSavedOnExit", "PictureNotReadable", "DocNotDocument", "FileNameInvalid", "FileExists",
    "ScreenAlreadyOpen", "ProjectUnreadKept"};

} // namespace

// One bit per LED: pattern 0 is 1 x 8, so one byte with a single bit set, and pattern 1 is 3 x 8,
// so three full bytes. Other kinds and indexes give empty data, matching the zero from Known.
QByteArray TablePatterns::Data(int kind, int index)
{
    if (kind != KindPurity)
        return {};
    if (index == 0)
        return QByteArray(1, char(0x80));
    if (index == 1)
        return QByteArray(3, char(0xFF));
    return {};
}

EditorTestHost::EditorTestHost() : renderer(report)
{
    settings = std::make_unique<NSetting>(folder.path() + QLatin1Char('/'));
    settings->language = NLanguage::English;
    // The program's own language files are not beside the test; the test
    // file below is loaded instead, so the first attempt's warning is noise.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.model.language.warning=false"));
    // Must exist before WriteLanguage, which loads the file into it.
    language = std::make_unique<NLanguage>(NLanguage::English);
    WriteLanguage();
    area.resize(1600, 900);
    area.show();
}

void EditorTestHost::WriteLanguage()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language>\n");
    for (const char* key : Keys) {
        const QString name = QString::fromLatin1(key);
        // The text goes in unescaped, so it must not hold a bare & or <.
        xml += QStringLiteral("  <Item name=\"%1\">%2</Item>\n").arg(name, m_overrides.value(name, TextOf(name)));
    }
    xml += QStringLiteral("</language>\n");
    const QString path = folder.filePath(QStringLiteral("test-language.dll"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(xml.toUtf8());
    // Closing flushes the data before LoadFile reads it.
    file.close();
    language->LoadFile(path);
}

// Only names listed in Keys are written, so an override for another name never reaches the file.
void EditorTestHost::SetText(const QString& key, const QString& text)
{
    m_overrides.insert(key, text);
    WriteLanguage();
}

void EditorTestHost::SetParamFrame(QWidget* frame)
{
    if (frame == hostedFrame)
        return;
    // Set before the refresh, so the callback sees the new frame. A null frame is stored without a
    // refresh.
    hostedFrame = frame;
    if (frame && languageRefresh) {
        ++refreshRuns;
        languageRefresh();
    }
}

// The edit runs even when the answer is to be cancel.
bool EditorTestHost::ExecScreenSettings(NFile& file)
{
    if (editScreen)
        editScreen(file);
    return acceptScreenSettings;
}

void EditorTestHost::AddScreenWindow(TG_NWindow& window)
{
    area.addSubWindow(&window);
    window.show();
}
