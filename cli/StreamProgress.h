#pragma once
#include "ReportCommand.h"
#include "reportengine/ReportPageSink.h"

#include <chrono>
#include <ostream>

// Progress on standard error, only for a report that takes a while, and at most once a
// second, so that short runs stay quiet and long ones do not flood a log.
class TStreamProgress final : public TReportProgress {
public:
    explicit TStreamProgress(std::ostream& err) : FErr(err) {}

    void Progress(int pagesDone, int done, int) override {
        Pages = pagesDone;
        const auto now = std::chrono::steady_clock::now();
        if (now - FLastReport < std::chrono::seconds(1))
            return;
        FLastReport = now;
        FErr << ReportProgram << ": " << pagesDone << " pages, " << done << " visits so far\n"
             << std::flush;
    }

    int Pages = 0;

private:
    std::ostream& FErr;
    // The first report comes a second after the start.
    std::chrono::steady_clock::time_point FLastReport = std::chrono::steady_clock::now();
};
