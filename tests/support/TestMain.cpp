#include <QApplication>
#include <gtest/gtest.h>

#include "platform/RegionalSettings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Regional() = TRegionalSettings{};
    return RUN_ALL_TESTS();
}
