/*
 * Makes text storable in XML by replacing forbidden characters one for one, then writes it so that
 * carriage returns survive parsing.
 */
#include "XmlSafeText.h"

#include <QXmlStreamWriter>

namespace {

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString XmlSafeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole and the index skips its second half; a lone half becomes
        // U+FFFD.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (!c.isSurrogate() && allowedInXml(c.unicode())) {
            out.append(c);
        } else {
            out.append(QChar(QChar::ReplacementCharacter));
        }
    }
    return out;
}

void WriteXmlText(QXmlStreamWriter& xml, const QString& text)
{
    const QStringList lines = XmlSafeText(text).split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each split point stood for one return, so "a\rb" is written as a, the reference, then b.
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(lines.at(i));
    }
}
