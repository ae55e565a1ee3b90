/*
 * Keeps the program's settings in memory and in config.xml in the program folder. Construction
 * creates the working folders, sets defaults, then lets the file override whichever values it
 * holds; destruction writes everything back. What goes wrong at start is gathered as notices for
 * the caller to fetch, and a file with unreadable parts is renamed aside before a new one can
 * replace it. Access codes are written as salted digests, which are computed only when they are
 * first needed.
 */
#include "NSetting.h"

#include "AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QXmlStreamWriter>

#include "AppFolder.h"

Q_LOGGING_CATEGORY(lcSetting, "velmora.model.settings")

namespace {

const QString kConfigName = QStringLiteral("config.xml");
// Applies to new digests only: each stored code carries its own count, so changing this leaves
// saved codes valid.
constexpr int kDigestRounds = 20000;
// Limits the work a count read from the file can demand of digestOf().
constexpr int kMaxDigestRounds = 1000000;
// Has to stay a multiple of four, because MakeAccessCode() fills the salt in 32-bit words.
constexpr int kSaltBytes = 16;

// Hashes salt and code together, then rehashes the digest with the salt until rounds hashes are
// done; the first one counts, so rounds = 1 skips the loop. Saved digests depend on this exact
// order and on UTF-8, so a change here would make them stop matching.
QByteArray digestOf(const QString& code, const QByteArray& salt, int rounds)
{
    QByteArray digest =
        QCryptographicHash::hash(salt + code.toUtf8(), QCryptographicHash::Sha256);
    for (int i = 1; i < rounds; ++i)
        digest = QCryptographicHash::hash(digest + salt, QCryptographicHash::Sha256);
    return digest;
}

// Every byte is compared, so the time taken does not tell how much matched.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Other paths are made by appending to the folder, so it must end in a slash; a root such as C:/
// already does after cleanPath().
QString withSeparator(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

NSetting::NSetting()
    : NSetting(AppFolder::path())
{
}

// The order matters: the defaults and ConfigPath() are built on ProgramFolder, and Load() changes
// only what the file mentions, so the defaults must be in place first.
NSetting::NSetting(const QString& programFolder)
{
    ProgramFolder = withSeparator(QDir::cleanPath(QDir(programFolder).absolutePath()));
    UseDefaultParams();
    Load();
}

// Writes the file even when nothing changed. A destructor has no way to return the error, so it is
// only logged.
NSetting::~NSetting()
{
    QString error;
    if (!Save(&error))
        qCWarning(lcSetting).noquote() << error;
}

// Creates the folders, then gives the settings their start values. A folder that cannot be made
// leaves a notice and does not stop the start.
void NSetting::UseDefaultParams()
{
    if (!QDir().mkpath(ProgramFolder))
        m_notices.append({QStringLiteral("FolderNotCreated"), ProgramFolder});
    for (const char* sub : {"ProjFile", "temp", "language"}) {
        const QString folder = ProgramFolder + QLatin1String(sub);
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
            m_notices.append({QStringLiteral("FolderNotCreated"), folder});
            qCWarning(lcSetting).noquote() << "could not create" << folder;
        }
    }
    language = LanguageForLocale(QLocale::system());
    ProjectFolder = ProgramFolder + QStringLiteral("ProjFile/");
    TempFolder = ProgramFolder + QStringLiteral("temp/");
    TextScanRange = 30;
    PicScanRange = 127;
    PreviewPos = 0;
    Baudrate = 57600;
    PacketSize = 1020;
    CommPort = QStringLiteral("COM1");
    TextOrder = 0;
    TextFilterColor = 0;
    PicFilterColor = 16777215;
    UsePassword = true;
    NewFile = NewFileParams();
    // Kept as pending text for now, so no digest is computed if the file brings its own codes.
    SetAccessCodes(DefaultAccessCodes());
}

QStringList NSetting::DefaultAccessCodes()
{
    return {QStringLiteral("593"), QStringLiteral("40613")};
}

// The start language by the user's locale, as the locale identifiers map it:
// 1028 (zh-TW) Traditional Chinese, 1041 (ja-JP) Japanese, 2052 (zh-CN) and
// 3076 (zh-HK) Simplified Chinese, anything else (zh-SG and zh-MO too) English.
NLanguage::NLangType NSetting::LanguageForLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::Japanese)
        return NLanguage::Japanese;
    if (locale.language() == QLocale::Chinese) {
        switch (locale.territory()) {
        case QLocale::Taiwan:
            return NLanguage::TraditionalChinese;
        case QLocale::China:
        case QLocale::HongKong:
            return NLanguage::SimplifiedChinese;
        default:
            break;
        }
    }
    return NLanguage::English;
}

QString NSetting::ConfigPath() const
{
    return ProgramFolder + kConfigName;
}

// A missing file is normal and leaves the defaults. One that cannot be opened or parsed is set
// aside and changes no setting.
void NSetting::Load()
{
    QFile file(ConfigPath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        KeepDamagedCopy(file.errorString());
        return;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(file.readAll(), &message, &line, &column)) {
        // Windows does not rename a file that is still open.
        file.close();
        KeepDamagedCopy(QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message));
        return;
    }
    file.close();
    ExtractParams(document);
    // Values that did parse are already in effect; the file is set aside for the sake of the ones
    // that did not, since the next save would write over them.
    if (!m_badValues.isEmpty())
        KeepDamagedCopy(m_badValues.join(QStringLiteral("; ")));
}

// Moves the file that could not be read to the first free "config.xml.bad"
// name, so the settings written at the end do not destroy it.
void NSetting::KeepDamagedCopy(const QString& reason)
{
    QString aside = ConfigPath() + QStringLiteral(".bad");
    // Tries .bad, then .bad.1 to .bad.99. If all exist, the test below fails and the file stays
    // where it is.
    for (int n = 1; QFileInfo::exists(aside) && n < 100; ++n)
        aside = ConfigPath() + QStringLiteral(".bad.%1").arg(n);
    QString detail = QStringLiteral("%1 (%2)").arg(ConfigPath(), reason);
    if (!QFileInfo::exists(aside) && QFile::rename(ConfigPath(), aside)) {
        detail += QStringLiteral(" -> %1").arg(aside);
    } else {
        // Makes Save() refuse to write, so the damaged file survives the destructor too.
        m_keepOldFile = true;
        detail += QStringLiteral("; the file could not be set aside and is left as it is");
    }
    qCWarning(lcSetting).noquote() << "settings file not used:" << detail;
    m_notices.append({QStringLiteral("ConfigFileDamaged"), detail});
}

// Walks the whole tree, so the elements count at any depth and under any root name. When system or
// NewFile is repeated, the later attributes override the earlier ones, while OpenFile entries add
// up.
void NSetting::ExtractParams(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (!element.isNull()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("system")) {
            ReadSystem(element);
        } else if (tag == QLatin1String("NewFile")) {
            ReadNewFile(element);
        } else if (tag == QLatin1String("OpenFile")) {
            if (!element.text().isEmpty())
                AddFile(element.text());
        } else if (tag == QLatin1String("AccessCodes")) {
            ReadAccessCodes(element);
        }
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        ExtractParams(child);
}

namespace {

// Reads one attribute into `field` when present; a text that is not a number
// of the field's form leaves the field alone and is reported.
class AttributeReader
{
public:
    AttributeReader(const QDomElement& element, QStringList& bad)
        : m_element(element), m_bad(bad)
    {
    }

    void read(const char* name, int& field)
    {
        readWith(name, [&](const QString& text) {
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok)
                field = value;
            return ok;
        });
    }

    // Takes values up to 4294967295, which int could not hold; -1 is reported.
    void read(const char* name, quint32& field)
    {
        readWith(name, [&](const QString& text) {
            bool ok = false;
            const quint32 value = text.toUInt(&ok);
            if (ok)
                field = value;
            return ok;
        });
    }

    // Only the words true and false count, in any letter case; 1 or 0 is reported.
    void read(const char* name, bool& field)
    {
        readWith(name, [&](const QString& text) {
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                field = true;
            else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                field = false;
            else
                return false;
            return true;
        });
    }

    // Accepts any text, so an empty attribute empties the field.
    void read(const char* name, QString& field)
    {
        readWith(name, [&](const QString& text) {
            field = text;
            return true;
        });
    }

private:
    template <typename Parse>
    void readWith(const char* name, Parse parse)
    {
        const QString attribute = QLatin1String(name);
        // An absent attribute is not an error: the value set before stays and nothing is reported.
        if (!m_element.hasAttribute(attribute))
            return;
        const QString text = m_element.attribute(attribute);
        if (!parse(text))
            m_bad.append(QStringLiteral("%1 %2=\"%3\"").arg(m_element.tagName(), attribute, text));
    }

    const QDomElement& m_element;
    QStringList& m_bad;
};

} // namespace

void NSetting::ReadSystem(const QDomElement& element)
{
    AttributeReader reader(element, m_badValues);
    // Starts from the present language, so an absent or non-numeric attribute passes the range
    // check unchanged; a number such as 9 is reported and ignored.
    int languageValue = language;
    reader.read("language", languageValue);
    if (languageValue >= 0 && languageValue < NLanguage::LanguageCount)
        language = NLanguage::NLangType(languageValue);
    else
        m_badValues.append(QStringLiteral("system language=\"%1\"").arg(languageValue));
    reader.read("TextFilterColor", TextFilterColor);
    reader.read("PicFilterColor", PicFilterColor);
    reader.read("TextScanRange", TextScanRange);
    reader.read("PicScanRange", PicScanRange);
    reader.read("PreviewPos", PreviewPos);
    reader.read("TextOrder", TextOrder);
    reader.read("UsePassword", UsePassword);
    reader.read("CommPort", CommPort);
    reader.read("Baudrate", Baudrate);
    reader.read("PacketSize", PacketSize);
}

void NSetting::ReadNewFile(const QDomElement& element)
{
    AttributeReader reader(element, m_badValues);
    reader.read("module", NewFile.module);
    reader.read("width", NewFile.width);
    reader.read("height", NewFile.height);
    reader.read("dataPola", NewFile.dataPola);
    reader.read("dataMirror", NewFile.dataMirror);
    reader.read("color", NewFile.color);
    reader.read("OEPola", NewFile.OEPola);
    reader.read("scanMode", NewFile.scanMode);
    reader.read("use138", NewFile.use138);
}

// <AccessCodes><Code salt="hex" rounds="n" digest="hex"/>...</AccessCodes>.
// The codes found replace the defaults only when every entry is sound.
void NSetting::ReadAccessCodes(const QDomElement& element)
{
    QList<AccessCode> codes;
    for (QDomElement code = element.firstChildElement(QStringLiteral("Code")); !code.isNull();
         code = code.nextSiblingElement(QStringLiteral("Code"))) {
        AccessCode entry;
        entry.salt = QByteArray::fromHex(code.attribute(QStringLiteral("salt")).toLatin1());
        entry.digest = QByteArray::fromHex(code.attribute(QStringLiteral("digest")).toLatin1());
        bool ok = false;
        entry.rounds = code.attribute(QStringLiteral("rounds")).toInt(&ok);
        // 32 bytes is the length of a SHA-256 digest; any other length could not match what
        // digestOf() returns.
        if (!ok || entry.rounds < 1 || entry.rounds > kMaxDigestRounds || entry.salt.isEmpty()
            || entry.digest.size() != 32) {
            m_badValues.append(QStringLiteral("AccessCodes: an unreadable Code entry"));
            return;
        }
        codes.append(entry);
    }
    if (codes.isEmpty())
        return;
    if (codes.size() > 2) {
        m_badValues.append(QStringLiteral("AccessCodes: more than two codes"));
        return;
    }
    m_accessCodes = codes;
    // Without this the pending defaults would still be accepted, and AccessCodes() would later
    // replace the codes just read with them.
    m_pendingCodes.clear();
}

// A fresh random salt gives the same code a different digest each time it is made.
NSetting::AccessCode NSetting::MakeAccessCode(const QString& code)
{
    AccessCode entry;
    entry.salt.resize(kSaltBytes);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(entry.salt.data()),
                                          kSaltBytes / sizeof(quint32));
    entry.rounds = kDigestRounds;
    entry.digest = digestOf(code, entry.salt, entry.rounds);
    return entry;
}

// Takes one or two codes of 1 to MaxAccessCodeLength characters. All are checked before anything
// is changed, so a refused list leaves the old codes working.
bool NSetting::SetAccessCodes(const QStringList& codes)
{
    if (codes.isEmpty() || codes.size() > 2)
        return false;
    for (const QString& code : codes) {
        if (code.isEmpty() || code.size() > MaxAccessCodeLength)
            return false;
    }
    m_accessCodes.clear();
    m_pendingCodes = codes;
    return true;
}

// Turns pending codes into digests on demand, so the first call after SetAccessCodes() is slow and
// later ones are not. It alters the object although it is const.
const QList<NSetting::AccessCode>& NSetting::AccessCodes() const
{
    if (!m_pendingCodes.isEmpty()) {
        m_accessCodes.clear();
        for (const QString& code : std::as_const(m_pendingCodes))
            m_accessCodes.append(MakeAccessCode(code));
        m_pendingCodes.clear();
    }
    return m_accessCodes;
}

// At most one of the two lists holds codes at a time. The |= evaluates its right side even after a
// match, so all codes are compared whichever one fits.
bool NSetting::AcceptsCode(const QString& code) const
{
    bool accepted = false;
    // Codes still pending are compared as they are; a digest made just to
    // compare against it again would say the same, only slower.
    for (const QString& pending : std::as_const(m_pendingCodes))
        accepted |= sameBytes(pending.toUtf8(), code.toUtf8());
    for (const AccessCode& entry : std::as_const(m_accessCodes))
        accepted |= sameBytes(digestOf(code, entry.salt, entry.rounds), entry.digest);
    return accepted;
}

void NSetting::AddFile(const QString& path)
{
    m_files.append(path);
}

// Hands the notices over and leaves the list empty, so a second call returns none.
QList<NSetting::Notice> NSetting::TakeStartupNotices()
{
    return std::exchange(m_notices, {});
}

// Layout of "config.xml":
//   <?xml version="1.0" encoding="utf-8"?>
//   <root>
//     <system language TextFilterColor PicFilterColor TextScanRange PicScanRange
//             PreviewPos TextOrder UsePassword CommPort Baudrate PacketSize/>
//     <NewFile module width height dataPola dataMirror color OEPola scanMode use138/>
//     <OpenFile>full path</OpenFile> ... one per remembered file
//     <AccessCodes><Code salt rounds digest/> ...</AccessCodes>
//   </root>
QByteArray NSetting::Compose() const
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("root"));

    xml.writeStartElement(QStringLiteral("system"));
    xml.writeAttribute(QStringLiteral("language"), QString::number(int(language)));
    xml.writeAttribute(QStringLiteral("TextFilterColor"), QString::number(TextFilterColor));
    xml.writeAttribute(QStringLiteral("PicFilterColor"), QString::number(PicFilterColor));
    xml.writeAttribute(QStringLiteral("TextScanRange"), QString::number(TextScanRange));
    xml.writeAttribute(QStringLiteral("PicScanRange"), QString::number(PicScanRange));
    xml.writeAttribute(QStringLiteral("PreviewPos"), QString::number(PreviewPos));
    xml.writeAttribute(QStringLiteral("TextOrder"), QString::number(TextOrder));
    // Written as the words the bool reader accepts; 1 would come back as a bad value.
    xml.writeAttribute(QStringLiteral("UsePassword"),
                       UsePassword ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeAttribute(QStringLiteral("CommPort"), CommPort);
    xml.writeAttribute(QStringLiteral("Baudrate"), QString::number(Baudrate));
    xml.writeAttribute(QStringLiteral("PacketSize"), QString::number(PacketSize));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("NewFile"));
    // The names must match those in ReadNewFile(), or the values would be lost on the next start.
    const std::pair<const char*, int> newFile[] = {
        {"module", NewFile.module},         {"width", NewFile.width},
        {"height", NewFile.height},         {"dataPola", NewFile.dataPola},
        {"dataMirror", NewFile.dataMirror}, {"color", NewFile.color},
        {"OEPola", NewFile.OEPola},         {"scanMode", NewFile.scanMode},
        {"use138", NewFile.use138},
    };
    for (const auto& [name, value] : newFile)
        xml.writeAttribute(QLatin1String(name), QString::number(value));
    xml.writeEndElement();

    for (const QString& path : m_files)
        xml.writeTextElement(QStringLiteral("OpenFile"), path);

    xml.writeStartElement(QStringLiteral("AccessCodes"));
    // Going through AccessCodes() makes the digests of pending codes first; reading m_accessCodes
    // directly would write an empty list after SetAccessCodes().
    for (const AccessCode& code : AccessCodes()) {
        xml.writeEmptyElement(QStringLiteral("Code"));
        xml.writeAttribute(QStringLiteral("salt"), QString::fromLatin1(code.salt.toHex()));
        xml.writeAttribute(QStringLiteral("rounds"), QString::number(code.rounds));
        xml.writeAttribute(QStringLiteral("digest"), QString::fromLatin1(code.digest.toHex()));
    }
    xml.writeEndElement();

    xml.writeEndElement();
    // The writer produces UTF-8 for a byte array, which is what this hand-written declaration
    // states.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + body;
}

bool NSetting::Save(QString* error) const
{
    // Returns false so that each exit can return its result directly; error may be null.
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("\"%1\" was not written: %2").arg(ConfigPath(), why);
        return false;
    };
    if (m_keepOldFile)
        return fail(QStringLiteral("the damaged file there could not be set aside"));
    QString why;
    return AtomicFile::write(ConfigPath(), Compose(), &why) || fail(why);
}
