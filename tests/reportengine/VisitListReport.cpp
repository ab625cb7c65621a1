/*
 * Builds the visit sample report on Letter paper with half-inch margins: a page header, one detail
 * line per row and a summary band. Three BeforePrint hooks share the object's counters. The
 * report-level hook zeroes VisitCount and raises Passes at the start of each run. The detail hook
 * adds one per printed row, and the summary hook writes the count into Total's caption. A total
 * thus counts only the run in which it prints. MakeVisitDataSet and AddVisits supply rows whose
 * field names match the detail columns.
 */
#include "VisitListReport.h"

#include "MemoryDataSet.h"

namespace {

TFontSpec Arial(int size, bool bold = false) {
    TFontSpec font;
    font.Name = "Arial";
    font.Size = size;
    font.Bold = bold;
    return font;
}

// Layout positions below are written in screen pixels and turned into engine units here.
double Px(double pixels) {
    return PixelsToUnits(pixels);
}

} // namespace

TVisitListReport::TVisitListReport() {
    Report.Title = "Transaction Detail Report";
    Report.Page.PaperSize = TPaperSize::Letter;
    // 12.7 mm is half an inch.
    Report.Page.LeftMargin = Report.Page.TopMargin = Report.Page.RightMargin =
        Report.Page.BottomMargin = MillimetresToUnits(12.7);
    Report.Font = Arial(10);
    Report.FirstPageHeader = true;
    Report.PrintIfEmpty = false;
    // The hooks capture this, so a copy of the object would keep hooks that update the original's
    // counters and labels.
    Report.BeforePrint = [this] {
        VisitCount = 0;
        ++Passes;
    };

    TBand& header = Report.AddBand(TBandKind::PageHeader, Px(97));
    header.Frame.DrawBottom = true;
    header.Frame.Width = Px(2);
    // Each centred line spans the 720-pixel width in 14-point bold. The label's address is
    // returned so that Title and DateLine can be kept.
    auto centred = [&](double top, std::string caption) {
        TReportLabel& label = header.AddLabel(0, Px(top), Px(720), Px(23), std::move(caption));
        label.Alignment = TTextAlignment::Center;
        label.Font = Arial(14, true);
        return &label;
    };
    Title = centred(0, "Sample Fitness Club");
    centred(24, "Vitalstep Member Attendance Report");
    DateLine = centred(48, "For 11/01/26 through 11/30/26");
    // Right-aligned and auto-sized, so the page number and print date end at the header's right
    // edge whatever their length.
    auto rightAligned = [&](double top, TSysDataKind kind, std::string text) {
        TReportSysData& item =
            header.AddSysData(0, Px(top), Px(720), Px(17), kind, std::move(text));
        item.Alignment = TTextAlignment::Right;
        item.AutoSize = true;
    };
    rightAligned(0, TSysDataKind::PageNumber, "Page ");
    rightAligned(20, TSysDataKind::Date, "Printed ");
    // Left edges in pixels for the column headings, which are auto-sized from a 60-pixel start on
    // the header's last line at 79.
    const std::pair<double, const char*> headings[] = {{0, "Mbr #"},
                                                       {65, "Norvanta ID "},
                                                       {186, "Name"},
                                                       {418, "Visit Date"},
                                                       {514, "Visit Time"}};
    for (const auto& [left, caption] : headings) {
        TReportLabel& heading = header.AddLabel(Px(left), Px(79), Px(60), Px(15), caption);
        heading.AutoSize = true;
        heading.Font = Arial(9, true);
        heading.Role = TReportTextRole::ColumnHeader;
    }

    TBand& detail = Report.AddBand(TBandKind::Detail, Px(18));
    // Runs once for each detail line printed, giving the summary its count.
    detail.BeforePrint = [this](bool&) { ++VisitCount; };
    struct TColumn {
        const char* Field;
        double Left;
        double Width;
        bool AutoSize;
        const char* Format;
    };
    // Timestamp appears twice: the same value is shown once as a date and once as a time, through
    // the two display formats.
    const TColumn columns[] = {{"MemberNo", 0, 52, false, ""},
                               {"blue", 65, 107, false, ""},
                               {"FirstName", 187, 73, false, ""},
                               {"LastName", 271, 100, true, ""},
                               {"Timestamp", 419, 80, true, "mm/dd/yyyy"},
                               {"Timestamp", 515, 80, true, "hh:mm:ss"}};
    for (const TColumn& column : columns) {
        TReportDataField& field =
            detail.AddDataField(Px(column.Left), 0, Px(column.Width), Px(17), column.Field);
        field.Font = Arial(8);
        field.AutoSize = column.AutoSize;
        field.SetDisplayFormat(column.Format);
    }

    TBand& summary = Report.AddBand(TBandKind::Summary, Px(40));
    Total = &summary.AddLabel(Px(303), Px(12), Px(100), Px(17), "Total Visits  ");
    Total->AutoSize = true;
    Total->Font = Arial(9);
    // The caption is rebuilt each time the summary prints, so a second run never shows the first
    // run's total.
    summary.BeforePrint = [this](bool&) {
        Total->Caption = "Total Visits  " + std::to_string(VisitCount);
    };
}

// The field order here matches the order of the values AddVisits passes to AddRow.
TMemoryDataSet MakeVisitDataSet() {
    return TMemoryDataSet({"MemberNo", "blue", "FirstName", "LastName", "Timestamp"});
}

void AddVisits(TMemoryDataSet& data, int rows) {
    static const char* const firstNames[] = {"Margaret", "Harold", "Evelyn",   "Walter",
                                             "Dorothy",  "Eugene", "Beatrice", "Clarence"};
    static const char* const lastNames[] = {"Okonkwo-Lindqvist", "Baker",  "Nguyen",
                                            "Schmidt",           "Rossi",  "Kowalczyk",
                                            "Hernandez",         "O'Brien"};
    for (int i = 0; i < rows; ++i) {
        TDateTime day = 0;
        // The day of the month cycles 1 to 30: row 29 falls on day 30, and row 30 falls on day 1
        // again.
        TryEncodeDate(2026, 11, 1 + i % 30, day);
        // The first name changes every row and the last name every eight rows, so the pairs repeat
        // only after 64 rows. Row 9, for example, is Harold Baker, member 10001 + 9 = 10010, seen
        // at 15:03:57: hour 6 + 9, minute 63 mod 60, second 117 mod 60.
        data.AddRow({std::to_string(10001 + i), "VS" + std::to_string(4400000 + i * 7),
                     std::string(firstNames[i % 8]), std::string(lastNames[(i / 8) % 8]),
                     day + EncodeTime(6 + i % 14, (i * 7) % 60, (i * 13) % 60)});
    }
}
