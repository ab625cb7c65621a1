#include "ReportProgramMain.h"

#include "ReportPages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>

int RunReportProgram(int argc, char** argv, const TReportParts& parts) {
    // The minimal platform with fonts reads the font configuration when the first text is
    // measured; the offscreen one reads it when it closes at the latest, a cost the
    // worksheet formats, which measure nothing, need not pay.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    KeepQtNoticesOffStandardError();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::unique_ptr<QCoreApplication> application =
        NeedsFonts(args) ? std::make_unique<QGuiApplication>(argc, argv)
                         : std::make_unique<QCoreApplication>(argc, argv);
    const TFilterRegistration filters;
    return RunVitalstepReport(args, std::cout, std::cerr, parts);
}
