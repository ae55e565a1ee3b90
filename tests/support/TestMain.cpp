#include <QApplication>
#include <gtest/gtest.h>

#include "TempAppFolder.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TempAppFolder appFolder;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
