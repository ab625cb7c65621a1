// Every export filter, driven the way the report engine drives it but with texts,
// positions, fonts, colours and alignments from the fuzzer (line breaks, bytes that are
// not UTF-8, texts far off the page and pages without texts included): an export into a
// writable directory always ends without an error and writes only into that directory.
#include "FuzzInput.h"
#include "FuzzTargets.h"
#include "filters/BMPFilter.h"
#include "filters/CSS2Filter.h"
#include "filters/HTMLFilter.h"
#include "filters/JPEGFilter.h"
#include "filters/PDFFilter.h"
#include "filters/RTFFilter.h"
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/XLSFilter.h"

#include <deque>

namespace fs = std::filesystem;

namespace {

const TReportExportFilterClass FilterClasses[] = {
    FilterClassOf<TWK1Filter>(),  FilterClassOf<TWQ1Filter>(),  FilterClassOf<TXLSFilter>(),
    FilterClassOf<TBMPFilter>(),  FilterClassOf<TJPEGFilter>(), FilterClassOf<TRTFFilter>(),
    FilterClassOf<THTMLFilter>(), FilterClassOf<TCSS2Filter>(), FilterClassOf<TPDFFilter>()};

TFontSpec FontFrom(TFuzzInput& in) {
    static const char* const names[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif",
                                        "Courier"};
    TFontSpec font;
    const std::uint8_t name = in.Byte();
    font.Name = name < 250 ? names[name % 5] : in.Text(12);
    font.Size = static_cast<int>(in.Int(1, 96));
    const std::uint8_t style = in.Byte();
    font.Bold = style & 1;
    font.Italic = style & 2;
    font.Underline = style & 4;
    font.StrikeOut = style & 8;
    font.Color = style & 16 ? static_cast<TColor>(in.Int(0, 0xFFFFFFFF)) : clBlack;
    return font;
}

// Engine units (tenths of a millimetre) from well off one side of the paper to well off
// the other, in quarters.
double Position(TFuzzInput& in, int paper) {
    return static_cast<double>(in.Int(-4 * (paper + 1000), 8 * (paper + 1000))) / 4.0;
}

} // namespace

void FuzzExportFilters(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    const TReportExportFilterClass filterClass = FilterClasses[in.Byte() % 9];
    static const int papers[][2] = {{2159, 2794}, {2100, 2970}, {2794, 2159}, {2159, 3556}};
    const std::uint8_t paperChoice = in.Byte();
    const int width =
        paperChoice < 200 ? papers[paperChoice % 4][0] : static_cast<int>(in.Int(1, 4000));
    const int height =
        paperChoice < 200 ? papers[paperChoice % 4][1] : static_cast<int>(in.Int(1, 4000));

    const fs::path own = FuzzScratch() / "export_filters";
    const fs::path directory = own / "export";
    fs::remove_all(directory);
    fs::create_directories(directory);
    const std::string extension = filterClass("")->DefaultExtension();
    std::unique_ptr<TReportExportFilter> filter =
        filterClass((directory / ("report." + extension)).string());

    // The engine keeps every font alive until the page that uses it is closed.
    std::deque<TFontSpec> fonts{FontFrom(in)};
    filter->BeginExport(width, height, fonts.front());
    filter->ClosePage();
    filter->OpenPage();
    for (int step = 0; step < 256 && !in.Empty(); ++step) {
        const std::uint8_t op = in.Byte();
        if (op < 16) {
            filter->ClosePage();
            filter->OpenPage();
        } else {
            if (op >= 224 && fonts.size() < 8)
                fonts.push_back(FontFrom(in));
            const TFontSpec& font = fonts[op % fonts.size()];
            const double x = Position(in, width);
            const double y = Position(in, height);
            const TColor background = op & 1 ? clWhite : static_cast<TColor>(in.Int(0, 0xFFFFFFFF));
            const auto alignment = static_cast<TTextAlignment>(in.Byte() % 3);
            filter->PlaceText(x, y, font, background, alignment, in.Text(48));
        }
    }
    filter->ClosePage();
    filter->EndExport();
    filter.reset();

    for (const fs::directory_entry& entry : fs::directory_iterator(own))
        FuzzCheck(entry.path().filename() == "export",
                  "an export wrote outside its directory: " + entry.path().string());
}
