#pragma once
// A visit list laid out like the club's attendance report (Letter, half-inch margins,
// 79-pixel page header with three centred title lines, page number and print date,
// 18-pixel column headings, 18-pixel detail lines, a summary with the running total), over
// any data set with the fields MemberNo, blue, FirstName, LastName and Timestamp. The
// engine's tests, the benchmark and the preview demo share it. It is the engine's own
// report rather than the attendance report of report/ because the engine sits below
// report/ and is built and tested without it; the report's tests use the real one.
#include "reportengine/Report.h"

class TReportDataSet;
class TMemoryDataSet;

struct TVisitListReport {
    TVisitListReport();
    TReport Report;
    TReportLabel* Title = nullptr;
    TReportLabel* DateLine = nullptr;
    TReportLabel* Total = nullptr;
    int VisitCount = 0;
    int Passes = 0;
};

// The sample's fields, in order.
TMemoryDataSet MakeVisitDataSet();
// Adds rows visits, each a different member with a name and a check-in time.
void AddVisits(TMemoryDataSet& data, int rows);
