#pragma once
// The attendance report on the screen and on paper, for the entry dialog.
#include "platform/DateTime.h"

class QWidget;

// Runs the report for the range: a warning when it finds no visit, otherwise the modal
// preview (print false) or the print dialog and printing (print true). Returns when the
// preview is closed or the report printed; the report and its query are gone by then.
void ShowAttendanceReport(QWidget* owner, bool print, TDateTime fromDate, TDateTime toDate);
