#pragma once

#include <QString>
#include <QStringList>

// A read-only ini file that keeps the order of sections and lines as they
// stand in the file (QSettings sorts keys, which the advertisement line cannot
// live with). Like the Windows profile routines it reads the file afresh on
// every call, so edits made while the program runs count at the next read.
// Section and key names compare without regard to case; blanks around keys
// and values are dropped; lines starting with ';' or '#' are comments.
// Text is UTF-8 when it is valid UTF-8, else the PC's ANSI code page.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& fileName() const { return m_path; }
    bool exists() const;

    // Every "key=value" line of a section, in file order; empty when the
    // section or the file is missing.
    QStringList sectionLines(const QString& section) const;
    // The value of the first line of `section` whose key is `key`.
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // `value` read as a decimal integer; `fallback` when absent or not a number.
    int intValue(const QString& section, const QString& key, int fallback) const;

    // The same over text already in memory, for callers that hold the bytes.
    static QStringList sectionLinesOf(const QString& text, const QString& section);

private:
    QString readText() const;

    QString m_path;
};
