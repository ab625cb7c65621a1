#include "cli/ReportCommand.h"

#include <QCoreApplication>
#include <iostream>

// The text export runs here on Qt Core alone; every other run is handed to a helper.
int main(int argc, char** argv) {
    KeepQtNoticesOffStandardError();
    const QCoreApplication application(argc, argv);
    return RunVitalstepReport({argv + 1, argv + argc}, std::cout, std::cerr, {});
}
