#include "ReportDet.h"

#include "club/ClubTables.h"
#include "config/TlsIniFile.h"

namespace {

TFontSpec Arial(int points, bool bold = false) {
    TFontSpec font;
    font.Name = "Arial";
    font.Size = points;
    font.Bold = bold;
    return font;
}

// The layout is drawn in screen pixels at 96 per inch.
constexpr double Px(double pixels) {
    return PixelsToUnits(pixels);
}

constexpr double BandWidth = 720; // 7.5 inches: Letter less two half-inch margins

const char TotalCaption[] = "Total Visits  ";

// The first title line. A club without a name, or a run whose configuration store could
// not be created, leaves the line empty rather than printing something invented.
std::string ClubName() {
    const TtlsIniFile* store = IniFile();
    return store ? store->ReadString("General", "ClubName") : std::string();
}

} // namespace

TfrmReportDetail::TfrmReportDetail() {
    Query.SetDatabaseName(ClubTables::AliasName);

    Report.Title = "Transaction Detail Report";
    TPageSetup& page = Report.Page;
    page.PaperSize = TPaperSize::Letter;
    page.Orientation = TPaperOrientation::Portrait;
    page.LeftMargin = page.TopMargin = page.RightMargin = page.BottomMargin =
        MillimetresToUnits(12.7);
    Report.Font = Arial(10);
    Report.PreviewZoom = TPreviewZoom::FitPage;
    Report.Zoom = 100;
    Report.FirstPageHeader = true;
    Report.PrintIfEmpty = false;
    Report.DataSet = &FData;
    Report.BeforePrint = [this] { ReportBeforePrint(); };

    CreatePageHeader();
    CreateDetail();
    CreateSummary();
}

void TfrmReportDetail::CreatePageHeader() {
    PageHeaderBand1 = &Report.AddBand(TBandKind::PageHeader, Px(97));
    PageHeaderBand1->Color = clWhite;
    PageHeaderBand1->Frame.DrawBottom = true;
    PageHeaderBand1->Frame.Width = Px(2);
    PageHeaderBand1->Frame.Color = clBlack;

    auto titleLine = [this](double top, std::string caption) {
        TReportLabel& label =
            PageHeaderBand1->AddLabel(0, Px(top), Px(BandWidth), Px(23), std::move(caption));
        label.Alignment = TTextAlignment::Center;
        label.Font = Arial(14, true);
        return &label;
    };
    lblTitle = titleLine(0, "");
    lblReportTitle = titleLine(24, "Vitalstep Member Attendance Report");
    lblDate = titleLine(48, "");

    // Anchored at their right edge, growing to the left with the number and the date.
    auto rightAligned = [this](double top, TSysDataKind kind, std::string text) {
        TReportSysData& item =
            PageHeaderBand1->AddSysData(0, Px(top), Px(BandWidth), Px(17), kind, std::move(text));
        item.Alignment = TTextAlignment::Right;
        item.AutoSize = true;
        item.Font = Arial(10);
    };
    rightAligned(0, TSysDataKind::PageNumber, "Page ");
    rightAligned(20, TSysDataKind::Date, "Printed ");

    const std::pair<double, const char*> headings[] = {{0, "Mbr #"},
                                                       {65, "Norvanta ID "},
                                                       {186, "Name"},
                                                       {418, "Visit Date"},
                                                       {514, "Visit Time"}};
    for (const auto& [left, caption] : headings) {
        TReportLabel& heading = PageHeaderBand1->AddLabel(Px(left), Px(79), 0, Px(15), caption);
        heading.AutoSize = true;
        heading.Font = Arial(9, true);
        // Told apart from the titles, so that an export that makes a table of the report
        // takes them as the table's headings.
        heading.Role = TReportTextRole::ColumnHeader;
    }
}

void TfrmReportDetail::CreateDetail() {
    DetailBand1 = &Report.AddBand(TBandKind::Detail, Px(18));
    DetailBand1->BeforePrint = [this](bool& printBand) { DetailBand1BeforePrint(printBand); };
    struct TColumn {
        const char* Field;
        double Left;
        double Width; // 0: grows with the text
        const char* Format;
    };
    const TColumn columns[] = {{"MemberNo", 0, 52, ""},
                               {"blue", 65, 107, ""},
                               {"FirstName", 187, 73, ""},
                               {"LastName", 271, 0, ""},
                               {"Timestamp", 419, 0, "mm/dd/yyyy"},
                               {"Timestamp", 515, 0, "hh:mm:ss"}};
    for (const TColumn& column : columns) {
        TReportDataField& field =
            DetailBand1->AddDataField(Px(column.Left), 0, Px(column.Width), Px(17), column.Field);
        field.Font = Arial(8);
        field.Alignment = TTextAlignment::Left;
        field.AutoSize = column.Width == 0;
        field.SetDisplayFormat(column.Format);
    }
}

void TfrmReportDetail::CreateSummary() {
    SummaryBand1 = &Report.AddBand(TBandKind::Summary, Px(40));
    SummaryBand1->BeforePrint = [this](bool& printBand) { SummaryBand1BeforePrint(printBand); };
    lbltotCount = &SummaryBand1->AddLabel(Px(303), Px(12), 0, Px(15), TotalCaption);
    lbltotCount->AutoSize = true;
    lbltotCount->Font = Arial(9);
}

bool TfrmReportDetail::LoadVisits(TDateTime fromDate, TDateTime toDate) {
    Query.Close();
    Query.SQL() = ClubTables::ReportQuerySql(fromDate, toDate);
    Query.Open();
    if (Query.Eof())
        return false;
    lblTitle->Caption = ClubName();
    lblDate->Caption = AttendanceDateLine(fromDate, toDate);
    return true;
}

// Every pass (each preview rendering, each printing or export) counts from nothing, so
// the total always matches the lines that pass printed.
void TfrmReportDetail::ReportBeforePrint() {
    FVisitCount = 0;
}

void TfrmReportDetail::DetailBand1BeforePrint(bool&) {
    ++FVisitCount;
}

void TfrmReportDetail::SummaryBand1BeforePrint(bool&) {
    lbltotCount->Caption = TotalCaption + std::to_string(FVisitCount);
}
