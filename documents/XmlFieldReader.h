#pragma once

#include "LanguageMessage.h"

#include <QString>

class QDomElement;

// Reads the attributes of project-file elements into document fields. An
// absent attribute leaves its field alone. The first attribute whose text is
// not a number (or a truth value) of its form is remembered with its line,
// name, element and text; reading goes on so that the caller checks once at
// the end.
class XmlFieldReader
{
public:
    // Unsigned 32-bit; negative texts wrap as the 32-bit pattern they name.
    void readU(const QDomElement& e, const char* name, quint32& field);
    // Signed 32-bit.
    void readS(const QDomElement& e, const char* name, qint32& field);
    // A number kept in its low 8 bits.
    void readByte(const QDomElement& e, const char* name, quint8& field);
    void readByte(const QDomElement& e, const char* name, qint32& field);
    // A number kept in 8 bits as a signed byte.
    void readSignedByte(const QDomElement& e, const char* name, qint32& field);
    // "true"/"false" in any case, or a number (0 false, anything else true).
    void readFlag(const QDomElement& e, const char* name, bool& field);
    void readText(const QDomElement& e, const char* name, QString& field);

    bool ok() const { return m_error.isEmpty(); }
    // The first bad attribute: line, attribute, element and its text.
    const LanguageMessage& error() const { return m_error; }

private:
    bool readNumber(const QDomElement& e, const char* name, qint64& value);
    // `key` says what the text should have been.
    void fail(const QDomElement& e, const char* name, const QString& text, const char* key);

    LanguageMessage m_error;
};
