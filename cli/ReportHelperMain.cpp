#include "ReportHelperMain.h"

#include <QGuiApplication>
#include <iostream>

int RunReportHelper(int argc, char** argv, const TReportParts& parts) {
    // The minimal platform with fonts reads the font configuration when the first text is
    // measured; the offscreen one reads it when it closes at the latest, a cost the
    // worksheet formats, which measure nothing, need not pay.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    KeepQtNoticesOffStandardError();
    const QGuiApplication application(argc, argv);
    return RunVitalstepReport({argv + 1, argv + argc}, std::cout, std::cerr, parts);
}
