#include "ImageFilter.h"

#include "filters/ExportError.h"
#include "filters/FilterHelpers.h"
#include "filters/JPEGWriter.h"
#include "filters/Units.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

int BitsPerPixel(TPixelFormat format) {
    switch (format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf15bit:
        return 15;
    case TPixelFormat::pf16bit:
        return 16;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pf32bit:
        return 32;
    }
    return 8;
}

[[noreturn]] void FileError(const std::string& imageFileName) {
    throw EExportError("File Error: " + imageFileName);
}

// The pixel size that a measured size in micrometres came from. The way through
// micrometres loses a pixel, and a rectangle one pixel short would cut off the last
// column of the text, where these fonts put ink: a "0" would read as a "C".
int MeasuredPixels(std::int32_t micrometres) {
    const int pixels = ToPixels(micrometres);
    return PixelsToMicrometres(pixels + 1) == micrometres ? pixels + 1 : pixels;
}

// The pixel rectangle of an item's text on the page image.
TPixelRect ItemRectangle(const TReportItem& item) {
    const int width = MeasuredPixels(item.Width);
    const int height = MeasuredPixels(item.Height);
    // Laid from the anchor, a right-aligned text at the right margin would run past the
    // page's edge.
    const int left = AlignedLeft(ToPixels(item.Left), width, item.Alignment);
    const int top = ToPixels(item.Top);
    return {left, top, left + width, top + height};
}

} // namespace

TImageFilter::TImageFilter(const std::string& fileName, const TImageFilterOptions& options)
    : TExportFilter(fileName), FOptions(options) {}

void TImageFilter::OpenOutput() {
    FImages = {};
    GroupByRows = false;
    // A later text is drawn over an earlier one, as on the page.
    ArrivalOrder = true;
}

void TImageFilter::CloseOutput() {
    FPage.reset();
    FImages.Commit();
}

void TImageFilter::BeginPage() {
    TExportFilter::BeginPage();
    // Paper smaller than a pixel still gives an image, of one pixel, which can be saved.
    const int width = std::max(1, ToPixels(PaperWidth));
    const int height = std::max(1, ToPixels(PaperHeight));
    if (FPage && FPage->Width() == width && FPage->Height() == height)
        FPage->Clear();
    else
        FPage = std::make_unique<TPageCanvas>(width, height, BitsPerPixel(FOptions.PixelFormat));
}

void TImageFilter::WriteBand(const TReportBand& band) {
    TExportFilter::WriteBand(band);
    for (const TReportItem* item : band)
        FPage->DrawText(ItemRectangle(*item), *item->Font, item->Text, item->Alignment,
                        item->BackgroundColor);
}

void TImageFilter::EndPage() {
    SavePage(PageFileName());
    TExportFilter::EndPage();
}

void TImageFilter::SaveAsBitmap(const std::string& imageFileName) {
    StageImage(imageFileName, FPage->BitmapBytes());
}

void TImageFilter::SaveAsJPEG(const std::string& imageFileName) {
    StageImage(imageFileName, CompressJPEG(FPage->Width(), FPage->Height(), FPage->RgbPixels()));
}

void TImageFilter::StageImage(const std::string& imageFileName, std::string_view bytes) {
    if (bytes.empty())
        FileError(imageFileName);
    try {
        TReplacingFile& file = FImages.Add(imageFileName);
        file.Write(bytes);
        file.Finish();
    } catch (const EFileError&) {
        FileError(imageFileName);
    }
}

std::string TImageFilter::ChosenExtension() const {
    return std::filesystem::path(FFileName).extension().string();
}

std::string TImageFilter::PageFileName() const {
    const std::filesystem::path chosen = std::filesystem::absolute(FFileName);
    if (FOptions.UseFileName)
        return NumberedFileName(chosen.string(), PageNumber, true);
    char name[16];
    std::snprintf(name, sizeof name, "IMG%04d", PageNumber);
    return (chosen.parent_path() / (name + ChosenExtension())).string();
}
