#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

#include "ModalGuard.h"
#include "TempAppFolder.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Unbuffered, so that a test ended for its time limit still shows what
    // it reported before.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    TempAppFolder appFolder;
    QApplication app(argc, argv);
    ModalGuard::install();
    return RUN_ALL_TESTS();
}
