#include <QApplication>
#include <gtest/gtest.h>

#include "ModalGuard.h"
#include "TempAppFolder.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TempAppFolder appFolder;
    QApplication app(argc, argv);
    ModalGuard::install();
    return RUN_ALL_TESTS();
}
