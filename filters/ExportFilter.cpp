/*
 * Collects a page's placed texts into reused items, measuring those whose alignment the format
 * wants measured, and on ClosePage sorts them into rows by position and hands them to WriteBand,
 * one band per row or the whole page as one. BeginExport opens Output and resets the counters,
 * ClosePage writes each page, and EndExport commits the file and frees the buffers. Bytes
 * collected by BufferText stay in Body until they reach BodyMemoryLimit, then move to a temporary
 * file that WriteBody copies out ahead of Body.
 */
#include "ExportFilter.h"

#include "filters/ExportError.h"
#include "filters/Units.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {
// Items on one row lie within this distance (micrometres) of the row's topmost item.
constexpr std::int32_t RowTolerance = 20;
// Right-aligned text sits this far (micrometres) left of its measured extent.
constexpr std::int32_t RightAlignmentGap = 2000;
// Sorts stably. A page's texts arrive nearly in order (only a few header texts out of
// place), where moving each out-of-place item back to its place beats a full merge sort;
// the result is the same, as both keep equal items in their order.
template <typename TItems, typename TLess> void StableSortNearlySorted(TItems& items, TLess less) {
    // Counts adjacent pairs out of order; more than 32 such descents goes to std::stable_sort
    // instead, since each moved item may shift many others.
    size_t descents = 0;
    for (size_t i = 1; i < items.size(); ++i)
        descents += less(items[i], items[i - 1]);
    if (descents > 32) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    // An item smaller than its neighbour moves back past every larger item and stops at the first
    // that is not larger, so equal keys keep their order: keys 1,3,2,4 move only the 2.
    for (size_t i = 1; i < items.size(); ++i) {
        if (!less(items[i], items[i - 1]))
            continue;
        auto item = std::move(items[i]);
        size_t at = i;
        for (; at > 0 && less(item, items[at - 1]); --at)
            items[at] = std::move(items[at - 1]);
        items[at] = std::move(item);
    }
}

// PixelsToMicrometres of the usual measured extents, converted once: its long double
// arithmetic costs as much as the rest of placing a text, and every text is measured.
// Filled before main (at namespace scope, so a lookup checks no initialisation guard).
const std::array<std::int32_t, 4096> UsualExtentMicrometres = [] {
    std::array<std::int32_t, 4096> table{};
    for (size_t pixels = 0; pixels < table.size(); ++pixels)
        table[pixels] = PixelsToMicrometres(static_cast<std::int32_t>(pixels));
    return table;
}();

// Pixel counts from 0 to 4095 come from the table; a negative or larger count is converted
// directly by the same function.
std::int32_t ExtentMicrometres(std::int32_t pixels) {
    if (pixels >= 0 && static_cast<size_t>(pixels) < UsualExtentMicrometres.size())
        return UsualExtentMicrometres[static_cast<size_t>(pixels)];
    return PixelsToMicrometres(pixels);
}

} // namespace

void MeasureItem(TReportItem& item) {
    const TTextSize size = TextMeasurer().Measure(*item.Font, item.Text);
    item.Width = ExtentMicrometres(size.Width);
    item.Height = ExtentMicrometres(size.Height);
    // TextLeft is the seen left edge derived from the anchor Left: with Left 50000 and Width
    // 12000, a right-aligned text gets 50000 − 12000 − 2000 = 36000 and a centred one 44000.
    switch (item.Alignment) {
    case TTextAlignment::Right:
        item.TextLeft = item.Left - item.Width - RightAlignmentGap;
        break;
    case TTextAlignment::Center:
        item.TextLeft = item.Left - item.Width / 2;
        break;
    case TTextAlignment::Left:
        item.TextLeft = item.Left;
        break;
    }
}

TExportFilter::TExportFilter(const std::string& fileName) : TReportExportFilter(fileName) {}

TExportFilter::~TExportFilter() = default;

void TExportFilter::BeginExport(int paperWidth, int paperHeight, const TFontSpec&) {
    FActive = true;
    // Set back to true at every export, so a format that wants a page as one band must clear it
    // after this has run.
    GroupByRows = true;
    Body.clear();
    PaperWidth = ToMicrometres(paperWidth);
    PaperHeight = ToMicrometres(paperHeight);
    FBodySpill.reset();
    BandCount = 0;
    PageNumber = 0;
    FItemCount = 0;
    OpenOutput();
    for (size_t alignment = 0; alignment < FMeasuredAlignments.size(); ++alignment)
        FMeasuredAlignments[alignment] = NeedsMeasures(static_cast<TTextAlignment>(alignment));
}

void TExportFilter::ClosePage() {
    // A page with no texts writes nothing and skips BeginPage, so PageNumber does not count it.
    if (FItemCount > 0)
        FlushPage();
}

void TExportFilter::EndExport() {
    CloseOutput();
    Body.clear();
    Body.shrink_to_fit();
    FBodySpill.reset();
    FItems.clear();
    FItems.shrink_to_fit();
    FItemCount = 0;
    FActive = false;
}

void TExportFilter::OpenPage() {
    FItemCount = 0;
}

void TExportFilter::PlaceText(double x, double y, const TFontSpec& font, TColor backgroundColor,
                              TTextAlignment alignment, const std::string& text) {
    // BeginPage resets ItemSequence as the previous page is flushed, so a page's texts number from
    // 1 in arrival order.
    ++ItemSequence;
    // A new item is added only when every stored one is in use; otherwise a stored item is reused
    // along with its text's capacity.
    if (FItemCount == FItems.size())
        FItems.emplace_back();
    TReportItem& item = FItems[FItemCount++];
    item.Row = 0;
    // The texts of a row arrive one after the other, at the same height.
    if (y != FLastY) {
        FLastY = y;
        FLastTop = ToMicrometres(y);
    }
    item.Top = FLastTop;
    item.Left = ToMicrometres(x);
    item.Text.assign(text);
    item.Font = &font;
    item.BackgroundColor = backgroundColor;
    item.Alignment = alignment;
    item.Sequence = ItemSequence;
    item.Info = FNextInfo;
    FNextInfo = {};
    if (FMeasuredAlignments[static_cast<std::size_t>(alignment)]) {
        MeasureItem(item);
    } else {
        item.Width = item.Height = 0;
        item.TextLeft = item.Left;
    }
}

void TExportFilter::WriteText(std::string_view s) {
    Output->Write(s);
}

void TExportFilter::BufferText(std::string_view s) {
    Body.append(s);
    if (Body.size() >= BodyMemoryLimit)
        SpillBody();
}

void TExportFilter::SpillBody() {
    const auto fail = [this](const char* what) {
        throw EExportError(std::string(what) + " for \"" + FFileName + "\". " +
                           std::strerror(errno));
    };
    // The temporary file is created on the first spill only, and later spills append to it; the
    // message carries errno's text for the failed call.
    if (!FBodySpill) {
        FBodySpill.reset(std::tmpfile());
        if (!FBodySpill)
            fail("Cannot create a temporary file");
    }
    if (std::fwrite(Body.data(), 1, Body.size(), FBodySpill.get()) != Body.size())
        fail("Unable to write the temporary file");
    Body.clear();
}

void TExportFilter::WriteBody() {
    if (FBodySpill) {
        std::FILE* spill = FBodySpill.get();
        // C needs a flush or seek between writing and reading an update stream; both are done
        // here, the seek returning to the first spilled byte.
        if (std::fflush(spill) != 0 || std::fseek(spill, 0, SEEK_SET) != 0)
            throw EExportError("Unable to read the temporary file for \"" + FFileName + "\". " +
                               std::strerror(errno));
        std::string block(1 << 16, '\0');
        size_t n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), spill)) > 0)
            Output->Write(std::string_view(block.data(), n));
        if (std::ferror(spill))
            throw EExportError("Unable to read the temporary file for \"" + FFileName + "\".");
        // Closing the spill removes the file; Body, holding the most recent bytes, is written
        // after the spilled ones so the order is kept.
        FBodySpill.reset();
    }
    Output->Write(Body);
}

void TExportFilter::EndBand() {
    ++BandCount;
}

void TExportFilter::BeginPage() {
    ++PageNumber;
    ItemSequence = 0;
}

void TExportFilter::OpenOutput() {
    Output = std::make_unique<TReplacingFile>(FFileName);
}

void TExportFilter::CloseOutput() {
    if (Output)
        Output->Commit();
}

namespace {
// Sort keys of two numbers, the first deciding: the second, moved into the unsigned
// range, fills the low half.
std::int64_t PairKey(std::int32_t first, std::int32_t second) {
    // PairKey(100, -5) puts 0x7FFFFFFB in the low half and PairKey(100, 5) puts 0x80000005, so -5
    // sorts first; any change in first outweighs the whole low half.
    return static_cast<std::int64_t>(first) * (std::int64_t{1} << 32) +
           (static_cast<std::uint32_t>(second) ^ 0x80000000u);
}
} // namespace

void TExportFilter::GroupRows() {
    auto& order = FOrder;
    order.clear();
    for (size_t i = 0; i < FItemCount; ++i)
        order.push_back({PairKey(FItems[i].Top, FItems[i].Left), &FItems[i]});
    const auto less = [](const TOrderEntry& a, const TOrderEntry& b) { return a.Key < b.Key; };
    StableSortNearlySorted(order, less);
    std::int32_t row = 0;
    // A row starts at the topmost unassigned item and takes every following item whose Top is
    // below that Top plus 20: tops 1000, 1015 and 1030 give rows 0, 0 and 1.
    for (size_t i = 0; i < order.size(); ++row) {
        const std::int32_t limit = order[i].Item->Top + RowTolerance;
        for (; i < order.size() && order[i].Item->Top < limit; ++i) {
            order[i].Item->Row = row;
            // Rekeyed by row and Left and sorted again, so texts of one row whose tops differ
            // slightly still come out left to right.
            order[i].Key = PairKey(row, order[i].Item->Left);
        }
    }
    StableSortNearlySorted(order, less);
    FPage.clear();
    for (const TOrderEntry& entry : order)
        FPage.push_back(entry.Item);
}

void TExportFilter::FlushPage() {
    if (ArrivalOrder) {
        FPage.clear();
        for (size_t i = 0; i < FItemCount; ++i)
            FPage.push_back(&FItems[i]);
    } else {
        GroupRows();
    }
    BeginPage();
    // Arrival order, or GroupByRows cleared, gives the whole page to WriteBand between a single
    // BeginBand and EndBand; otherwise WriteBands gives each row its own band.
    if (ArrivalOrder || !GroupByRows) {
        BeginBand();
        WriteBand(FPage);
        EndBand();
    } else {
        WriteBands();
    }
    EndPage();
    FItemCount = 0;
}

void TExportFilter::WriteBands() {
    for (size_t i = 0; i < FPage.size();) {
        BeginBand();
        FBand.clear();
        // Takes the run of consecutive items sharing one Row; because GroupRows sorted FPage by
        // row, each run is a whole row.
        const std::int32_t row = FPage[i]->Row;
        for (; i < FPage.size() && FPage[i]->Row == row; ++i)
            FBand.push_back(FPage[i]);
        WriteBand(FBand);
        EndBand();
    }
}
