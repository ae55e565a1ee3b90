/*
 * Saves screens as XML project files in a temporary folder and loads them back, checking layout,
 * value conversion, clamping, refusals and renaming. Constructing an NqzFile from a path loads it
 * at once; the outcome is in loadResult, and a refused screen blocks later saves. For round trips,
 * fillEveryField sets the values and the expectSame helpers compare them level by level. A new
 * stored field has to be added to both, or its loss goes unnoticed.
 */
#include <gtest/gtest.h>

#include "FileSizeLimit.h"

#include "NqzFile.h"
#include "ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The file is closed when f goes
// out of scope, so the content is written out before the caller loads it.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A refusal as the user is told it: the key of its text, the file it names
// and its leading arguments (where `expected` gives fewer, the rest, such as
// the system's own wording, are not compared).
void expectRefusal(const FileResult& result, const LanguageMessage& expected)
{
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message().key(), expected.key());
    EXPECT_EQ(result.message().file(), expected.file());
    EXPECT_EQ(result.message().arguments().mid(0, expected.arguments().size()), expected.arguments());
}

// A project file with one `screen` element holding `screenAttributes` and `children`.
QByteArray projectXml(const QByteArray& screenAttributes, const QByteArray& children = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<qzfile><screen " + screenAttributes + ">" + children
         + "</screen></qzfile>\n";
}

// Every field away from its default, so a field the writer or reader forgets shows up.
void fillEveryField(NqzFile& s)
{
    // This model allows five regions and 131072 pixels. The 256 x 64 dual-colour screen below
    // needs 256 * 64 * 2 = 32768, so loading does not clamp it and the comparison stays exact.
    s.type = 4;
    s.preview = 2;
    s.width = 256;
    s.height = 64;
    s.ethernet = NETHERNETTYPE{1, "10.0.0.7", "10.0.0.1", "255.255.0.0"};
    s.use138 = false;
    s.color = true;
    s.dataPola = true;
    s.dataMirror = true;
    s.OEPola = false;
    s.useTiming = true;
    s.lumiUse = {true, false, true};
    s.scanMode = 17;
    s.startTime = 0x07080910;
    s.stopTime = 0x11121314;
    s.lumiTime = {3600, 7200, 86399};
    s.lumiMode = 2;
    s.lumiDef = 200;
    s.lumiValue = {1, 128, 255};
    s.ghosting = 77;
    s.frequency = 3;
    s.optimize = 4;
    s.btnSetting = 1;
    s.clkdelay = 5;
    s.strdelay = 6;
    // Values that vary with the index reveal slots that are shifted or swapped, which one repeated
    // value would hide.
    for (int i = 0; i < 20; ++i) {
        s.TimeSetting[size_t(i)] = quint8(200 + i);
        s.SpeedSetting[size_t(i)] = quint8(i * 3);
    }
    for (int i = 0; i < 256; ++i)
        s.DigitalSetting[size_t(i)] = quint8(255 - i);
    s.DigitalGroupCount = 42;
    for (int i = 0; i < NqzFile::DigitalGroupSlots; ++i) {
        s.DigitalGroupNames[size_t(i)] = QStringLiteral("组%1").arg(i);
        s.DigitalGroupValues[size_t(i)] = QString::number(i * 11);
        s.DigitalGroupbits[size_t(i)] = i % 9;
        // Alternating empty and filled entries check that an empty string keeps its slot and does
        // not pull later ones forward.
        s.DigitalGroupTypes[size_t(i)] = i % 2 ? "int" : "";
    }

    NqzProgram* p = s.AddProgram();
    // The markup characters and both kinds of quote have to be escaped by the writer, and the
    // Chinese text has to survive the encoding.
    p->name = QString::fromUtf8("节目 <1> & \"quoted\" 'x'");
    p->playMode = -3;
    p->fixedTime = 1234;
    p->playWeek = 0x55;
    p->useSpecifiedTime = 1;
    p->timeStart = 3600;
    p->timeEnd = 7200;
    p->ID = 42;
    p->BorderMode = 2;
    p->BorderWidth = 3;
    p->classic_effect = 11;
    p->classic_color = 2;
    p->classic_speed = 12;
    p->classic_direction = 1;
    p->magic_mode = 1;
    p->magic_length = 16;
    p->magic_purity_id = 3;
    p->magic_purity_color = 2;
    p->magic_motley_id = 4;
    p->magic_effect = 5;
    p->magic_speed = 6;
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    p->customBorder = QByteArray("BM\x00\x01\xFF", 5);

    for (quint32 kind = NqzRegion::KindText; kind <= NqzRegion::KindTemperature; ++kind) {
        NqzProgram* host = kind <= NqzRegion::KindTime ? p : s.GetProgram(s.GetProgramCount() - 1);
        // AddRegion returns null once a program is full, so a new program is started first. Kinds
        // up to KindTime go to the first program and later ones to the last.
        if (host->GetRegionCount() == host->GetMaxRegions())
            host = s.AddProgram();
        NqzRegion* r = host->AddRegion(kind);
        r->name = QStringLiteral("region %1").arg(kind);
        // Positions start at 3, the border width set above, and the sizes fit well inside 256 x
        // 64, so loading leaves the regions where they are.
        r->RegionX = 3 + kind % 4;
        r->RegionY = 4;
        r->RegionW = 40 + kind;
        r->RegionH = 20;
        r->DispEffect = kind + 1;
        r->DispSpeed = kind + 2;
        r->ClearEffect = kind + 3;
        r->ClearSpeed = kind + 4;
        r->DwellTime = kind + 5;
        r->VAlign = kind % 3;
        r->FontSize = 2;
        r->FontColor = 1;
        // Length and fill byte both follow the kind: kind 49 gets 49 - 40 = 9 bytes of value 49.
        r->content = QByteArray(kind - 40, char(kind));
        // The bytes C6 C1 are not valid UTF-8, so this text survives only if it is stored as raw
        // bytes and not decoded on the way.
        r->plainText = "text \xC6\xC1 " + QByteArray::number(kind);
        r->SetAttribute(QStringLiteral("attr%1").arg(kind), -int(kind));
        r->SetAttribute("second", 9);
        if (kind == NqzRegion::KindHypertext) {
            r->AddItem(QStringLiteral("/pics/a b.png"), NQZITEM::TypePicture);
            r->AddItem(QString::fromUtf8("文档.hf"), NQZITEM::TypeDocument);
            // The item copied the region's dwell time, 49 + 5 = 54, when it was added. Changing it
            // to 99 shows that items are stored with their own values.
            r->GetItem(1)->dwellTime = 99;
        }
    }
}

void expectSameRegion(const NqzRegion& a, const NqzRegion& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.RegionX, b.RegionX);
    EXPECT_EQ(a.RegionY, b.RegionY);
    EXPECT_EQ(a.RegionW, b.RegionW);
    EXPECT_EQ(a.RegionH, b.RegionH);
    EXPECT_EQ(a.DispEffect, b.DispEffect);
    EXPECT_EQ(a.DispSpeed, b.DispSpeed);
    EXPECT_EQ(a.ClearEffect, b.ClearEffect);
    EXPECT_EQ(a.ClearSpeed, b.ClearSpeed);
    EXPECT_EQ(a.DwellTime, b.DwellTime);
    EXPECT_EQ(a.VAlign, b.VAlign);
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.FontColor, b.FontColor);
    EXPECT_EQ(a.content, b.content);
    EXPECT_EQ(a.plainText, b.plainText);
    EXPECT_EQ(a.GetAttributes(), b.GetAttributes());
    // The counts must match before the loop, since GetItem returns null past the end and the
    // result is dereferenced.
    ASSERT_EQ(a.GetItemCount(), b.GetItemCount());
    for (int i = 0; i < a.GetItemCount(); ++i)
        EXPECT_EQ(*a.GetItem(i), *b.GetItem(i));
}

void expectSameProgram(const NqzProgram& a, const NqzProgram& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.playMode, b.playMode);
    EXPECT_EQ(a.fixedTime, b.fixedTime);
    EXPECT_EQ(a.playWeek, b.playWeek);
    EXPECT_EQ(a.useSpecifiedTime, b.useSpecifiedTime);
    EXPECT_EQ(a.timeStart, b.timeStart);
    EXPECT_EQ(a.timeEnd, b.timeEnd);
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.BorderMode, b.BorderMode);
    EXPECT_EQ(a.BorderWidth, b.BorderWidth);
    EXPECT_EQ(a.classic_effect, b.classic_effect);
    EXPECT_EQ(a.classic_color, b.classic_color);
    EXPECT_EQ(a.classic_speed, b.classic_speed);
    EXPECT_EQ(a.classic_direction, b.classic_direction);
    EXPECT_EQ(a.magic_mode, b.magic_mode);
    EXPECT_EQ(a.magic_length, b.magic_length);
    EXPECT_EQ(a.magic_purity_id, b.magic_purity_id);
    EXPECT_EQ(a.magic_purity_color, b.magic_purity_color);
    EXPECT_EQ(a.magic_motley_id, b.magic_motley_id);
    EXPECT_EQ(a.magic_effect, b.magic_effect);
    EXPECT_EQ(a.magic_speed, b.magic_speed);
    EXPECT_EQ(a.customBorder, b.customBorder);
    ASSERT_EQ(a.GetRegionCount(), b.GetRegionCount());
    for (int i = 0; i < a.GetRegionCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "region " << i);
        // The loaded regions must point to the program that now owns them; a pointer to some
        // temporary object would pass every value comparison.
        EXPECT_EQ(b.GetRegion(i)->GetProgram(), &b);
        expectSameRegion(*a.GetRegion(i), *b.GetRegion(i));
    }
}

// Folder and file name are left out on purpose of the comparison: they describe where a screen
// lives and are not part of its stored content.
void expectSameScreen(const NqzFile& a, const NqzFile& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.preview, b.preview);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.ethernet, b.ethernet);
    EXPECT_EQ(a.use138, b.use138);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.dataPola, b.dataPola);
    EXPECT_EQ(a.dataMirror, b.dataMirror);
    EXPECT_EQ(a.OEPola, b.OEPola);
    EXPECT_EQ(a.useTiming, b.useTiming);
    EXPECT_EQ(a.lumiUse, b.lumiUse);
    EXPECT_EQ(a.scanMode, b.scanMode);
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.stopTime, b.stopTime);
    EXPECT_EQ(a.lumiTime, b.lumiTime);
    EXPECT_EQ(a.lumiMode, b.lumiMode);
    EXPECT_EQ(a.lumiDef, b.lumiDef);
    EXPECT_EQ(a.lumiValue, b.lumiValue);
    EXPECT_EQ(a.ghosting, b.ghosting);
    EXPECT_EQ(a.frequency, b.frequency);
    EXPECT_EQ(a.optimize, b.optimize);
    EXPECT_EQ(a.btnSetting, b.btnSetting);
    EXPECT_EQ(a.clkdelay, b.clkdelay);
    EXPECT_EQ(a.strdelay, b.strdelay);
    EXPECT_EQ(a.TimeSetting, b.TimeSetting);
    EXPECT_EQ(a.DigitalSetting, b.DigitalSetting);
    EXPECT_EQ(a.DigitalGroupCount, b.DigitalGroupCount);
    EXPECT_EQ(a.DigitalGroupNames, b.DigitalGroupNames);
    EXPECT_EQ(a.DigitalGroupbits, b.DigitalGroupbits);
    EXPECT_EQ(a.DigitalGroupValues, b.DigitalGroupValues);
    EXPECT_EQ(a.DigitalGroupTypes, b.DigitalGroupTypes);
    EXPECT_EQ(a.SpeedSetting, b.SpeedSetting);
    ASSERT_EQ(a.GetProgramCount(), b.GetProgramCount());
    for (int i = 0; i < a.GetProgramCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "program " << i);
        EXPECT_EQ(b.GetProgram(i)->GetScreen(), &b);
        expectSameProgram(*a.GetProgram(i), *b.GetProgram(i));
    }
}

// GoogleTest creates a new fixture for each test, so every test starts with an empty folder, which
// QTemporaryDir removes afterwards.
class ProjectFile : public testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ProjectFile, defaultScreenReadsBackIdentical)
{
    const NqzFile saved;
    ASSERT_TRUE(saved.SaveToFile(path("default.qzl")));
    const NqzFile read(path("default.qzl"));
    ASSERT_TRUE(read.loadResult()) << read.loadResult().message().key().toStdString();
    EXPECT_FALSE(read.isRefused());
    // GetFolder ends with a slash even though the directory path does not.
    EXPECT_EQ(read.GetFolder(), dir.path() + "/");
    EXPECT_EQ(read.GetFileName(), "default.qzl");
    expectSameScreen(saved, read);
}

TEST_F(ProjectFile, everyFieldRegionKindItemAttributeAndStreamReadsBack)
{
    NqzFile saved;
    fillEveryField(saved);
    ASSERT_EQ(saved.GetProgramCount(), 2);
    NqzRegion* first = saved.GetProgram(0)->GetRegion(0);
    first->SetAttribute("", 3); // an unnamed setting is not written
    first->regionData = "rendered";
    saved.GetProgram(0)->borderData = "border";

    ASSERT_TRUE(saved.SaveToFile(path("full.qzl")));
    const NqzFile read(path("full.qzl"));
    ASSERT_TRUE(read.loadResult()) << read.loadResult().message().key().toStdString();

    // The expected screen is filled afresh because saved now also carries the unnamed attribute
    // and the rendered data, which the file must not bring back.
    NqzFile expected;
    fillEveryField(expected);
    expectSameScreen(expected, read);
    // Rendered data is derived and never stored.
    EXPECT_TRUE(read.GetProgram(0)->GetRegion(0)->regionData.isEmpty());
    EXPECT_TRUE(read.GetProgram(0)->borderData.isEmpty());
}

TEST_F(ProjectFile, writesTheDocumentLayoutWithBase64Streams)
{
    NqzFile screen;
    NqzRegion* r = screen.AddProgram()->AddRegion(NqzRegion::KindText);
    r->content = "abcd";
    ASSERT_TRUE(screen.SaveToFile(path("layout.qzl")));
    const QByteArray text = readAll(path("layout.qzl"));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<qzfile>")) << text.left(60).toStdString();
    // YWJjZA== is the Base64 form of the four bytes "abcd".
    EXPECT_TRUE(text.contains("<Content>YWJjZA==</Content>"));
    // Both ways of writing an empty element mean the same in XML, so either is accepted.
    EXPECT_TRUE(text.contains("<CharContent></CharContent>") || text.contains("<CharContent/>"));
    EXPECT_TRUE(text.contains("use138=\"true\""));
    EXPECT_TRUE(text.contains("color=\"false\""));
    // The default entry is the character '1', and array bytes are written as decimal numbers,
    // hence 49.
    EXPECT_TRUE(text.contains("TimeSetting2=\"49\""));
    EXPECT_TRUE(text.contains("DigitalGroupTypes99=\"\""));
    EXPECT_LT(text.indexOf("<screen"), text.indexOf("<ethernet"));
    EXPECT_LT(text.indexOf("<ethernet"), text.indexOf("<program"));
    EXPECT_LT(text.indexOf("<vantile"), text.indexOf("<region"));
    EXPECT_LT(text.indexOf("</screen>"), text.indexOf("<notice"));
}

// Screen elements are found at any depth and unknown elements such as Other are skipped. Flags
// accept 0, 1 and the words in any letter case. Numbers too large for a byte field keep their low
// eight bits.
TEST_F(ProjectFile, handMadeValuesReadAsTheirForms)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><outer><deep><screen type=\"1\" width=\"64\" height=\"32\" "
                           "use138=\"0\" color=\"TRUE\" dataPola=\"1\" TimeSetting3=\"300\" preview=\"2\">"
                           "<program playMode=\"255\" BorderMode=\"2\" classic_speed=\"260\"><region Type=\"51\">"
                           "<Item dispSpeed=\"-4\">x.png</Item><Attribute name=\"k\"/><Other/></region></program>"
                           "</screen></deep></outer>";
    writeFile(path("hand.qzl"), xml);
    const NqzFile s(path("hand.qzl"));
    ASSERT_TRUE(s.loadResult()) << s.loadResult().message().key().toStdString();
    EXPECT_FALSE(s.use138);
    EXPECT_TRUE(s.color);
    EXPECT_TRUE(s.dataPola);
    // 300 - 256 = 44.
    EXPECT_EQ(s.TimeSetting[3], 44);
    // Absent attributes read as 0, false or empty: no defaults are applied first.
    EXPECT_FALSE(s.OEPola);
    EXPECT_EQ(s.scanMode, 0);
    EXPECT_EQ(s.TimeSetting[0], 0);
    EXPECT_EQ(s.ethernet.netMark, "");
    ASSERT_EQ(s.GetProgramCount(), 1);
    const NqzProgram* p = s.GetProgram(0);
    // playMode is taken as a signed byte, so 255 reads as -1, whereas classic_speed 260 wraps to
    // 4.
    EXPECT_EQ(p->playMode, -1);
    EXPECT_EQ(p->BorderMode, 2);
    EXPECT_EQ(p->classic_speed, 4);
    EXPECT_EQ(p->fixedTime, 0u);
    EXPECT_EQ(p->magic_speed, 0);
    ASSERT_EQ(p->GetRegionCount(), 1);
    const NqzRegion* r = p->GetRegion(0);
    EXPECT_EQ(r->Type, 51u);
    EXPECT_EQ(r->DispSpeed, 0u);
    ASSERT_EQ(r->GetItemCount(), 1);
    // The item's speed keeps its sign, and its absent attributes are 0; they are not filled from
    // the region, unlike items made with AddItem.
    EXPECT_EQ(*r->GetItem(0), (NQZITEM{"x.png", 0, -4, 0, 0, 0, 0, 0}));
    ASSERT_EQ(r->GetAttributes().size(), 1u);
    EXPECT_EQ(r->GetAttributes()[0], (NQZATTRIBUTE{"k", ""}));
}

// The two screen elements offer 140 programs. The first 70 all fit, then 30 of the second set, so
// index 70 has ID 0 again and index 99 has ID 29. The surplus is dropped without failing the load.
TEST_F(ProjectFile, everyScreenElementAddsItsProgramsUpToOneHundred)
{
    QByteArray programs;
    for (int i = 0; i < 70; ++i)
        programs += "<program ID=\"" + QByteArray::number(i) + "\"/>";
    const QByteArray xml = "<qzfile><screen type=\"1\" width=\"64\" height=\"32\">" + programs
                         + "</screen><x><screen>" + programs + "</screen></x></qzfile>";
    writeFile(path("many.qzl"), xml);
    const NqzFile s(path("many.qzl"));
    ASSERT_TRUE(s.loadResult());
    EXPECT_EQ(s.GetProgramCount(), 100);
    EXPECT_EQ(s.GetProgram(69)->ID, 69u);
    EXPECT_EQ(s.GetProgram(70)->ID, 0u);
    EXPECT_EQ(s.GetProgram(99)->ID, 29u);
}

// Most messages carry the line, then the attribute, the element and the offending text. One bad
// value anywhere in the tree refuses the whole file, and whitespace alone counts as empty. The
// value in huge.qzl consists of digits only but exceeds 32 bits, so it is refused instead of
// wrapped.
TEST_F(ProjectFile, badFilesAreRefusedWithAMessageAndNeverSavedOver)
{
    // The parser's line is compared; its column and wording are its own.
    const struct {
        const char* name;
        QByteArray content;
        LanguageMessage problem;
    } cases[] = {
        {"broken.qzl", "<qzfile><screen width=\"64\"></qzfile>", LanguageMessage("ProjectNotXml", 1)},
        {"empty.qzl", "", LanguageMessage("ProjectEmpty")},
        {"blank.qzl", " \r\n\t\n", LanguageMessage("ProjectEmpty")},
        {"number.qzl", projectXml("width=\"12x\""), LanguageMessage("ProjectBadNumber", 2, "width", "screen", "12x")},
        {"deep.qzl", projectXml("width=\"64\"", "<program><region RegionW=\"wide\"/></program>"),
         LanguageMessage("ProjectBadNumber", 2, "RegionW", "region", "wide")},
        {"item.qzl", projectXml("", "<program><region><Item type=\"1.5\"/></region></program>"),
         LanguageMessage("ProjectBadNumber", 2, "type", "Item", "1.5")},
        {"flag.qzl", projectXml("color=\"yes\""), LanguageMessage("ProjectBadFlag", 2, "color", "screen", "yes")},
        {"huge.qzl", projectXml("width=\"99999999999\""),
         LanguageMessage("ProjectBadNumber", 2, "width", "screen", "99999999999")},
        {"noscreen.qzl", "<?xml version=\"1.0\"?><qzfile><program/></qzfile>", LanguageMessage("ProjectNoScreen")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        writeFile(file, c.content);
        NqzFile s(file);
        // The message also names the file, so the expected one is tied to the same path before
        // comparing.
        expectRefusal(s.loadResult(), c.problem.about(file));
        EXPECT_TRUE(s.isRefused());
        // The refused screen holds the defaults, and nothing overwrites the file.
        EXPECT_EQ(s.width, 128u);
        EXPECT_EQ(s.GetProgramCount(), 0);
        // Saving, saving under an explicit path and renaming must all refuse, because the screen
        // holds defaults and would replace content that was never read.
        expectRefusal(s.Save(), LanguageMessage("ProjectUnreadKept").about(file));
        EXPECT_FALSE(s.SaveToFile(file));
        expectRefusal(s.Rename("other.qzl"), LanguageMessage("ProjectUnreadKept").about(file));
        EXPECT_EQ(readAll(file), c.content);
        EXPECT_FALSE(QFile::exists(path("other.qzl")));
    }
}

// Unlike bad numbers, readable values out of range are corrected and the load succeeds. The zoom
// is held to 1 to 3, and sizes go down to the 8 grid with a minimum of 16, so 100 x 20 becomes 96
// x 16. SetWidth differs here: it leaves 100 alone and gives 0 for an unknown model, where loading
// keeps the stored size up to 2048 x 256.
TEST_F(ProjectFile, loadingClampsWhatWouldBreakTheEditor)
{
    const struct {
        const char* what;
        QByteArray attributes;
        quint32 width, height;
        qint32 preview;
    } cases[] = {
        {"zoom too small", "type=\"1\" width=\"128\" height=\"32\" preview=\"0\"", 128, 32, 1},
        {"zoom too large", "type=\"1\" width=\"128\" height=\"32\" preview=\"9\"", 128, 32, 3},
        {"too wide for the model", "type=\"10\" width=\"5000\" height=\"32\" preview=\"2\"", 2048, 32, 2},
        {"too tall for the model", "type=\"10\" width=\"128\" height=\"300\" preview=\"2\"", 128, 64, 2},
        {"over the pixel budget", "type=\"10\" color=\"true\" width=\"2048\" height=\"64\" preview=\"2\"", 1024, 64, 2},
        {"off the 8-LED grid", "type=\"1\" width=\"100\" height=\"20\" preview=\"2\"", 96, 16, 2},
        {"zero size", "type=\"1\" width=\"0\" height=\"0\" preview=\"2\"", 16, 16, 2},
        {"unknown model keeps its size", "type=\"9\" width=\"320\" height=\"48\" preview=\"2\"", 320, 48, 2},
        {"unknown model, huge size", "type=\"9\" width=\"90000\" height=\"90000\" preview=\"2\"", 2048, 256, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("clamp.qzl"), projectXml(c.attributes));
        const NqzFile s(path("clamp.qzl"));
        ASSERT_TRUE(s.loadResult()) << s.loadResult().message().key().toStdString();
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.preview, c.preview);
    }
}

// The border is clamped first, because the regions are then fitted into the area it leaves.
TEST_F(ProjectFile, loadingKeepsBordersAndRegionsInsideTheScreen)
{
    const QByteArray programs =
        "<program BorderWidth=\"40\" ID=\"250\" magic_speed=\"7\">"
        "<region Type=\"48\" RegionX=\"500\" RegionY=\"2\" RegionW=\"40\" RegionH=\"16\"/>"
        "<region Type=\"48\" RegionX=\"0\" RegionY=\"0\" RegionW=\"9000\" RegionH=\"3\"/>"
        "<region Type=\"57\" RegionX=\"20\" RegionY=\"14\" RegionW=\"30\" RegionH=\"10\"/></program>"
        "<program BorderWidth=\"2\"><region Type=\"48\" RegionX=\"4\" RegionY=\"5\" RegionW=\"33\" RegionH=\"9\"/></program>";
    writeFile(path("regions.qzl"),
              projectXml("type=\"1\" width=\"128\" height=\"32\" preview=\"1\" DigitalGroupCount=\"500\"", programs));
    const NqzFile s(path("regions.qzl"));
    ASSERT_TRUE(s.loadResult()) << s.loadResult().message().key().toStdString();
    // The count is cut to 100 so that it stays within the digital group arrays.
    EXPECT_EQ(s.DigitalGroupCount, 100);

    const NqzProgram* p = s.GetProgram(0);
    EXPECT_EQ(p->BorderWidth, 12); // (32 - 8) / 2
    EXPECT_EQ(p->ID, 250u);        // everything else stays as read
    EXPECT_EQ(p->magic_speed, 7);
    // With a border of 12 the inner area is 104 x 8 at (12, 12). Each region is first sized to
    // fit, with at least 8 in height, then moved inside: the first keeps width 40 and slides from
    // 500 to 12 + 104 - 40 = 76. The third keeps x and width, and only its y and height change.
    const struct { quint32 x, y, w, h; } expected[] = {{76, 12, 40, 8}, {12, 12, 104, 8}, {20, 12, 30, 8}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const NqzRegion* r = p->GetRegion(i);
        EXPECT_EQ(r->RegionX, expected[i].x);
        EXPECT_EQ(r->RegionY, expected[i].y);
        EXPECT_EQ(r->RegionW, expected[i].w);
        EXPECT_EQ(r->RegionH, expected[i].h);
    }
    EXPECT_EQ(p->GetRegion(2)->Type, 57u);

    // A region that already fits keeps its odd position and size; regions are not rounded to the 8
    // grid as the screen is.
    const NqzRegion* inside = s.GetProgram(1)->GetRegion(0);
    EXPECT_EQ(s.GetProgram(1)->BorderWidth, 2);
    EXPECT_EQ(inside->RegionX, 4u);
    EXPECT_EQ(inside->RegionY, 5u);
    EXPECT_EQ(inside->RegionW, 33u);
    EXPECT_EQ(inside->RegionH, 9u);
}

TEST_F(ProjectFile, namesXmlCannotHoldStillReadBack)
{
    NqzFile saved;
    NqzProgram* p = saved.AddProgram();
    // The literal is split after \x01 because a hex escape takes every hex digit that follows and
    // would swallow the e. An XML parser turns a raw CR LF into LF, and raw tabs or line breaks in
    // attributes into spaces, so these must be written as character references to come back
    // unchanged.
    p->name = QString::fromUtf8("a\tb\nc\r\nd <&> \"'\x01" "e\x1F");
    p->name += QChar(0xD800); // a lone surrogate
    p->name += QString::fromUtf8(" 😀");
    NqzRegion* r = p->AddRegion(NqzRegion::KindHypertext);
    r->name = QString::fromUtf8("  spaced  ");
    r->AddItem(QString::fromUtf8("line1\r\nline2\x02"), 0);
    r->SetAttribute(QString::fromUtf8("x\x03y"), 4);
    saved.DigitalGroupNames[5] = QString::fromUtf8("tab\there");
    ASSERT_TRUE(saved.SaveToFile(path("names.qzl")));

    const NqzFile read(path("names.qzl"));
    ASSERT_TRUE(read.loadResult()) << read.loadResult().message().key().toStdString();
    const QString replacement(QChar::ReplacementCharacter);
    // Each character that XML 1.0 forbids becomes one replacement character: \x01, \x1F and the
    // lone surrogate. The emoji is a proper surrogate pair and stays whole.
    EXPECT_EQ(read.GetProgram(0)->name,
              QString::fromUtf8("a\tb\nc\r\nd <&> \"'") + replacement + "e" + replacement + replacement
                  + QString::fromUtf8(" 😀"));
    const NqzRegion* rr = read.GetProgram(0)->GetRegion(0);
    EXPECT_EQ(rr->name, "  spaced  ");
    EXPECT_EQ(rr->GetItem(0)->text, QString::fromUtf8("line1\r\nline2") + replacement);
    EXPECT_EQ(rr->GetAttributes()[0].name, "x" + replacement + "y");
    EXPECT_EQ(read.DigitalGroupNames[5], "tab\there");
}

TEST_F(ProjectFile, saveReplacesTheFileAtTheScreensOwnPath)
{
    // A missing file is not a refusal. The screen remembers the path, so Save can create the file
    // there.
    NqzFile s(path("mine.qzl"));
    EXPECT_TRUE(s.loadResult());
    EXPECT_FALSE(s.isRefused());
    EXPECT_EQ(s.width, 128u); // a path that does not exist gives the defaults
    ASSERT_TRUE(s.Save());
    s.width = 256;
    s.type = 1;
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(NqzFile(path("mine.qzl")).width, 256u);
    // The listing also shows that replacing the file leaves no temporary or backup copy behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mine.qzl"});
}

TEST_F(ProjectFile, failedSaveLeavesTheOldFileWhole)
{
    NqzFile s;
    s.SetFolder(dir.path());
    s.SetFileName("kept.qzl");
    ASSERT_TRUE(s.Save());
    const QByteArray before = readAll(path("kept.qzl"));
    // The change makes the new content differ from the old, so a partly or fully replaced file
    // would be noticed.
    s.AddProgram()->name = "changed";

    // The disk fills up while the new file is written.
    const FileResult full = [&] {
        // The limit exists only inside the lambda, so it is lifted again before the checks read
        // files and report results.
        const FileSizeLimit limit(4096);
        return s.Save();
    }();

    // No arguments are given here, so only the key and the file are compared; the system's wording
    // is checked separately for being present.
    expectRefusal(full, LanguageMessage("FileNotSaved").about(path("kept.qzl")));
    EXPECT_FALSE(full.message().arguments().value(0).isEmpty()) << "the system says why";
    EXPECT_EQ(readAll(path("kept.qzl")), before);
    // The unfinished new file must be gone as well, not just the old one intact.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.qzl"});
}

TEST_F(ProjectFile, saveIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    NqzFile s;
    s.SetFolder(dir.path());
    s.SetFileName("kept.qzl");
    ASSERT_TRUE(s.Save());
    const QByteArray before = readAll(path("kept.qzl"));
    s.AddProgram();

    // Declared outside the block so that it outlives the read-only period. Starting as a success
    // means the refusal check fails unless Save really reports one.
    FileResult result = FileResult::success();
    {
        // The guard's scope ends before the checks, so the folder is writable again by the time
        // QTemporaryDir has to delete it.
        const ReadOnlyFolder readOnly(dir.path());
        // If the folder could not be made read-only, the save would succeed for the wrong reason,
        // so the test stops here.
        ASSERT_TRUE(readOnly.failure().isEmpty()) << readOnly.failure().toStdString();
        result = s.Save();
    }

    expectRefusal(result, LanguageMessage("FileNotSaved").about(path("kept.qzl")));
    EXPECT_FALSE(result.message().arguments().value(0).isEmpty()) << "the system says why";
    EXPECT_EQ(readAll(path("kept.qzl")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.qzl"});
}

TEST_F(ProjectFile, renameWritesTheNewFileThenDropsTheOld)
{
    NqzFile s;
    s.SetFolder(dir.path());
    s.SetFileName("old.qzl");
    ASSERT_TRUE(s.Save());
    // This change is not saved on its own; Rename has to write the current state into the new
    // file, not merely move the old one.
    s.width = 64;

    ASSERT_TRUE(s.Rename("new.qzl"));
    EXPECT_EQ(s.GetFileName(), "new.qzl");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"new.qzl"});
    EXPECT_EQ(NqzFile(path("new.qzl")).width, 64u);
}

// A new name must be a plain file name that is not yet taken, and the screen's own current name
// counts as taken. Both slash and backslash are refused, although a backslash is an ordinary
// character in Unix file names.
TEST_F(ProjectFile, renameRefusesClashesAndPathsAndChangesNothing)
{
    NqzFile s;
    s.SetFolder(dir.path());
    s.SetFileName("a.qzl");
    ASSERT_TRUE(s.Save());
    writeFile(path("b.qzl"), "other screen");
    const QByteArray a = readAll(path("a.qzl"));

    // An invalid name is reported against the screen's current file with the name as argument,
    // while a clash names the file that is in the way.
    const auto invalid = [&](const char* name) { return LanguageMessage("FileNameInvalid", name).about(path("a.qzl")); };
    const struct {
        const char* name;
        LanguageMessage refusal;
    } cases[] = {
        {"b.qzl", LanguageMessage("FileExists").about(path("b.qzl"))},
        {"a.qzl", LanguageMessage("FileExists").about(path("a.qzl"))},
        {"../a2.qzl", invalid("../a2.qzl")},
        {"sub/a3.qzl", invalid("sub/a3.qzl")},
        {"sub\\a4.qzl", invalid("sub\\a4.qzl")},
        {"..", invalid("..")},
        {"", invalid("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusal(s.Rename(QString::fromLatin1(c.name)), c.refusal);
        // The screen must keep its old name after each refusal, or the next Save would go to the
        // rejected place.
        EXPECT_EQ(s.GetFileName(), "a.qzl");
    }
    EXPECT_EQ(readAll(path("a.qzl")), a);
    EXPECT_EQ(readAll(path("b.qzl")), "other screen");
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"a.qzl", "b.qzl"}));
    // The folder listing cannot show a file written one level up, so that place is checked by
    // itself.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("../a2.qzl")));
}
