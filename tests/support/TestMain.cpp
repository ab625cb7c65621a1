#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/RegionalSettings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program remembers folders and window places per user; a test run must neither
    // read the tester's own choices nor leave its own behind.
    QTemporaryDir configHome;
    if (configHome.isValid())
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Regional() = TRegionalSettings{};
    return RUN_ALL_TESTS();
}
