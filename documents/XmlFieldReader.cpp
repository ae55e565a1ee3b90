/*
 * Converts attribute text to typed fields, with one shared number check and one stored error. A
 * field is assigned only after its text has been accepted, so absent and bad attributes both leave
 * the earlier value. One reader can serve many elements, with ok() asked at the end.
 */
#include "XmlFieldReader.h"

#include <QDomElement>

#include <limits>

// False means either absent or bad, and only bad records an error. The value may be overwritten
// even then, so use it only on true.
bool XmlFieldReader::readNumber(const QDomElement& e, const char* name, qint64& value)
{
    const QString key = QString::fromLatin1(name);
    if (!e.hasAttribute(key))
        return false;
    const QString text = e.attribute(key);
    bool ok = false;
    value = text.trimmed().toLongLong(&ok, 10);
    // The range joins signed and unsigned 32-bit, -2147483648 to 4294967295, so both -1 and
    // 4294967295 pass for the same bit pattern.
    if (ok && value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<quint32>::max())
        return true;
    fail(e, name, text, "ProjectBadNumber");
    return false;
}

void XmlFieldReader::fail(const QDomElement& e, const char* name, const QString& text, const char* key)
{
    // Keeps the first error; later ones are discarded.
    if (!m_error.isEmpty())
        return;
    m_error = LanguageMessage(key, e.lineNumber(), QString::fromLatin1(name), e.tagName(), text.left(40));
}

void XmlFieldReader::readU(const QDomElement& e, const char* name, quint32& field)
{
    qint64 v = 0;
    if (readNumber(e, name, v))
        field = quint32(v);
}

void XmlFieldReader::readS(const QDomElement& e, const char* name, qint32& field)
{
    qint64 v = 0;
    // Going through quint32 turns 4294967295 into -1.
    if (readNumber(e, name, v))
        field = qint32(quint32(v));
}

void XmlFieldReader::readByte(const QDomElement& e, const char* name, quint8& field)
{
    qint64 v = 0;
    // Only the low 8 bits survive: 300 becomes 44, without an error.
    if (readNumber(e, name, v))
        field = quint8(v);
}

void XmlFieldReader::readByte(const QDomElement& e, const char* name, qint32& field)
{
    qint64 v = 0;
    if (readNumber(e, name, v))
        field = quint8(v);
}

void XmlFieldReader::readSignedByte(const QDomElement& e, const char* name, qint32& field)
{
    qint64 v = 0;
    // The low byte is reread as signed, so 200 becomes -56.
    if (readNumber(e, name, v))
        field = qint8(quint8(v));
}

void XmlFieldReader::readFlag(const QDomElement& e, const char* name, bool& field)
{
    const QString key = QString::fromLatin1(name);
    if (!e.hasAttribute(key))
        return;
    const QString text = e.attribute(key).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        field = true;
        return;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        field = false;
        return;
    }
    // Words failed, so try a number: "2" gives true, while "yes" or an empty text records an
    // error.
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (ok)
        field = v != 0;
    else
        fail(e, name, text, "ProjectBadFlag");
}

void XmlFieldReader::readText(const QDomElement& e, const char* name, QString& field)
{
    // Taken untrimmed, and an empty attribute does replace the field.
    const QString key = QString::fromLatin1(name);
    if (e.hasAttribute(key))
        field = e.attribute(key);
}
