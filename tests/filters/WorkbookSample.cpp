/*
 * Builds a list of visits and the in-memory data set that feeds the sample report, and exports
 * that report to a workbook through the real report engine. ShownDate and ShownTime format a
 * visit's date and time as month/day/year and hours:minutes:seconds.
 */
#include "WorkbookSample.h"

#include "filters/XLSXFilter.h"
#include "reportengine/ReportExport.h"

#include <cstdio>

TWorkbookSample::TWorkbookSample(int visits) {
    static const char* const firstNames[] = {"Margaret", "Harold", "Evelyn", "Walter"};
    static const char* const lastNames[] = {"Okonkwo-Lindqvist", "Baker", "Nguyen", "Rossi",
                                            "Kowalczyk"};
    // Encodes the first day of the visits' month; every visit's When is this value plus a day
    // offset and a time fraction.
    TDateTime november = 0;
    TryEncodeDate(2026, 11, 1, november);
    FVisits = {
        {{"00042", "VS\"1\"", "Anne \"Nan\"", "O'Brien <Jr> & Sons"}, november + 0.25},
        {{"00043", "", "Łukasz", "Żółć-Ñúñez"}, november + EncodeTime(23, 59, 59)},
        {{"00044", "VS3", "Δημήτρης", "王小明"}, november + 29},
    };
    // Filler starts after the three special visits, so its first member number is 20004. Days
    // cycle over 0 to 29, hours over 6 to 19, and first and last names repeat every 4 and 5
    // visits.
    for (int i = static_cast<int>(FVisits.size()); i < visits; ++i)
        FVisits.push_back({{std::to_string(20001 + i), "VS" + std::to_string(5500000 + i),
                            firstNames[i % 4], lastNames[i % 5]},
                           november + i % 30 + EncodeTime(6 + i % 14, i * 7 % 60, i * 13 % 60)});
    for (const TWorkbookVisit& visit : FVisits)
        FData.AddRow({visit.Texts[0], visit.Texts[1], visit.Texts[2], visit.Texts[3], visit.When});
    // The report points into this object's FData, so it can run only while this sample lives.
    Sample.Report.DataSet = &FData;
}

void TWorkbookSample::Export(const std::string& file) {
    TXLSXFilter filter(file);
    ExportReport(Sample.Report, filter);
}

std::string ShownDate(TDateTime when) {
    const TDateParts date = DecodeDate(when);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Month, date.Day, date.Year);
    return text;
}

std::string ShownTime(TDateTime when) {
    const TTimeParts time = DecodeTime(when);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
    return text;
}
