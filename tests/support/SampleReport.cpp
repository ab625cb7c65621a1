/*
 * Sends a made-up attendance report to a TReportExportFilter in call order: BeginExport, then for
 * each page ClosePage, OpenPage and the page header, with detail rows in between, the total after
 * the last row, and a final ClosePage and EndExport. Positions are pixel offsets turned into
 * engine units, and SampleVisitTexts gives each row fixed texts that tests can look for in the
 * output.
 */
#include "SampleReport.h"

#include <cstdio>

namespace {

// Since 127 units are 12.7 mm, a unit is a tenth of a millimetre; 254 of them make an inch, which
// is split here into 96 pixels.
constexpr double EngineUnitsPerPixel = 254.0 / 96.0;
constexpr double Margin = 127; // 12.7 mm
// US Letter, 215.9 by 279.4 mm, in those units.
constexpr int PaperWidth = 2159, PaperHeight = 2794;

double X(double px) {
    return Margin + px * EngineUnitsPerPixel;
}

struct TFonts {
    TFontSpec Title{"Arial", 14, true};
    TFontSpec Normal{"Arial", 10};
    TFontSpec Heading{"Arial", 9, true};
    TFontSpec Detail{"Arial", 8};
    TFontSpec Total{"Arial", 9};
};

void PageHeader(TReportExportFilter& f, const TFonts& fonts, const TSampleReportShape& shape,
                int page) {
    const double top = Margin;
    auto at = [&](double px) { return top + px * EngineUnitsPerPixel; };
    f.PlaceText(X(360), at(0), fonts.Title, clWhite, TTextAlignment::Center, shape.ClubName);
    f.PlaceText(X(360), at(24), fonts.Title, clWhite, TTextAlignment::Center,
                "Vitalstep Member Attendance Report");
    f.PlaceText(X(360), at(48), fonts.Title, clWhite, TTextAlignment::Center,
                "For 11/01/26 through 12/01/26");
    f.PlaceText(X(720), at(0), fonts.Normal, clWhite, TTextAlignment::Right,
                "Page " + std::to_string(page));
    f.PlaceText(X(720), at(20), fonts.Normal, clWhite, TTextAlignment::Right, "Printed 12/12/2026");
    const char* headings[] = {"Mbr #", "Norvanta ID ", "Name", "Visit Date", "Visit Time"};
    const int lefts[] = {0, 65, 186, 418, 514};
    for (int i = 0; i < 5; ++i)
        f.PlaceText(X(lefts[i]), at(79), fonts.Heading, clWhite, TTextAlignment::Left, headings[i]);
}

} // namespace

std::array<std::string, 6> SampleVisitTexts(int i) {
    const char* firsts[] = {"Ana", "José", "Mary-Kate", "O'Neil", "Zoë"};
    const char* lasts[] = {"Smith", "Núñez", "Doe, Jr.", "O'Brien", "Ångström"};
    char number[16], blue[16], date[16], time[16];
    // For example, i = 7 gives "01002", "NV4000002", "Mary-Kate", "Núñez", "11/08/2026" and
    // "07:49:31"; three consecutive lines share one member number, and the last name changes every
    // five lines.
    std::snprintf(number, sizeof number, "%05d", 1000 + i / 3);
    std::snprintf(blue, sizeof blue, "NV%07d", 4000000 + i / 3);
    std::snprintf(date, sizeof date, "11/%02d/2026", 1 + i % 30);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", i % 24, (i * 7) % 60, (i * 13) % 60);
    return {number, blue, firsts[i % 5], lasts[(i / 5) % 5], date, time};
}

int ExportSampleReport(TReportExportFilter& f, const TSampleReportShape& shape) {
    const TFonts fonts;
    const double headerHeight = 97 * EngineUnitsPerPixel;
    const double rowHeight = 18 * EngineUnitsPerPixel;
    const double bottom = PaperHeight - Margin;
    f.BeginExport(PaperWidth, PaperHeight, fonts.Normal);
    int page = 0;
    double y = bottom; // forces the first page
    auto newPage = [&] {
        f.ClosePage();
        f.OpenPage();
        PageHeader(f, fonts, shape, ++page);
        y = Margin + headerHeight;
    };
    for (int i = 0; i < shape.Visits; ++i) {
        // Rows start at 383.6 units and are 47.625 apart, against a bottom of 2667, so a page
        // holds 47 rows; the default 100 visits fill pages of 47, 47 and 6 rows, and the function
        // returns 3.
        if (y + rowHeight > bottom)
            newPage();
        const auto texts = SampleVisitTexts(i);
        const int lefts[] = {0, 65, 187, 271, 419, 515};
        for (int k = 0; k < 6; ++k)
            f.PlaceText(X(lefts[k]), y, fonts.Detail, clWhite, TTextAlignment::Left, texts[k]);
        y += rowHeight;
    }
    // With no visits, the loop opens no page, so the total gets a page of its own; otherwise the
    // total moves to a new page when 40 pixels no longer fit below the last row.
    if (page == 0 || y + 40 * EngineUnitsPerPixel > bottom)
        newPage();
    f.PlaceText(X(303), y + 12 * EngineUnitsPerPixel, fonts.Total, clWhite, TTextAlignment::Left,
                "Total Visits  " + std::to_string(shape.Visits));
    f.ClosePage();
    f.EndExport();
    return page;
}
