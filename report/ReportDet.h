#pragma once
// The attendance report: every check-in of the members enrolled in the Vitalstep
// programme between two dates, one line per visit, with the number of visits at the end.
#include "QueryDataSet.h"
#include "database/Query.h"
#include "platform/DateTime.h"
#include "report/UsageRange.h"
#include "reportengine/Report.h"

#include <string>

// Shown instead of a report when the range holds no visit.
inline constexpr const char* NoReportDataMessage = "There is no data for the selected dates.";

// The report definition with its query, for one request. It is never shown itself: the
// report engine previews, prints or exports its Report.
class TfrmReportDetail {
public:
    TfrmReportDetail();
    TfrmReportDetail(const TfrmReportDetail&) = delete;
    TfrmReportDetail& operator=(const TfrmReportDetail&) = delete;

    // Builds the report query for the range anew and opens it. When it finds no visit,
    // returns false and leaves the title lines alone; otherwise fills them (the club's
    // name and the date line) and returns true.
    bool LoadVisits(TDateTime fromDate, TDateTime toDate);

    // The detail lines of the latest pass over the data.
    int VisitCount() const { return FVisitCount; }

    TQuery Query;
    TReport Report;
    TBand* PageHeaderBand1 = nullptr;
    TBand* DetailBand1 = nullptr;
    TBand* SummaryBand1 = nullptr;
    TReportLabel* lblTitle = nullptr;
    TReportLabel* lblReportTitle = nullptr;
    TReportLabel* lblDate = nullptr;
    TReportLabel* lbltotCount = nullptr;

private:
    void CreatePageHeader();
    void CreateDetail();
    void CreateSummary();
    void ReportBeforePrint();
    void DetailBand1BeforePrint(bool& printBand);
    void SummaryBand1BeforePrint(bool& printBand);

    TQueryDataSet FData{Query};
    int FVisitCount = 0;
};
