/*
 * Lists and writes the report's page formats. The format names come from the export filter
 * registry. An export run loads the visits of the requested range into the report form, then hands
 * its report to the native file writer or to the filter whose name matches. TFilterRegistration
 * keeps the filters registered while a run uses them.
 */
#include "ReportPages.h"

#include "ReportRun.h"
#include "StreamProgress.h"
#include "filters/ExportOptions.h"
#include "report/ReportDet.h"
#include "report/UsageRange.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportExport.h"
#include "reportengine/ReportFilterRegistry.h"
#include "reportengine/ReportGenerator.h"

#include <QString>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Lower(const std::string& text) {
    // Goes through QString, so letters beyond ASCII are lowered too; "PDF" gives "pdf".
    return QString::fromStdString(text).toLower().toStdString();
}

std::string FilterFormatName(const TReportFilterEntry& entry) {
    // The CSS2 filter is told apart by its factory, compared with the one a default ExportOptions
    // names.
    return entry.FilterClass == ExportOptions().CSS2Options.FilterClass()
               ? "css2"
               : Lower(entry.DefaultExtension);
}

} // namespace

std::vector<std::string> PageFormatNames() {
    std::vector<std::string> names{"native"};
    for (const TReportFilterEntry& entry : ReportFilterRegistry().Entries())
        names.push_back(FilterFormatName(entry));
    return names;
}

int ExportReportPages(const TReportRequest& request, std::ostream& out, std::ostream& err) {
    // Constructed first: on a computer without a registered workstation it throws before any visit
    // is read or any file made.
    const TReportRun run;
    TfrmReportDetail form;
    if (!form.LoadVisits(request.FromDate, request.ToDate)) {
        err << ReportProgram << ": " << NoReportDataMessage << " No file was written.\n";
        return rcsNoData;
    }
    TStreamProgress progress(err);
    const std::string file = request.OutputFile.string();
    if (request.Format == "native") {
        TReportGenerator generator(form.Report);
        SaveNativeReport(generator, file, &progress);
    } else {
        for (const TReportFilterEntry& entry : ReportFilterRegistry().Entries())
            if (FilterFormatName(entry) == request.Format) {
                const std::unique_ptr<TReportExportFilter> filter = entry.FilterClass(file);
                ExportReport(form.Report, *filter, &progress);
            }
    }
    // The page-file formats leave the chosen name itself unused.
    std::error_code error;
    // A failed existence check counts as no file. For an absent out.html, the summary names "page
    // files in" and the absolute folder that name points into.
    const std::string written =
        fs::exists(request.OutputFile, error)
            ? file
            : "page files in " + fs::absolute(request.OutputFile).parent_path().string();
    out << "Total Visits " << form.VisitCount() << " on " << progress.Pages << " pages, "
        << AttendanceDateLine(request.FromDate, request.ToDate) << ": " << written << "\n";
    return rcsDone;
}

TFilterRegistration::TFilterRegistration() {
    RegisterExportFilters();
}

TFilterRegistration::~TFilterRegistration() {
    UnregisterExportFilters();
}
