/*
 * Joins the target groups into one table searched by name, and hands path-taking readers their
 * input through a temporary folder.
 */
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

std::span<const FuzzTarget> fuzzTargets()
{
    // Built on the first call and not changed afterwards, so the span and the pointers into it
    // stay valid.
    static const QList<FuzzTarget> targets = [] {
        QList<FuzzTarget> all;
        addDocumentTargets(all);
        addRichTextTargets(all);
        addLineTargets(all);
        addPictureTargets(all);
        return all;
    }();
    return {targets.cbegin(), targets.cend()};
}

const FuzzTarget* findFuzzTarget(std::string_view name)
{
    for (const FuzzTarget& target : fuzzTargets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

QString fuzzScratchFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/velmora-fuzz-XXXXXX"));
    return folder.path();
}

QString fuzzScratchFile(const QString& name, const QByteArray& bytes)
{
    // The same name gives the same path, so a later call replaces the earlier input.
    const QString path = fuzzScratchFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the scratch file %s", qPrintable(path));
    return path;
}

void fuzzTouch(const QByteArray& bytes)
{
    char folded = 0;
    for (const char byte : bytes)
        folded = char(folded ^ byte);
    // Storing the folded byte in a static atomic keeps the compiler from dropping the reads.
    static std::atomic<char> sink;
    sink.store(folded, std::memory_order_relaxed);
}
