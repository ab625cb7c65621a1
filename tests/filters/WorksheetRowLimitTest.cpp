#include "WorksheetBytes.h"
#include "filters/ExportError.h"
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/XLSFilter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>

namespace {

struct TRowLimit {
    std::string Name;
    std::function<std::unique_ptr<TExportFilter>(const std::string&)> Make;
    int Capacity;
    unsigned LabelType;
    size_t RowOffset; // of the row field in the label body
    std::string Message;
};

const TRowLimit Limits[] = {
    {"XLS", [](const std::string& f) { return std::make_unique<TXLSFilter>(f); }, 16384, 0x0204, 0,
     "The report has more rows than an Excel File can hold (16384)."},
    {"WK1", [](const std::string& f) { return std::make_unique<TWK1Filter>(f); }, 32768, 0x0F, 3,
     "The report has more rows than a Lotus 123 File can hold (32768)."},
    {"WQ1", [](const std::string& f) { return std::make_unique<TWQ1Filter>(f); }, 32768, 0x0F, 3,
     "The report has more rows than a Quattro File can hold (32768)."},
};

void PrintTo(const TRowLimit& limit, std::ostream* out) {
    *out << limit.Name;
}

class WorksheetRowLimitTest : public ::testing::TestWithParam<TRowLimit> {
protected:
    void SetUp() override { SetTextMeasurer(&Fixed); }
    void TearDown() override { SetTextMeasurer(nullptr); }
    std::string File() const { return (Dir / "out").string(); }
    // Exports rows labelled with their number, a page of 50 rows at a time; the export
    // ends with the error that leaves any call.
    void ExportRows(TExportFilter& filter, int rows) {
        filter.BeginExport(2159, 2794, Font);
        for (int row = 0; row < rows; ++row) {
            if (row % 50 == 0) {
                filter.ClosePage();
                filter.OpenPage();
            }
            Place(filter, 12700, 20000 + (row % 50) * 5000, std::to_string(row), Font);
        }
        filter.ClosePage();
        filter.EndExport();
    }
    TFixedTextMeasurer Fixed{7, 16};
    TFontSpec Font;
    TTempDir Dir;
};

TEST_P(WorksheetRowLimitTest, LastRowThatFitsIsWritten) {
    const TRowLimit& limit = GetParam();
    auto filter = limit.Make(File());
    ExportRows(*filter, limit.Capacity);
    std::vector<TRecord> labels;
    for (const TRecord& record : SplitRecords(ReadFileBytes(File())))
        if (record.Type == limit.LabelType)
            labels.push_back(record);
    ASSERT_EQ(labels.size(), static_cast<size_t>(limit.Capacity));
    const int last = limit.Capacity - 1;
    EXPECT_EQ(labels.back().Body.substr(limit.RowOffset, 2),
              (std::string{static_cast<char>(last & 0xFF), static_cast<char>(last >> 8)}));
    EXPECT_NE(labels.back().Body.find(std::to_string(limit.Capacity - 1)), std::string::npos);
}

// The export that does not fit stops with the message and leaves nothing of itself: an
// earlier file of the same name is kept as it was, and no temporary file is left over.
TEST_P(WorksheetRowLimitTest, FirstRowBeyondTheFormatRaisesAndLeavesTheEarlierFile) {
    const TRowLimit& limit = GetParam();
    WriteFileBytes(File(), "an earlier export");
    auto filter = limit.Make(File());
    try {
        ExportRows(*filter, limit.Capacity + 1);
        FAIL() << "no error";
    } catch (const EExportError& error) {
        EXPECT_EQ(std::string(error.what()), limit.Message);
    }
    filter.reset(); // the engine releases the filter after the error
    EXPECT_EQ(ReadFileBytes(File()), "an earlier export");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, WorksheetRowLimitTest, ::testing::ValuesIn(Limits),
                         [](const auto& info) { return info.param.Name; });

} // namespace
