#pragma once

#include "FileResult.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>

// The firmware file the controllers take: a 20-byte header in front of a
// scrambled body. Everything here but the two file functions is pure.
//
// Header layout (all text 8-bit, no terminator):
//   offset size  meaning
//   0      2     "QZ"
//   2      5     version text, zero-filled when shorter
//   7      10    creation date "yyyy/mm/dd" (the date separator in place of "/")
//   17     1     0
//   18     1     module type, always 20
//   19     1     CPU type
//   20     rest  the scrambled body
class FirmwarePackage
{
public:
    static constexpr int HeaderSize = 20;
    static constexpr char ModuleType = 20;
    // The half swap exchanges the first two 256-byte blocks of the body.
    static constexpr int SwapBlock = 256;

    // The scramble is ours, fixed in the program and in no setting: every
    // body byte b becomes SubstitutionTable()[b] XOR XorByte. The table is
    // the affine map b -> (167 * b + 89) mod 256, a permutation because 167
    // is odd, so no two byte values collide.
    static constexpr quint8 XorByte = 0x5A;
    static constexpr std::array<quint8, 256> SubstitutionTable()
    {
        std::array<quint8, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = quint8((167 * b + 89) & 0xFF);
        return table;
    }

    // The 20-byte header; only the low 8 bits of `cpu` are kept.
    static QByteArray Header(const QString& version, const QDate& date, char dateSeparator, int cpu);
    // Every byte through the substitution table, then XOR'd.
    static QByteArray Scramble(const QByteArray& body);
    // Exchanges bytes 0-255 with bytes 256-511. A buffer shorter than 512
    // bytes has no second block and is left as it is.
    static void SwapBlockHalves(QByteArray& buffer);
    // Header, then the whole source scrambled and half-swapped. An already
    // packaged source is not recognised: its old header is body like the rest.
    static QByteArray Package(const QByteArray& source, const QString& version, const QDate& date,
                              char dateSeparator, int cpu);
    // Every byte complemented; applying it twice gives the input back.
    static QByteArray Invert(const QByteArray& bytes);

    // The file at `path` packaged in place with today's date and the
    // system's date separator. The new content replaces the old in one step:
    // on any failure the file keeps its old content.
    static FileResult PackageFile(const QString& path, const QString& version, int cpu);
    // The file at `path` complemented in place, in one step like the above.
    static FileResult InvertFile(const QString& path);

    // The separator the system's short date format uses, "/" when it has
    // none that fits in one 8-bit character.
    static char SystemDateSeparator();
};
