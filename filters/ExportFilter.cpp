#include "ExportFilter.h"

#include "filters/ExportError.h"
#include "filters/Units.h"

#include <algorithm>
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
    size_t descents = 0;
    for (size_t i = 1; i < items.size(); ++i)
        descents += less(items[i], items[i - 1]);
    if (descents > 32) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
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

} // namespace

void MeasureItem(TReportItem& item) {
    const TTextSize size = TextMeasurer().Measure(*item.Font, item.Text);
    item.Width = PixelsToMicrometres(size.Width);
    item.Height = PixelsToMicrometres(size.Height);
    switch (item.Alignment) {
    case 1:
        item.TextLeft = item.Left - item.Width - RightAlignmentGap;
        break;
    case 2:
        item.TextLeft = item.Left - item.Width / 2;
        break;
    default:
        item.TextLeft = item.Left;
        break;
    }
}

TExportFilter::TExportFilter(const std::string& fileName) : TReportExportFilter(fileName) {}

TExportFilter::~TExportFilter() = default;

void TExportFilter::BeginExport(int paperWidth, int paperHeight, const TFontSpec&) {
    FActive = true;
    GroupByRows = true;
    Body.clear();
    PaperWidth = ToMicrometres(paperWidth);
    PaperHeight = ToMicrometres(paperHeight);
    FBodySpill.reset();
    OpenOutput();
}

void TExportFilter::ClosePage() {
    if (Items)
        FlushPage();
}

void TExportFilter::EndExport() {
    CloseOutput();
    Body.clear();
    Body.shrink_to_fit();
    FBodySpill.reset();
    FSpareItems.clear();
    FActive = false;
}

void TExportFilter::OpenPage() {
    Items.emplace();
}

void TExportFilter::PlaceText(double x, double y, const TFontSpec& font, TColor backgroundColor,
                              int alignment, const std::string& text) {
    ++ItemSequence;
    // The items of the pages before serve again: a long report has hundreds of thousands.
    std::unique_ptr<TReportItem> item;
    if (FSpareItems.empty()) {
        item = std::make_unique<TReportItem>();
    } else {
        item = std::move(FSpareItems.back());
        FSpareItems.pop_back();
        item->Row = 0;
    }
    item->Top = ToMicrometres(y);
    item->Left = ToMicrometres(x);
    item->Text.assign(text);
    item->Font = &font;
    item->BackgroundColor = backgroundColor;
    item->Alignment = static_cast<std::uint8_t>(alignment);
    item->Sequence = ItemSequence;
    if (NeedsMeasures(item->Alignment)) {
        MeasureItem(*item);
    } else {
        item->Width = item->Height = 0;
        item->TextLeft = item->Left;
    }
    if (!Items)
        Items.emplace();
    Items->push_back(std::move(item));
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
        if (std::fflush(spill) != 0 || std::fseek(spill, 0, SEEK_SET) != 0)
            throw EExportError("Unable to read the temporary file for \"" + FFileName + "\". " +
                               std::strerror(errno));
        std::string block(1 << 16, '\0');
        size_t n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), spill)) > 0)
            Output->Write(std::string_view(block.data(), n));
        if (std::ferror(spill))
            throw EExportError("Unable to read the temporary file for \"" + FFileName + "\".");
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
    BandCount = 0;
    PageNumber = 0;
    Items.reset();
    Output = std::make_unique<TOutputFile>(FFileName);
}

void TExportFilter::CloseOutput() {
    if (Output)
        Output->Close();
}

void TExportFilter::GroupRows() {
    auto& items = *Items;
    // The sort keys are the eight-digit Top and Left; comparing the numbers gives the
    // same order as comparing the keys' text.
    StableSortNearlySorted(items, [](const auto& a, const auto& b) {
        return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
    });
    std::int32_t row = 0;
    for (size_t i = 0; i < items.size(); ++row) {
        const std::int32_t limit = items[i]->Top + RowTolerance;
        while (i < items.size() && items[i]->Top < limit)
            items[i++]->Row = row;
    }
    StableSortNearlySorted(items, [](const auto& a, const auto& b) {
        return a->Row != b->Row ? a->Row < b->Row : a->Left < b->Left;
    });
}

void TExportFilter::FlushPage() {
    GroupRows();
    auto& items = *Items;
    if (items.empty()) {
        Items.reset();
        return;
    }
    BeginPage();
    for (size_t i = 0; i < items.size();) {
        BeginBand();
        TReportBand band;
        const std::int32_t row = items[i]->Row;
        while (i < items.size() && (!GroupByRows || items[i]->Row == row))
            band.push_back(items[i++].get());
        WriteBand(band);
        EndBand();
    }
    EndPage();
    for (auto& item : items)
        FSpareItems.push_back(std::move(item));
    Items.reset();
}
