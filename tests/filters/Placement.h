#pragma once
// Drives a filter with texts placed at exact positions, given in micrometres so that a
// test can aim at whole pixels or twips.
#include "filters/Units.h"
#include "reportengine/ReportExportFilter.h"

#include <string>
#include <vector>

// Engine units for a micrometre position, exact enough to survive truncation.
inline double Engine(int micrometres) {
    return (micrometres + 0.5) * 254 * 0.03937L / 1000;
}

// The smallest micrometre value that `convert` turns into `units` (pixels, twips).
inline std::int32_t MicrometresFor(std::int32_t units, std::int32_t (*convert)(std::int32_t)) {
    std::int32_t low = 0, high = 100'000'000;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (convert(middle) < units)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
inline std::int32_t Px(std::int32_t pixels) {
    return MicrometresFor(pixels, ToPixels);
}
inline std::int32_t Tw(std::int32_t twips) {
    return MicrometresFor(twips, ToTwips);
}

struct TPlacedText {
    std::int32_t X = 0; // anchor, micrometres
    std::int32_t Y = 0; // top, micrometres
    std::string Text;
    const TFontSpec* Font = nullptr;
    TTextAlignment Alignment = TTextAlignment::Left;
    TColor Background = clWhite;
};
using TTestPage = std::vector<TPlacedText>;

constexpr int A4Width = 2100, A4Height = 2970;
constexpr int LetterWidth = 2159, LetterHeight = 2794;

// One whole export of the pages, on A4 unless told otherwise.
inline void ExportPages(TReportExportFilter& filter, const std::vector<TTestPage>& pages,
                        int paperWidth = A4Width, int paperHeight = A4Height) {
    filter.BeginExport(paperWidth, paperHeight, TFontSpec{});
    filter.ClosePage();
    for (const TTestPage& page : pages) {
        filter.OpenPage();
        for (const TPlacedText& t : page)
            filter.PlaceText(Engine(t.X), Engine(t.Y), *t.Font, t.Background, t.Alignment, t.Text);
        filter.ClosePage();
    }
    filter.EndExport();
}
