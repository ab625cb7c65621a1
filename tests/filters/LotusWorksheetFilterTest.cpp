/*
 * Parameterised tests drive the WK1 and WQ1 export filters through BeginExport, OpenPage, placed
 * texts, ClosePage and EndExport. They then compare the written file either byte for byte or
 * record by record through SplitRecords. Each format supplies a factory, the bytes that open its
 * file and the bytes of one label record, so one test body checks both formats. The fixture
 * installs a fixed text measurer before each test and removes it afterwards, so placement never
 * depends on installed fonts. A separate, unparameterised test calls WorksheetLabelText directly,
 * reusing one scratch writer.
 */
#include "WorksheetBytes.h"
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/WorksheetRows.h"
#include "platform/Cp1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One worksheet format under test: Make builds a filter writing to the given path, and the two
// strings are hex text that the tests join with spaces into expected files.
struct TLotusFormat {
    std::string Name;
    std::function<std::unique_ptr<TExportFilter>(const std::string&)> Make;
    std::string BeginningOfFile;
    std::string NameInColumn2OfRow5;
};

// Both formats share EndOfFile and differ only in their opening bytes and in how the Name record
// stores its text, so expected streams are assembled from these pieces.
const TLotusFormat Formats[] = {
    {"WK1", [](const std::string& f) { return std::make_unique<TWK1Filter>(f); },
     "00 00 02 00 06 04", "0F 00 0B 00 FF 02 00 05 00 27 4E 61 6D 65 00"},
    {"WQ1", [](const std::string& f) { return std::make_unique<TWQ1Filter>(f); },
     "00 00 02 00 20 51", "0F 00 0B 00 FF 02 00 05 00 27 04 4E 61 6D 65"},
};
const std::string EndOfFile = "01 00 00 00";

// gtest uses this overload to print a parameter in failure messages, so only the format name is
// shown instead of the struct's raw bytes.
void PrintTo(const TLotusFormat& format, std::ostream* out) {
    *out << format.Name;
}

class LotusWorksheetFilterTest : public ::testing::TestWithParam<TLotusFormat> {
protected:
    // Every test measures text through Fixed; TearDown resets the global measurer to null so later
    // tests keep no pointer into a destroyed fixture.
    void SetUp() override { SetTextMeasurer(&Fixed); }
    void TearDown() override { SetTextMeasurer(nullptr); }
    // Each test writes into its own temporary directory, so files never collide between tests or
    // formats.
    std::string File() const { return (Dir / "out").string(); }
    TFixedTextMeasurer Fixed{7, 16};
    TFontSpec Font;
    TFontSpec Bold{"Times New Roman", 12, true};
    TTempDir Dir;
};

// ClosePage before any OpenPage, and a page that gets no text, must add no records, so the file is
// only the opening bytes followed by EndOfFile.
TEST_P(LotusWorksheetFilterTest, ExportWithoutTextHoldsOnlyBeginningAndEnd) {
    auto filter = GetParam().Make(File());
    filter->BeginExport(2159, 2794, Font);
    filter->ClosePage();
    filter->OpenPage();
    filter->ClosePage();
    filter->EndExport();
    EXPECT_EQ(ReadFileBytes(File()), Hex(GetParam().BeginningOfFile + " " + EndOfFile));
}

// Rows run on across pages; empty texts and "Name" in column 2 of row 5.
TEST_P(LotusWorksheetFilterTest, LabelsFollowTheRowsAcrossPages) {
    auto filter = GetParam().Make(File());
    filter->BeginExport(2159, 2794, Font);
    filter->OpenPage();
    // Every text at a new top starts a new row even when the text is empty, and the row count
    // carries over to the second page, so the texts on that page continue at row 3.
    for (int row = 0; row < 3; ++row)
        Place(*filter, 12700, 20000 + row * 5000, "", Font);
    filter->ClosePage();
    filter->OpenPage();
    for (int row = 3; row < 5; ++row)
        Place(*filter, 12700, 20000 + row * 5000, "", Font);
    // Far apart on the page, right-aligned and in another font: still adjacent labels.
    Place(*filter, 200000, 50000, "Name", Bold, TTextAlignment::Right);
    Place(*filter, 12700, 50000, "", Font);
    Place(*filter, 90000, 50000, "", Font, TTextAlignment::Center);
    filter->ClosePage();
    filter->EndExport();
    // Seven records for the empty texts precede the Name record, and only that last record comes
    // from the parameter. The three texts sharing the top 50000 appear in left-to-right order of
    // position, so Name, placed first but furthest right, is written last.
    const std::string expected = GetParam().BeginningOfFile +
                                 " 0F 00 07 00 FF 00 00 00 00 27 00"
                                 " 0F 00 07 00 FF 00 00 01 00 27 00"
                                 " 0F 00 07 00 FF 00 00 02 00 27 00"
                                 " 0F 00 07 00 FF 00 00 03 00 27 00"
                                 " 0F 00 07 00 FF 00 00 04 00 27 00"
                                 " 0F 00 07 00 FF 00 00 05 00 27 00"
                                 " 0F 00 07 00 FF 01 00 05 00 27 00 " +
                                 GetParam().NameInColumn2OfRow5 + " " + EndOfFile;
    EXPECT_EQ(ReadFileBytes(File()), Hex(expected));
}

// A right-aligned text close to the right margin, when it is the page's only text, still falls
// into the first column. The file then holds exactly the opening record, one label and the end.
TEST_P(LotusWorksheetFilterTest, SingleTextAtTheRightMarginIsInColumnZero) {
    auto filter = GetParam().Make(File());
    filter->BeginExport(2159, 2794, Font);
    filter->OpenPage();
    Place(*filter, 203200, 30000, "Page 1", Font, TTextAlignment::Right);
    filter->ClosePage();
    filter->EndExport();
    const auto records = SplitRecords(ReadFileBytes(File()));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].Type, 0x0Fu);
    EXPECT_EQ(records[1].Body.substr(0, 6), Hex("FF 00 00 00 00 27"));
}

// CR LF becomes one blank, a lone CR stays, text is in code page 437 with "?" for what
// it lacks, and a long text is written whole (its WQ1 length byte holds the length
// modulo 256).
TEST_P(LotusWorksheetFilterTest, LabelTextIsPreparedAndWrittenWhole) {
    // Longer than 255 characters, so it shows the text is not cut to fit a one-byte length.
    const std::string longText(300, 'x');
    auto filter = GetParam().Make(File());
    filter->BeginExport(2159, 2794, Font);
    filter->OpenPage();
    Place(*filter, 12700, 20000, "Zoë\r\nNúñez Ørsted", Font);
    Place(*filter, 12700, 30000, "a\rb\nc", Font);
    Place(*filter, 12700, 40000, longText, Font);
    filter->ClosePage();
    filter->EndExport();
    const auto records = SplitRecords(ReadFileBytes(File()));
    ASSERT_EQ(records.size(), 5u);
    const bool wk1 = GetParam().Name == "WK1";
    // WK1 stores the text followed by a zero byte, while WQ1 puts a length byte in front of it;
    // both keep the same six bytes before the text.
    auto stored = [&](const std::string& text, char length) {
        return wk1 ? text + '\0' : length + text;
    };
    // The CR LF collapses to one blank, giving 16 bytes. The accented letters become single bytes,
    // and a letter the code page lacks becomes '?'.
    EXPECT_EQ(records[1].Body.substr(6), stored("Zo\x89 N\xA3\xA4"
                                                "ez ?rsted",
                                                16));
    EXPECT_EQ(records[2].Body.substr(6), stored("a\rb\nc", 5));
    // Six leading bytes plus 300 text bytes plus one zero or length byte give 307 in both formats.
    EXPECT_EQ(records[3].Body.size(), 307u);
    EXPECT_EQ(records[3].Body.substr(6), stored(longText, 300 % 256));
}

TEST_P(LotusWorksheetFilterTest, NamesItself) {
    // An empty path is enough, since only the naming methods are called and nothing is exported.
    auto filter = GetParam().Make("");
    EXPECT_EQ(filter->DefaultExtension(), GetParam().Name);
    EXPECT_EQ(filter->DisplayName(), filter->Description());
    EXPECT_EQ(filter->DisplayName(), GetParam().Name == "WK1" ? "Lotus 123 File" : "Quattro File");
}

// The texts are tested several bytes at a time: a CR LF or a non-ASCII character is found
// at every position of texts of every length around the word size, and an ASCII text
// comes back as itself, whatever its bytes next to the CR's (0x0C, 0x0E) or 0x7F.
TEST(WorksheetLabelTextTest, FindsWhatNeedsPreparingAtEveryPosition) {
    // One scratch writer is reused for every call, and each result is checked before the next call
    // is made.
    TByteWriter scratch;
    // Because at stays below length, a length of 0 runs no case and the inserted text never lands
    // after the last letter.
    for (std::size_t length = 0; length <= 19; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            const std::string base(length, 'a');
            const std::string withBreak = base.substr(0, at) + "\r\n" + base.substr(at);
            EXPECT_EQ(WorksheetLabelText(withBreak, scratch, Cp1252Byte),
                      base.substr(0, at) + " " + base.substr(at))
                << length << " " << at;
            const std::string accented = base.substr(0, at) + "\xC3\xA9" + base.substr(at);
            EXPECT_EQ(WorksheetLabelText(accented, scratch, Cp1252Byte),
                      base.substr(0, at) + "\xE9" + base.substr(at))
                << length << " " << at;
            std::string near = base;
            // Cycling by position places each of the three bytes at varied offsets within the
            // text.
            near[at] = "\x0C\x0E\x7F"[at % 3];
            // When nothing needs preparing, the result must be a view of the input itself, so the
            // data pointers are compared and not only the contents.
            const std::string_view same = WorksheetLabelText(near, scratch, Cp1252Byte);
            EXPECT_EQ(same.data(), near.data()) << length << " " << at;
            EXPECT_EQ(same.size(), near.size());
        }
    }
}

// One instance runs per entry of Formats, each named after its format.
INSTANTIATE_TEST_SUITE_P(Formats, LotusWorksheetFilterTest, ::testing::ValuesIn(Formats),
                         [](const auto& info) { return info.param.Name; });

} // namespace
