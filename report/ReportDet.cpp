#include "ReportDet.h"

void ShowAttendanceReport(QWidget*, bool, TDateTime, TDateTime) {
    // The report needs the club's tables and the report engine; until this build has
    // them the user is told so instead of getting an empty preview.
    throw EReportUnavailable("The attendance report is not available in this build.");
}
