#pragma once
// The attendance report: the visits of the enrolled members between two dates, shown
// in the report preview or printed.
#include "platform/DateTime.h"

#include <stdexcept>

class QWidget;

struct EReportUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Modal: returns when the preview is closed or the report has been printed.
void ShowAttendanceReport(QWidget* owner, bool print, TDateTime fromDate, TDateTime toDate);
