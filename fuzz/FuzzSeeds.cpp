// Writes the seeds of every target, as the program's own writers make them,
// to DIR/<name>/seed-<n>: fuzz_seeds DIR.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    // Set before the application is made, because Qt chooses its platform plugin while
    // constructing QGuiApplication; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const FuzzTarget& target : fuzzTargets()) {
        const QString folder = out.filePath(QString::fromLatin1(target.name));
        // An existing folder is fine here; one that cannot be made shows up as a failed open
        // below.
        QDir().mkpath(folder);
        const QList<QByteArray> seeds = target.seeds();
        for (qsizetype i = 0; i < seeds.size(); ++i) {
            // Numbering starts at 1, so two seeds become seed-1 and seed-2, and a rerun overwrites
            // them.
            QFile file(QStringLiteral("%1/seed-%2").arg(folder).arg(i + 1));
            if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) != seeds[i].size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
