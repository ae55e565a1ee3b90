/*
 * Chooses a Windows ANSI code page and converts text to and from it through iconv. system() weighs
 * the environment, the locale and the stored interface page, then keeps its choice in a static.
 * encode() and canEncode() share one counting conversion, decode() runs the same loop the other
 * way, and prefixLength() cuts encoded bytes between characters.
 */
#include "AnsiCodec.h"

#include <QLocale>
#include <QVector>

#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace {

// Runs iconv over the whole input; on an unconvertible or broken sequence it
// writes `replacement`, steps over `badStep` input bytes and counts it in
// `replaced` when given.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement,
                   size_t badStep, int* replaced = nullptr)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = size_t(in.size());
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Whatever was converted before a stop is kept first, so a replacement lands in its right
        // place. A full buffer (E2BIG) just goes round again, because iconv has already advanced
        // inPtr and inLeft.
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (rc != size_t(-1) || errno == E2BIG)
            continue;
        out.append(replacement);
        if (replaced)
            ++*replaced;
        // A sequence cut short at the end may be smaller than badStep; without the limit inLeft
        // would wrap round.
        const size_t step = qMin(badStep, inLeft);
        inPtr += step;
        inLeft -= step;
    }
    iconv_close(cd);
    return out;
}

std::atomic<int> startUpInterfaceCodePage{0};

} // namespace

AnsiCodec::AnsiCodec(int codePage) : m_codePage(codePage) {}

AnsiCodec AnsiCodec::system()
{
    static const int chosen = codePageForInterface(startUpInterfaceCodePage.load());
    return AnsiCodec(chosen);
}

int AnsiCodec::codePageForInterface(int interfaceCodePage)
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("VELMORA_CODEPAGE", &ok);
    // An unset, non-numeric or non-positive variable is passed as 0, which chooseCodePage takes as
    // no choice.
    return chooseCodePage(ok && fromEnvironment > 0 ? fromEnvironment : 0, QLocale::system(), interfaceCodePage);
}

void AnsiCodec::setInterfaceCodePage(int codePage)
{
    startUpInterfaceCodePage.store(codePage);
}

int AnsiCodec::chooseCodePage(int fromEnvironment, const QLocale& locale, int interfaceCodePage)
{
    if (fromEnvironment > 0)
        return fromEnvironment;
    if (locale.language() != QLocale::C)
        return codePageForLocale(locale.name());
    return interfaceCodePage > 0 ? interfaceCodePage : 1252;
}

int AnsiCodec::codePageForLocale(const QString& localeName)
{
    const QString name = localeName.toLower().replace('-', '_');
    const QString lang = name.section('_', 0, 0);
    // The Traditional Chinese names must be tested before the plain language: "zh-Hant-HK" becomes
    // "zh_hant_hk" and gives 950, while "zh_CN" falls through to 936.
    if (name.startsWith("zh_tw") || name.startsWith("zh_hk") || name.startsWith("zh_mo") || name.contains("hant"))
        return 950;
    if (lang == "zh")
        return 936;
    struct Entry { const char* lang; int codePage; };
    static const Entry table[] = {
        {"ja", 932},   {"ko", 949},   {"ru", 1251},  {"uk", 1251}, {"bg", 1251}, {"sr", 1251},
        {"tr", 1254},  {"fa", 1256},  {"ar", 1256},  {"pl", 1250}, {"cs", 1250}, {"sk", 1250},
        {"hu", 1250},  {"ro", 1250},  {"hr", 1250},  {"sl", 1250},
    };
    for (const Entry& e : table)
        if (lang == QLatin1String(e.lang))
            return e.codePage;
    return 1252;
}

bool AnsiCodec::isDoubleByte() const
{
    return m_codePage == 932 || m_codePage == 936 || m_codePage == 949 || m_codePage == 950;
}

QByteArray AnsiCodec::iconvName() const
{
    return "CP" + QByteArray::number(m_codePage);
}

QByteArray AnsiCodec::encode(const QString& text) const
{
    return encodeCounting(text, nullptr);
}

bool AnsiCodec::canEncode(const QString& text) const
{
    int replaced = 0;
    encodeCounting(text, &replaced);
    return replaced == 0;
}

QByteArray AnsiCodec::encodeCounting(const QString& text, int* replaced) const
{
    if (text.isEmpty())
        return {};
    // UTF-32 gives every character four bytes, so a bad step of 4 skips exactly one and writes one
    // "?", even for a character that is a surrogate pair in the QString.
    const QVector<uint> ucs4 = text.toUcs4();
    const QByteArray in(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4);
    return convert(iconvName().constData(), "UTF-32LE", in, "?", 4, replaced);
}

QString AnsiCodec::decode(const QByteArray& bytes) const
{
    if (bytes.isEmpty())
        return {};
    // Stepping a single byte past a bad sequence lets the byte after it be tried as the start of a
    // new character.
    const QByteArray utf8 = convert("UTF-8", iconvName().constData(), bytes, "?", 1);
    return QString::fromUtf8(utf8);
}

bool AnsiCodec::isLeadByte(unsigned char b) const
{
    switch (m_codePage) {
    case 932:
        // The gap from 0xA0 to 0xDF matters: code page 932 has its single-byte half-width katakana
        // there.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

qsizetype AnsiCodec::prefixLength(const QByteArray& bytes, qsizetype maxBytes) const
{
    const qsizetype limit = qMin(maxBytes, bytes.size());
    qsizetype pos = 0;
    while (pos < limit) {
        // The walk must start at the first byte, since a trail byte can have a lead byte's value.
        // The width looks at the full size, not the limit, to notice a pair that straddles it: in
        // 936, bytes 41 B0 A1 with maxBytes 2 give 1. A lead byte that ends the data counts as
        // one.
        const qsizetype width = isLeadByte(uchar(bytes[pos])) && pos + 1 < bytes.size() ? 2 : 1;
        if (pos + width > limit)
            break;
        pos += width;
    }
    return pos;
}
