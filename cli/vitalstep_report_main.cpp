#include "cli/ReportCommand.h"

#include <QGuiApplication>
#include <iostream>

int main(int argc, char** argv) {
    // No display is needed, only fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepQtNoticesOffStandardError();
    QGuiApplication application(argc, argv);
    return RunVitalstepReport(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                              std::cerr);
}
