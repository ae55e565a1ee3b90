/*
 * Builds an editor root that can open real project files without the main window. The constructor
 * writes a language file that maps each key to its own marked text, loads it, and then creates the
 * control on the tree and this host. Open() saves a document to the project folder and lets the
 * control load it back.
 */
#include "SendTestHost.h"

#include "NControl.h"
#include "NqzFile.h"
#include "TG_NWindow.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

const char* const Keys[] = {
    "send", "screen", "program", "text", "ContainOverlappingRegions", "PleaseSelectAFile", "MultipeSend",
    "CheckAll", "Inverse", "MultipeSendHint", "GeneratingData", "WaitingToBeSent", "InitializeSuccess",
    "SendingData", "FileSendComplete", "SendTimeOut", "Error", "Simplify", "ExportToUDisk", "Device", "NoRemovableDisk",
    "DetectDevice", "ExportFile", "AdjustTime", "GetSystemTime", "PlaseSelectDevice", "ExportSuccess", "Export",
    "ThisModuleNotSupportUDisk", "File",
};

} // namespace

SendTestHost::SendTestHost() : renderer(report)
{
    settings = std::make_unique<NSetting>(folder.path() + QLatin1Char('/'));
    settings->language = NLanguage::English;
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.model.language.warning=false"));
    language = std::make_unique<NLanguage>(NLanguage::English);
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language>\n");
    for (const char* key : Keys)
        xml += QStringLiteral("  <Item name=\"%1\">%2</Item>\n").arg(QLatin1String(key), T(QLatin1String(key)));
    xml += QStringLiteral("</language>\n");
    const QString path = folder.filePath(QStringLiteral("send-language.dll"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(xml.toUtf8());
    // Closing flushes the buffered text to disk before LoadFile reads the same path.
    file.close();
    language->LoadFile(path);
    area.resize(1200, 800);
    control = std::make_unique<NControl>(&tree, *this);
}

SendTestHost::~SendTestHost()
{
    // The control goes while the host's members and overrides can still be used; tips and errors,
    // declared after it, would otherwise be destroyed first.
    control.reset();
}

void SendTestHost::AddScreenWindow(TG_NWindow& window)
{
    area.addSubWindow(&window);
}

NFile* SendTestHost::Open(NqzFile& document, const QString& name)
{
    document.SetFolder(settings->ProjectFolder);
    document.SetFileName(name);
    if (!document.Save().ok())
        return nullptr;
    // A new file takes the index equal to the old count: with 2 files open it is GetFile(2). An
    // unchanged count means the opening failed, and the caller gets null.
    const int before = control->GetFileCount();
    control->OpenFile(document.GetPath());
    return control->GetFileCount() > before ? control->GetFile(before) : nullptr;
}
