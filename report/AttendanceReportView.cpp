#include "AttendanceReportView.h"

#include "ReportDet.h"
#include "config/Warning.h"
#include "reportengine/ReportPreview.h"

void ShowAttendanceReport(QWidget* owner, bool print, TDateTime fromDate, TDateTime toDate) {
    // Lives for this request only and goes with it on every path, errors included.
    TfrmReportDetail form;
    if (!form.LoadVisits(fromDate, toDate)) {
        ShowWarning(NoReportDataMessage);
        return;
    }
    if (print)
        PrintReport(form.Report, owner);
    else
        PreviewReport(form.Report, owner);
}
