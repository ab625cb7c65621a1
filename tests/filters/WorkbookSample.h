#pragma once
// The engine's sample report, laid out like the attendance report, over visits that
// also put a workbook's text cells to the test: member numbers with leading zeros,
// quotes, "<", "&" and letters from outside Latin-1. Exported through the real engine,
// so the workbook filter gets every text's part of the report as it does in use.
#include "tests/reportengine/MemoryDataSet.h"
#include "tests/reportengine/VisitListReport.h"

#include <array>
#include <string>
#include <vector>

struct TWorkbookVisit {
    std::array<std::string, 4> Texts; // member number, programme id, first and last name
    TDateTime When;
};

class TWorkbookSample {
public:
    // The special visits first, then plain ones up to visits in all.
    explicit TWorkbookSample(int visits);
    const std::vector<TWorkbookVisit>& Visits() const { return FVisits; }
    // Exports the report to file through the workbook filter.
    void Export(const std::string& file);
    TVisitListReport Sample;

private:
    std::vector<TWorkbookVisit> FVisits;
    TMemoryDataSet FData = MakeVisitDataSet();
};

// "mm/dd/yyyy" and "hh:mm:ss" of a visit, as a spreadsheet shows its date and time cells.
std::string ShownDate(TDateTime when);
std::string ShownTime(TDateTime when);
