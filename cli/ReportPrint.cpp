#include "ReportPrint.h"

#include "ReportRun.h"
#include "StreamProgress.h"
#include "report/ReportDet.h"
#include "report/UsageRange.h"
#include "reportengine/PrintQueue.h"
#include "reportengine/ReportGenerator.h"
#include "reportengine/ReportPrinter.h"

int PrintReportPages(const TReportRequest& request, std::ostream& out, std::ostream& err) {
    const TReportRun run;
    // The printer is looked for first: a wrong name in a scheduled job shows on the first
    // run, not only on the first day with visits.
    const std::string queue = FindPrintQueue(*request.Queue);
    TfrmReportDetail form;
    if (!form.LoadVisits(request.FromDate, request.ToDate)) {
        err << ReportProgram << ": " << NoReportDataMessage << " Nothing was printed.\n";
        return rcsNoData;
    }
    TStreamProgress progress(err);
    TReportPrinter printer(form.Report.Title, form.Report.Page.PaperWidth(),
                           form.Report.Page.PaperHeight());
    TReportGenerator generator(form.Report);
    const int job = printer.PrintOnQueue(queue, generator, &progress);
    out << "Total Visits " << form.VisitCount() << " on " << progress.Pages << " pages, "
        << AttendanceDateLine(request.FromDate, request.ToDate) << ": printer " << queue << ", job "
        << queue << "-" << job << "\n";
    return rcsDone;
}
