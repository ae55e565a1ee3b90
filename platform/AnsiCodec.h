#pragma once

#include <QByteArray>
#include <QString>

class QLocale;

// The PC's "ANSI" code page, as Windows would pick it from the system locale.
// Text that goes to a controller is 8-bit text in this code page; characters
// the code page lacks become "?".
class AnsiCodec
{
public:
    explicit AnsiCodec(int codePage);

    // The codec of this run, by chooseCodePage from $VELMORA_CODEPAGE, the
    // system locale and the interface language's code page, chosen at its
    // first use and kept to the end of the run: a project never holds text
    // in two code pages, and a controller's bytes do not depend on the
    // language the user reads at the moment.
    static AnsiCodec system();
    // The code page of the interface language at start-up, for a system
    // locale that names no language. Counts only before the first use of
    // system(); a later language takes effect at the next start. Safe from
    // any thread.
    static void setInterfaceCodePage(int codePage);
    // The code page a start with `interfaceCodePage` as the interface
    // language's would choose on this machine.
    static int codePageForInterface(int interfaceCodePage);
    // $VELMORA_CODEPAGE (`fromEnvironment`, 0 when unset) wins; else the code
    // page Windows uses for `locale`, when it names a language; a locale
    // without one (C or POSIX, as on many servers and containers) takes the
    // interface language's code page (`interfaceCodePage`, 0 when unknown),
    // and 1252 when that is unknown too.
    static int chooseCodePage(int fromEnvironment, const QLocale& locale, int interfaceCodePage);
    // Windows' choice of ANSI code page for a locale name such as "zh_CN".
    static int codePageForLocale(const QString& localeName);

    int codePage() const { return m_codePage; }
    bool isDoubleByte() const;

    QByteArray encode(const QString& text) const;
    // False when `text` holds characters this code page lacks, which
    // encode() writes as "?".
    bool canEncode(const QString& text) const;
    QString decode(const QByteArray& bytes) const;

    // The longest prefix of `bytes` of at most `maxBytes` that does not cut a
    // double-byte character in two.
    qsizetype prefixLength(const QByteArray& bytes, qsizetype maxBytes) const;

private:
    bool isLeadByte(unsigned char b) const;
    QByteArray encodeCounting(const QString& text, int* replaced) const;
    QByteArray iconvName() const;

    int m_codePage;
};
