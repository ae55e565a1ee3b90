// The project file (".qzl"): XML in UTF-8 with root `qzfile`, the screen's
// attributes on `screen`, its network setting on `ethernet`, then programs
// and their regions; streams are Base64 text.
#include "NqzFile.h"

#include "AtomicFile.h"

#include "XmlFieldReader.h"
#include "XmlSafeText.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QBuffer>
#include <QXmlStreamWriter>

#include <algorithm>

Q_LOGGING_CATEGORY(lcProjectFile, "velmora.model.project")

namespace {

const char XmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const char* const NoticeText = "Velmora2012 project file. Edit it with Velmora2012 only.";

// Builds numbered attribute names without padding, such as "lumiUse" and 2 to "lumiUse2". Reading
// and writing share it, so their keys cannot drift apart.
QString indexed(const char* base, int index)
{
    return QString::fromLatin1(base) + QString::number(index);
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// --- reading ---

void NqzFile::ClearForReading()
{
    // Sets zeros and not the defaults, so that a field the file does not set cannot pass off a
    // default or an earlier value as read. OEPola, for one, starts as false here though a new
    // screen has true. Programs must go too, since reading appends to the list.
    m_programs.clear();
    type = 0;
    preview = 0;
    width = 0;
    height = 0;
    ethernet = NETHERNETTYPE{0, QString(), QString(), QString()};
    use138 = color = dataPola = dataMirror = OEPola = useTiming = false;
    lumiUse = {};
    scanMode = 0;
    startTime = stopTime = 0;
    lumiTime = {};
    lumiMode = lumiDef = 0;
    lumiValue = {};
    ghosting = frequency = optimize = 0;
    btnSetting = clkdelay = strdelay = 0;
    TimeSetting = {};
    DigitalSetting = {};
    DigitalGroupCount = 0;
    DigitalGroupNames = {};
    DigitalGroupbits = {};
    DigitalGroupValues = {};
    DigitalGroupTypes = {};
    SpeedSetting = {};
}

// Looks attributes up by name, so their order in the file does not matter. Problems gather in the
// reader and are not checked here; Load looks at them once after the whole tree has been read.
void NqzFile::ReadScreenElement(const QDomElement& screen, XmlFieldReader& r)
{
    r.readByte(screen, "preview", preview);
    r.readU(screen, "type", type);
    r.readU(screen, "ghosting", ghosting);
    r.readU(screen, "frequency", frequency);
    r.readU(screen, "optimize", optimize);
    r.readU(screen, "width", width);
    r.readU(screen, "height", height);
    r.readS(screen, "scanMode", scanMode);
    r.readU(screen, "startTime", startTime);
    r.readU(screen, "stopTime", stopTime);
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the call ends, which keeps the key pointer valid.
        // Storing constData() in a variable first would leave it dangling.
        r.readFlag(screen, indexed("lumiUse", i).toLatin1().constData(), lumiUse[size_t(i)]);
        r.readU(screen, indexed("lumiTime", i).toLatin1().constData(), lumiTime[size_t(i)]);
        r.readByte(screen, indexed("lumiValue", i).toLatin1().constData(), lumiValue[size_t(i)]);
    }
    r.readByte(screen, "lumiMode", lumiMode);
    r.readByte(screen, "lumiDef", lumiDef);
    r.readFlag(screen, "use138", use138);
    r.readFlag(screen, "color", color);
    r.readFlag(screen, "dataPola", dataPola);
    r.readFlag(screen, "dataMirror", dataMirror);
    r.readFlag(screen, "OEPola", OEPola);
    r.readFlag(screen, "useTiming", useTiming);
    r.readS(screen, "btnSetting", btnSetting);
    r.readS(screen, "clkdelay", clkdelay);
    r.readS(screen, "strdelay", strdelay);
    r.readS(screen, "DigitalGroupCount", DigitalGroupCount);
    for (int i = 0; i < 20; ++i) {
        r.readByte(screen, indexed("TimeSetting", i).toLatin1().constData(), TimeSetting[size_t(i)]);
        r.readByte(screen, indexed("SpeedSetting", i).toLatin1().constData(), SpeedSetting[size_t(i)]);
    }
    for (int i = 0; i < 256; ++i)
        r.readByte(screen, indexed("DigitalSetting", i).toLatin1().constData(), DigitalSetting[size_t(i)]);
    // Reads all 100 slots whatever DigitalGroupCount says, as ProjectXml writes them all; slots
    // beyond the count therefore survive a load and save.
    for (int i = 0; i < DigitalGroupSlots; ++i) {
        const size_t k = size_t(i);
        r.readText(screen, indexed("DigitalGroupNames", i).toLatin1().constData(), DigitalGroupNames[k]);
        r.readText(screen, indexed("DigitalGroupValues", i).toLatin1().constData(), DigitalGroupValues[k]);
        r.readS(screen, indexed("DigitalGroupbits", i).toLatin1().constData(), DigitalGroupbits[k]);
        r.readText(screen, indexed("DigitalGroupTypes", i).toLatin1().constData(), DigitalGroupTypes[k]);
    }

    // Only direct children count, and elements with other names are skipped. A second `ethernet`
    // would be read over the first.
    for (QDomElement child = screen.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("ethernet")) {
            r.readS(child, "mode", ethernet.mode);
            r.readText(child, "routerAddr", ethernet.routerAddr);
            r.readText(child, "netMark", ethernet.netMark);
            r.readText(child, "hostAddr", ethernet.hostAddr);
        } else if (child.tagName() == QLatin1String("program") && GetProgramCount() < MaxPrograms) {
            // Programs keep file order. From the 101st on they are skipped, which holds the list
            // to the same limit as AddProgram. The size attributes are already read at this point
            // but not yet clamped, so nothing in the program may rely on them here.
            m_programs.push_back(std::make_unique<NqzProgram>(this, child, r));
        }
    }
}

// Walks the tree depth first and does not look inside a `screen` it has read. The root's name is
// not checked. With two screens, the later one's attributes are read over the first's and its
// programs are added behind.
bool NqzFile::FindScreens(const QDomNode& node, XmlFieldReader& reader)
{
    if (node.isElement() && node.toElement().tagName() == QLatin1String("screen")) {
        ReadScreenElement(node.toElement(), reader);
        return true;
    }
    bool found = false;
    // The recursive call stands left of ||, so it runs even after a screen was found; the other
    // way round, short-circuiting would skip the remaining siblings.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        found = FindScreens(child, reader) || found;
    return found;
}

FileResult NqzFile::Load(const QDomNode& node)
{
    XmlFieldReader reader;
    const bool found = FindScreens(node, reader);
    // A bad value is reported ahead of a missing screen. On either failure the partly read values
    // stay in place, and undoing them is left to the caller, as LoadFromFile does.
    if (!reader.ok())
        return FileResult::failure(reader.error());
    if (!found)
        return FileResult::failure(LanguageMessage("ProjectNoScreen"));
    return FileResult::success();
}

FileResult NqzFile::LoadFromFile(const QString& path)
{
    // The single way out for a failed read: drop whatever was read, restore the defaults, block
    // saving over the file, then log and return the same message with the path added.
    const auto refuse = [this, &path](const LanguageMessage& problem) {
        Reset();
        m_refused = true;
        const LanguageMessage message = problem.about(path);
        qCWarning(lcProjectFile) << "Cannot open" << message;
        return FileResult::failure(message);
    };

    // Lifts the mark of an earlier refusal, so that a repaired file can be read into the same
    // screen; any failure below sets it again.
    m_refused = false;
    QFile file(path);
    // A file that does not exist ends here as refused too, which is why the constructor checks for
    // existence before it calls this.
    if (!file.open(QIODevice::ReadOnly))
        return refuse(LanguageMessage("FileNotOpened", file.errorString()));
    const QByteArray content = file.readAll();
    // The parser would call an empty file badly formed at line 1, column 0,
    // which tells the user nothing; an empty file is usually one whose saving
    // was cut short elsewhere.
    if (content.trimmed().isEmpty())
        return refuse(LanguageMessage("ProjectEmpty"));
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // The raw bytes go to the parser, which takes the encoding from the XML declaration.
    if (!document.setContent(content, &error, &line, &column))
        return refuse(LanguageMessage("ProjectNotXml", line, column, error));

    // Has to precede Load, which only adds programs and overwrites fields.
    ClearForReading();
    const FileResult read = Load(document);
    if (!read)
        return refuse(read.message());
    ClampAfterLoad();
    // Keeps the screen as it would be written now, after clamping, and not the bytes of the file.
    // Different formatting or a value corrected on loading therefore does not count as an unsaved
    // change.
    m_savedXml = ProjectXml();
    return FileResult::success();
}

void NqzFile::Reset()
{
    // Path, refused mark and last saved text are left as they are.
    m_programs.clear();
    SetDefaults();
}

// What the rest of the editor relies on, enforced once after reading: a zoom
// the window can show, a size the model and the 8-LED rows allow, borders that
// leave room for a region, regions inside the screen and digital-tube groups
// that fit their arrays. Everything else stays as read.
void NqzFile::ClampAfterLoad()
{
    // A file without a zoom arrives with 0 and gets 1.
    preview = std::clamp(preview, 1, 3);

    const NCARDTYPE* card = NCARDTYPE::Find(type);
    if (card) {
        // Height goes first because SetWidth divides the model's pixel count by it.
        SetHeight(height);
        SetWidth(width);
    } else {
        // An unknown model keeps its size, within what any model could drive.
        height = std::clamp(height, 16u, 256u);
        width = std::clamp(width, 16u, 2048u);
    }
    // Rounding goes down, so 100 becomes 96 and a model limit is not exceeded. Lowering the height
    // after the width was set is harmless, since fewer rows need fewer pixels. The minimum of 8
    // catches sizes that a small limit pushed below one step.
    height = qMax(8u, height - height % 8);
    width = qMax(8u, width - width % 8);

    // A count of 0 is allowed; the upper end is the number of array slots, so loops up to the
    // count stay inside the arrays.
    DigitalGroupCount = std::clamp(DigitalGroupCount, 0, DigitalGroupSlots);

    // Needs the final screen size, as the widest border follows from it. On 128 x 32 the maximum
    // is (32 - 8) / 2 = 12, so a border of 14 becomes 12 and leaves an area of 104 x 8. An area
    // below 8 would give std::clamp a lower bound above its upper one, which is undefined.
    for (const auto& program : m_programs) {
        // The border leaves at least 8 LEDs each way, so every region fits.
        program->BorderWidth = quint8(qMin<int>(program->BorderWidth, program->GetMaxBorderWidth()));
        const quint32 border = program->BorderWidth;
        const quint32 areaWidth = width - 2 * border;
        const quint32 areaHeight = height - 2 * border;
        for (int i = 0; i < program->GetRegionCount(); ++i) {
            NqzRegion* region = program->GetRegion(i);
            // Size comes before position, because the last allowed position depends on the clamped
            // size. With width 128 and border 2 the area is 124 wide; a region 64 wide at X 100
            // moves to 2 + 124 - 64 = 62.
            region->RegionW = std::clamp(region->RegionW, 8u, areaWidth);
            region->RegionH = std::clamp(region->RegionH, 8u, areaHeight);
            region->RegionX = std::clamp(region->RegionX, border, border + areaWidth - region->RegionW);
            region->RegionY = std::clamp(region->RegionY, border, border + areaHeight - region->RegionH);
        }
    }
}

// --- writing ---

FileResult NqzFile::SaveToFile(const QString& path) const
{
    // Does not touch the last saved text, so a copy written elsewhere leaves HasUnsavedChanges as
    // it was.
    return WriteProject(path, ProjectXml());
}

FileResult NqzFile::WriteProject(const QString& path, const QByteArray& xml) const
{
    // Absolute paths are compared, so a relative spelling of the refused file is caught as well.
    // Writing a refused screen to another path remains possible.
    if (m_refused && QFileInfo(path).absoluteFilePath() == QFileInfo(GetPath()).absoluteFilePath())
        return FileResult::failure(LanguageMessage("ProjectUnreadKept").about(path));
    QString error;
    if (!AtomicFile::write(path, xml, &error))
        return FileResult::failure(LanguageMessage("FileNotSaved", error).about(path));
    return FileResult::success();
}

QByteArray NqzFile::ProjectXml() const
{
    // The same state has to give the same bytes, because HasUnsavedChanges compares this text.
    // Anything variable, such as a time stamp, would make each screen look changed.
    QByteArray text;
    QBuffer file(&text);
    file.open(QIODevice::WriteOnly);

    // The declaration is written by hand: the stream writer would spell the
    // encoding "UTF-8", and project files have always declared "utf-8".
    file.write(XmlDeclaration);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartElement(QStringLiteral("qzfile"));

    xml.writeStartElement(QStringLiteral("screen"));
    // Taking 64 bits lets the full unsigned 32-bit range and negative numbers both print
    // correctly.
    const auto number = [&xml](const QString& key, qint64 value) { xml.writeAttribute(key, QString::number(value)); };
    const auto n = [&number](const char* key, qint64 value) { number(QString::fromLatin1(key), value); };
    const auto f = [&xml](const QString& key, bool value) { xml.writeAttribute(key, flag(value)); };
    // The cast writes a negative value as its unsigned 32-bit form, so -1 becomes 4294967295.
    // Fields passed without a cast, such as DigitalGroupCount and DigitalGroupbits, keep their
    // minus sign.
    n("preview", quint32(preview));
    n("type", type);
    n("ghosting", ghosting);
    n("frequency", frequency);
    n("optimize", optimize);
    n("width", width);
    n("height", height);
    n("scanMode", quint32(scanMode));
    n("startTime", startTime);
    n("stopTime", stopTime);
    for (int i = 0; i < 3; ++i)
        f(indexed("lumiUse", i), lumiUse[size_t(i)]);
    for (int i = 0; i < 3; ++i)
        number(indexed("lumiTime", i), lumiTime[size_t(i)]);
    n("lumiMode", quint32(lumiMode));
    n("lumiDef", quint32(lumiDef));
    for (int i = 0; i < 3; ++i)
        number(indexed("lumiValue", i), quint32(lumiValue[size_t(i)]));
    f(QStringLiteral("use138"), use138);
    f(QStringLiteral("color"), color);
    f(QStringLiteral("dataPola"), dataPola);
    f(QStringLiteral("dataMirror"), dataMirror);
    f(QStringLiteral("OEPola"), OEPola);
    f(QStringLiteral("useTiming"), useTiming);
    n("btnSetting", quint32(btnSetting));
    n("clkdelay", quint32(clkdelay));
    n("strdelay", quint32(strdelay));
    n("DigitalGroupCount", DigitalGroupCount);
    for (int i = 0; i < 20; ++i)
        number(indexed("TimeSetting", i), TimeSetting[size_t(i)]);
    for (int i = 0; i < 20; ++i)
        number(indexed("SpeedSetting", i), SpeedSetting[size_t(i)]);
    for (int i = 0; i < 256; ++i)
        number(indexed("DigitalSetting", i), DigitalSetting[size_t(i)]);
    // Slots past DigitalGroupCount are written too, empty or not, to match ReadScreenElement.
    for (int i = 0; i < DigitalGroupSlots; ++i)
        xml.writeAttribute(indexed("DigitalGroupNames", i), XmlSafeText(DigitalGroupNames[size_t(i)]));
    for (int i = 0; i < DigitalGroupSlots; ++i)
        xml.writeAttribute(indexed("DigitalGroupValues", i), XmlSafeText(DigitalGroupValues[size_t(i)]));
    for (int i = 0; i < DigitalGroupSlots; ++i)
        number(indexed("DigitalGroupbits", i), DigitalGroupbits[size_t(i)]);
    for (int i = 0; i < DigitalGroupSlots; ++i)
        xml.writeAttribute(indexed("DigitalGroupTypes", i), XmlSafeText(DigitalGroupTypes[size_t(i)]));

    // Attributes of `screen` must all be written above this line, as the writer accepts them only
    // until the first child starts.
    xml.writeStartElement(QStringLiteral("ethernet"));
    // The same helper now fills `ethernet`, since the writer adds attributes to the start tag
    // opened last.
    n("mode", ethernet.mode);
    xml.writeAttribute(QStringLiteral("routerAddr"), XmlSafeText(ethernet.routerAddr));
    xml.writeAttribute(QStringLiteral("netMark"), XmlSafeText(ethernet.netMark));
    xml.writeAttribute(QStringLiteral("hostAddr"), XmlSafeText(ethernet.hostAddr));
    xml.writeEndElement();

    // List order is file order, so swapping two programs counts as an unsaved change.
    for (const auto& program : m_programs)
        program->SaveToXml(xml);
    xml.writeEndElement(); // screen

    // Stands beside `screen` and is ignored on reading, as FindScreens acts only on elements named
    // `screen`.
    xml.writeTextElement(QStringLiteral("notice"), QString::fromLatin1(NoticeText));
    xml.writeEndElement(); // qzfile
    xml.writeEndDocument();
    return text;
}

FileResult NqzFile::Save()
{
    // Built once, so the text remembered is exactly the text written. After a failed write the old
    // text stays and the edits still count as unsaved.
    QByteArray xml = ProjectXml();
    const FileResult saved = WriteProject(GetPath(), xml);
    if (saved)
        m_savedXml = std::move(xml);
    return saved;
}

// Comparing what would be written with what was read or written last finds
// every edit, however it was made, without each one having to say so.
bool NqzFile::HasUnsavedChanges() const
{
    // Builds the whole XML on each call, so it is not cheap. For a screen never read or saved the
    // remembered text is empty and always differs.
    return ProjectXml() != m_savedXml || !QFileInfo::exists(GetPath());
}

FileResult NqzFile::Rename(const QString& newFileName)
{
    // Both separators are refused on every platform. The ".." test looks anywhere in the name, so
    // "a..b" is turned down as well.
    if (newFileName.isEmpty() || newFileName.contains(QLatin1Char('/')) || newFileName.contains(QLatin1Char('\\'))
        || newFileName.contains(QLatin1String("..")))
        return FileResult::failure(LanguageMessage("FileNameInvalid", newFileName).about(GetPath()));
    if (m_refused)
        return FileResult::failure(LanguageMessage("ProjectUnreadKept").about(GetPath()));
    const QString newPath = m_folder + newFileName;
    // Giving the current name fails here too while its file exists, and so does a change of letter
    // case alone on a file system that ignores case.
    if (QFileInfo::exists(newPath))
        return FileResult::failure(LanguageMessage("FileExists").about(newPath));

    // The new file is written before the old one is deleted, so a failure leaves the old file and
    // name in force. Current edits go into the new file, which makes a rename a save as well.
    QByteArray xml = ProjectXml();
    const FileResult saved = WriteProject(newPath, xml);
    if (!saved)
        return saved;
    const QString oldPath = GetPath();
    // A leftover old file is only logged, because the project is already complete under its new
    // name.
    if (QFileInfo::exists(oldPath) && !QFile::remove(oldPath))
        qCWarning(lcProjectFile) << "Renamed project kept its old file" << oldPath;
    // Changed only now, since GetPath above still had to give the old path.
    m_fileName = newFileName;
    m_savedXml = std::move(xml);
    return FileResult::success();
}
