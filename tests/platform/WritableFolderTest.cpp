#include "WritableFolder.h"

#include "EnvironmentValue.h"
#include "ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

// A fresh home (with or without its documents folder) and one project folder
// that may be read-only or missing: the folder suggested is the project
// folder only while it takes files.
TEST(WritableFolder, suggestsTheProjectFolderOnlyWhenItTakesFiles)
{
    const struct {
        const char* name;
        const char* project; // inside the temporary folder; "" for none given
        bool readOnly;
        bool documents;
        const char* suggested; // inside the temporary folder
    } cases[] = {
        {"writable", "ProjFile", false, true, "ProjFile"},
        {"read-only, documents folder", "ProjFile", true, true, "home/Documents"},
        {"read-only, no documents folder", "ProjFile", true, false, "home"},
        {"missing", "NoSuch", false, true, "home/Documents"},
        {"none given", "", false, false, "home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const QDir root(dir.path());
        ASSERT_TRUE(root.mkpath("ProjFile"));
        ASSERT_TRUE(root.mkpath(c.documents ? "home/Documents" : "home"));
        const EnvironmentValue home("HOME", QFile::encodeName(root.filePath("home")));
        const EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")));
        const QString project = *c.project ? root.filePath(c.project) : QString();
        std::optional<ReadOnlyFolder> readOnly;
        if (c.readOnly) {
            readOnly.emplace(project);
            if (!readOnly->failure().isEmpty())
                GTEST_SKIP() << "no folder can be made read-only here: " << readOnly->failure().toStdString();
        }
        EXPECT_EQ(QDir::cleanPath(WritableFolder::suggest(project)).toStdString(),
                  root.filePath(c.suggested).toStdString());
    }
}
