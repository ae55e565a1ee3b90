#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// The fuzz programs are built from the CMake list; a target missing there
// would never be fuzzed, one missing here would not be found.
TEST(FuzzTargets, everyTargetHasItsFuzzProgram)
{
    QStringList names;
    for (const FuzzTarget& target : fuzzTargets())
        names << QString::fromLatin1(target.name);
    EXPECT_EQ(names, QString::fromLatin1(VELMORA_FUZZ_TARGET_NAMES).split(u','));
}

// Fuzzing starts from what the program itself writes; a reader that refuses
// its own writer's output is a fault of its own.
TEST(FuzzTargets, everySeedIsAcceptedByItsReader)
{
    for (const FuzzTarget& target : fuzzTargets()) {
        const QList<QByteArray> seeds = target.seeds();
        EXPECT_FALSE(seeds.isEmpty()) << target.name;
        for (qsizetype i = 0; i < seeds.size(); ++i)
            EXPECT_TRUE(target.read(seeds[i])) << target.name << " seed " << i + 1;
    }
}

// Every input a fuzzer found goes through its reader again. The reader may
// refuse it; under the sanitizer runs any overrun or undefined behaviour
// stops the test.
TEST(FuzzTargets, everyInputAFuzzerFoundIsReadAgain)
{
    const QDir regressions(QStringLiteral(VELMORA_FUZZ_REGRESSIONS));
    ASSERT_TRUE(regressions.exists());
    int inputs = 0;
    for (const QString& folder : regressions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const FuzzTarget* target = findFuzzTarget(folder.toStdString());
        ASSERT_NE(target, nullptr) << "no fuzz target " << folder.toStdString();
        const QDir found(regressions.filePath(folder));
        for (const QString& name : found.entryList(QDir::Files)) {
            QFile file(found.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            SCOPED_TRACE(folder.toStdString() + "/" + name.toStdString());
            target->read(file.readAll());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}
