#pragma once

#include <QByteArray>
#include <QString>

// The PC's "ANSI" code page, as Windows would pick it from the system locale.
// Text that goes to a controller is 8-bit text in this code page; characters
// the code page lacks become "?".
class AnsiCodec
{
public:
    explicit AnsiCodec(int codePage);

    // The codec of this machine: $VELMORA_CODEPAGE when set, else the code
    // page Windows uses for the system locale.
    static const AnsiCodec& system();
    // Windows' choice of ANSI code page for a locale name such as "zh_CN".
    static int codePageForLocale(const QString& localeName);

    int codePage() const { return m_codePage; }
    bool isDoubleByte() const;

    QByteArray encode(const QString& text) const;
    QString decode(const QByteArray& bytes) const;

    // The longest prefix of `bytes` of at most `maxBytes` that does not cut a
    // double-byte character in two.
    qsizetype prefixLength(const QByteArray& bytes, qsizetype maxBytes) const;

private:
    bool isLeadByte(unsigned char b) const;
    QByteArray iconvName() const;

    int m_codePage;
};
