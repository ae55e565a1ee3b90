// The files the editor reads from disk: project files, its settings, the
// language files and the advertisement file.
#include "FuzzTarget.h"

#include "IniFile.h"
#include "NLanguage.h"
#include "NQZITEM.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RichTextFormat.h"

#include <QDomDocument>
#include <QFile>
#include <QTextDocument>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A project is read whole; the rich-text content of its regions is read
// when the editor draws them, so it is read here too.
bool readProjectFile(const QByteArray& input)
{
    NqzFile screen;
    if (!screen.LoadFromFile(fuzzScratchFile(QStringLiteral("screen.qzl"), input)))
        return false;
    for (int p = 0; p < screen.GetProgramCount(); ++p) {
        const NqzProgram* program = screen.GetProgram(p);
        for (int r = 0; r < program->GetRegionCount(); ++r) {
            const NqzRegion* region = program->GetRegion(r);
            if (!region->content.isEmpty())
                RichTextFormat::read(region->content);
        }
    }
    return true;
}

QList<QByteArray> projectFileSeeds()
{
    NqzFile screen;
    screen.type = 1; // a card that takes five regions per program
    NqzProgram* program = screen.AddProgram();
    for (quint32 kind = NqzRegion::KindText; kind <= NqzRegion::KindTemperature; ++kind) {
        if (program->GetRegionCount() == program->GetMaxRegions())
            program = screen.AddProgram();
        NqzRegion* region = program->AddRegion(kind);
        region->RegionX = quint32(program->GetRegionCount() - 1) * 24;
        region->RegionW = 24;
        region->RegionH = 16;
        if (kind == NqzRegion::KindHypertext) {
            region->AddItem(QStringLiteral("notes.hf"), NQZITEM::TypeDocument);
            region->AddItem(QStringLiteral("photo.png"), NQZITEM::TypePicture);
        } else {
            region->content = fuzzRichTextSample();
            region->plainText = "Velmora";
        }
    }
    const QString path = fuzzScratchFolder() + QStringLiteral("/seed.qzl");
    if (!screen.SaveToFile(path))
        qFatal("cannot write the project seed");
    return {fileBytes(path)};
}

// The settings as the program reads them at start-up: parsed, then every
// element taken in. One settings object serves every input, since making
// one derives the digests of the default access codes, which would be
// nearly all the fuzzer did.
bool readConfig(const QByteArray& input)
{
    static NSetting setting(fuzzScratchFolder() + QStringLiteral("/program"));
    QDomDocument document;
    if (!document.setContent(input))
        return false;
    setting.ItemClear();
    setting.ExtractParams(document);
    return setting.TakeStartupNotices().isEmpty();
}

QList<QByteArray> configSeeds()
{
    const QString folder = fuzzScratchFolder() + QStringLiteral("/seed-program");
    {
        NSetting setting(folder);
        setting.AddFile(folder + QStringLiteral("/ProjFile/first.qzl"));
        setting.AddFile(folder + QStringLiteral("/ProjFile/second.qzl"));
        setting.SetAccessCodes({QStringLiteral("1234")});
    }
    return {fileBytes(folder + QStringLiteral("/config.xml"))};
}

bool readLanguageFile(const QByteArray& input)
{
    NLanguage language(NLanguage::English);
    if (!language.LoadFile(fuzzScratchFile(QStringLiteral("language.dll"), input)))
        return false;
    language.GetParam(QStringLiteral("screen"));
    language.GetListParam(QStringLiteral("color"), 1);
    return true;
}

QList<QByteArray> languageSeeds()
{
    QList<QByteArray> seeds;
    for (int type = 0; type < NLanguage::LanguageCount; ++type)
        seeds << fileBytes(QStringLiteral(VELMORA_LANGUAGE_FOLDER "/") + NLanguage::FileName(type));
    return seeds;
}

// Every key the main window asks the advertisement file for.
bool readAdvert(const QByteArray& input)
{
    const IniFile advert(fuzzScratchFile(QStringLiteral("Advert"), input));
    const QStringList lines = advert.sectionLines(QStringLiteral("Advert"));
    advert.intValue(QStringLiteral("SPEED"), QStringLiteral("SPEED"), 2000);
    advert.value(QStringLiteral("URL"), QStringLiteral("URL"));
    advert.value(QStringLiteral("URL2"), QStringLiteral("URL2"));
    return !lines.isEmpty();
}

QList<QByteArray> advertSeeds()
{
    return {QByteArray("[SPEED]\r\nSPEED=3000\r\n[Advert]\r\nad1=Welcome\r\nad2=http://example.com/offer\r\n"
                       "; a comment\r\n[URL]\r\nURL=https://example.com/help\r\n[URL2]\r\nURL2=https://example.com/\r\n"),
            QByteArray("[advert]\nad1=\xc4\xe3\xba\xc3\n")};
}

} // namespace

void addDocumentTargets(QList<FuzzTarget>& into)
{
    into << FuzzTarget{"project_file", readProjectFile, projectFileSeeds}
         << FuzzTarget{"config_xml", readConfig, configSeeds}
         << FuzzTarget{"language_file", readLanguageFile, languageSeeds}
         << FuzzTarget{"advert", readAdvert, advertSeeds};
}
