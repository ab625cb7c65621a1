/*
 * Works out the printed sheet size from the page set-up and keeps a report's bands, one of each
 * kind.
 */
#include "Report.h"

#include <stdexcept>

namespace {

struct TSheet {
    double Width;
    double Height;
};

// This is the sheet as if upright: Letter is 8.5 by 11 inches, A4 is 210 by 297 mm, and Custom
// takes CustomWidth and CustomHeight.
TSheet UprightSheet(const TPageSetup& page) {
    switch (page.PaperSize) {
    case TPaperSize::Letter:
        return {InchesToUnits(8.5), InchesToUnits(11)};
    case TPaperSize::A4:
        return {MillimetresToUnits(210), MillimetresToUnits(297)};
    case TPaperSize::Custom:
        break;
    }
    return {page.CustomWidth, page.CustomHeight};
}

} // namespace

double TPageSetup::PaperWidth() const {
    const TSheet sheet = UprightSheet(*this);
    // Landscape swaps the upright sides, so an A4 sheet in landscape is 297 mm wide.
    return Orientation == TPaperOrientation::Portrait ? sheet.Width : sheet.Height;
}

double TPageSetup::PaperHeight() const {
    const TSheet sheet = UprightSheet(*this);
    return Orientation == TPaperOrientation::Portrait ? sheet.Height : sheet.Width;
}

TBand& TReport::AddBand(TBandKind kind, double height) {
    // A second band of the same kind throws before anything is added; each new band starts with
    // the report's base font.
    if (Band(kind))
        throw std::logic_error("a report has one band of each kind");
    FBands.push_back(std::make_unique<TBand>(kind, height, Font));
    return *FBands.back();
}

TBand* TReport::Band(TBandKind kind) const {
    for (const auto& band : FBands)
        if (band->Kind() == kind)
            return band.get();
    return nullptr;
}

double TReport::BandWidth() const {
    // With the default margins of 100 each, the band is the sheet's width less 200 units.
    return Page.PaperWidth() - Page.LeftMargin - Page.RightMargin;
}
