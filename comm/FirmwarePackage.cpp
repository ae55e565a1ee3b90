/*
 * Turns a raw firmware image into a packaged one and complements files byte by byte. Package
 * scrambles the source, swaps the first two blocks of the result and puts the header in front.
 * PackageFile and InvertFile read the whole file, transform it in memory and write it back to the
 * same path; a failed read returns before the write step, so the file is not touched.
 */
#include "FirmwarePackage.h"

#include "AtomicFile.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

std::pair<QByteArray, FileResult> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QByteArray(), FileResult::failure(LanguageMessage("FileNotOpened", file.errorString()).about(path))};
    QByteArray bytes = file.readAll();
    // readAll may return a partial result on an error, so the error state is checked; otherwise a
    // cut-off image would replace the file.
    if (file.error() != QFileDevice::NoError)
        return {QByteArray(), FileResult::failure(LanguageMessage("FileNotRead", file.errorString()).about(path))};
    return {bytes, FileResult::success()};
}

// The old content stays until the new one is wholly on disk.
FileResult writeWhole(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!AtomicFile::write(path, bytes, &error))
        return FileResult::failure(LanguageMessage("FileNotSaved", error).about(path));
    return FileResult::success();
}

} // namespace

QByteArray FirmwarePackage::Header(const QString& version, const QDate& date, char dateSeparator, int cpu)
{
    // Zeros stay wherever nothing is written, which covers byte 17 and the tail of a short
    // version.
    QByteArray header(HeaderSize, '\0');
    header[0] = 'Q';
    header[1] = 'Z';
    // Cut to five characters so that the version cannot run into the date at byte 7.
    const QByteArray versionBytes = version.left(5).toLatin1();
    for (qsizetype i = 0; i < versionBytes.size(); ++i)
        header[2 + i] = versionBytes[i];
    // Fixed widths keep the date at ten bytes: month 3 becomes "03".
    const auto digits = [](int value, int width) { return QByteArray::number(value).rightJustified(width, '0', true); };
    const QByteArray dateBytes = digits(date.year(), 4) + dateSeparator + digits(date.month(), 2) + dateSeparator +
                                 digits(date.day(), 2);
    for (qsizetype i = 0; i < dateBytes.size(); ++i)
        header[7 + i] = dateBytes[i];
    header[18] = ModuleType;
    header[19] = char(cpu & 0xFF);
    return header;
}

QByteArray FirmwarePackage::Scramble(const QByteArray& body)
{
    static constexpr std::array<quint8, 256> table = SubstitutionTable();
    QByteArray out(body.size(), Qt::Uninitialized);
    // Byte 1 maps to (167 + 89) mod 256 = 0 and comes out as 0x5A.
    for (qsizetype i = 0; i < body.size(); ++i)
        out[i] = char(table[quint8(body[i])] ^ XorByte);
    return out;
}

void FirmwarePackage::SwapBlockHalves(QByteArray& buffer)
{
    if (buffer.size() < 2 * SwapBlock)
        return;
    char* data = buffer.data();
    std::array<char, SwapBlock> temporary;
    std::copy(data, data + SwapBlock, temporary.begin());
    std::copy(data + SwapBlock, data + 2 * SwapBlock, data);
    std::copy(temporary.begin(), temporary.end(), data + SwapBlock);
}

QByteArray FirmwarePackage::Package(const QByteArray& source, const QString& version, const QDate& date,
                                    char dateSeparator, int cpu)
{
    // The header goes on last, since the swap counts its blocks from the start of the body.
    QByteArray body = Scramble(source);
    SwapBlockHalves(body);
    return Header(version, date, dateSeparator, cpu) + body;
}

QByteArray FirmwarePackage::Invert(const QByteArray& bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(~quint8(bytes[i]));
    return out;
}

FileResult FirmwarePackage::PackageFile(const QString& path, const QString& version, int cpu)
{
    const auto [source, read] = readWhole(path);
    if (!read.ok())
        return read;
    return writeWhole(path, Package(source, version, QDate::currentDate(), SystemDateSeparator(), cpu));
}

FileResult FirmwarePackage::InvertFile(const QString& path)
{
    const auto [bytes, read] = readWhole(path);
    if (!read.ok())
        return read;
    return writeWhole(path, Invert(bytes));
}

char FirmwarePackage::SystemDateSeparator()
{
    // Quote marks enclose literal text in a Qt format and are skipped like letters and spaces;
    // "dd.MM.yyyy" yields a point.
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && !c.isSpace() && c.unicode() < 0x80 && c != QLatin1Char('\''))
            return char(c.unicode());
    }
    return '/';
}
