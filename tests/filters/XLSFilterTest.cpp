/*
 * Checks the XLS export filter byte for byte by driving the same calls an export makes:
 * BeginExport, then OpenPage, Place and ClosePage for each page, then EndExport. It reads the
 * finished file back as records and keeps those of one type. Each test runs with a fixed text
 * measurer installed, so the results do not depend on real fonts. The tests cover the tables every
 * file carries, the fonts and cell formats that cells register, row and column numbering across
 * pages, and the filter's names.
 */
#include "filters/XLSFilter.h"
#include "WorksheetBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Record type codes. The file stores each code low byte first, so FONT 0x0231 appears as "31 02"
// and XF 0x0443 appears as "43 04" in the expected bytes below.
constexpr unsigned LABEL = 0x0204, FONT = 0x0231, XF = 0x0443, STYLE = 0x0293;

class XLSFilterTest : public ::testing::Test {
protected:
    // TearDown clears the measurer again, because Fixed is a member that is destroyed with the
    // fixture.
    void SetUp() override { SetTextMeasurer(&Fixed); }
    void TearDown() override { SetTextMeasurer(nullptr); }
    std::string File() const { return (Dir / "out.xls").string(); }
    // Reads the whole file again on each call, so it is only meaningful after EndExport has
    // written the workbook.
    std::vector<TRecord> Records(unsigned type) const {
        std::vector<TRecord> found;
        for (const TRecord& record : SplitRecords(ReadFileBytes(File())))
            if (record.Type == type)
                found.push_back(record);
        return found;
    }
    TFixedTextMeasurer Fixed{7, 16};
    TFontSpec Font;
    TTempDir Dir;
};

TEST_F(XLSFilterTest, ExportWithoutTextWritesTheFixedTables) {
    TXLSFilter filter(File());
    filter.BeginExport(2159, 2794, Font);
    filter.ClosePage();
    filter.OpenPage();
    filter.ClosePage();
    filter.EndExport();
    // Each record is a two-byte type and then a two-byte length, both low byte first: "09 04 06
    // 00" is type 0x0409 with a six-byte body. The fixed tables that follow are 5 fonts, 20 XF
    // records (2+2+10+1+1+1+1+1+1) and 6 styles, closed by an empty 0x000A record.
    std::string expected = "09 04 06 00 00 00 10 00 00 00"
                           " 1E 00 08 00 07 47 65 6E 65 72 61 6C";
    for (const char* flags : {"00", "01", "03", "07", "0F"})
        expected += std::string(" 31 02 0C 00 C8 00 ") + flags + " 00 00 00 05 41 72 69 61 6C";
    const struct {
        int Count;
        const char* Body;
    } fixed[] = {
        {2, "01 00 F5 FF 20 F4 00 CE 00 00 00 00"},  {2, "02 00 F5 FF 20 F4 00 CE 00 00 00 00"},
        {10, "00 00 F5 FF 20 F4 00 CE 00 00 00 00"}, {1, "00 00 01 00 20 00 00 CE 00 00 00 00"},
        {1, "05 21 F5 FF 20 F8 00 CE 00 00 00 00"},  {1, "05 1F F5 FF 20 F8 00 CE 00 00 00 00"},
        {1, "05 20 F5 FF 20 F8 00 CE 00 00 00 00"},  {1, "05 1E F5 FF 20 F8 00 CE 00 00 00 00"},
        {1, "05 0D F5 FF 20 F8 00 CE 00 00 00 00"}};
    for (const auto& run : fixed)
        for (int i = 0; i < run.Count; ++i)
            expected += std::string(" 43 04 0C 00 ") + run.Body;
    for (const char* style :
         {"10 80 03 FF", "11 80 06 FF", "12 80 04 FF", "13 80 07 FF", "00 80 00 FF", "14 80 05 FF"})
        expected += std::string(" 93 02 04 00 ") + style;
    expected += " 0A 00 00 00";
    EXPECT_EQ(ReadFileBytes(File()), Hex(expected));
}

// Fonts and cell formats are registered as the cells need them, after the seeded ones.
TEST_F(XLSFilterTest, CellsCarryFontAndAlignment) {
    const TFontSpec upper{"ARIAL", 10};
    const TFontSpec small{"Arial", 8};
    const TFontSpec times{"Times New Roman", 12, true};
    const TFontSpec bold{"Arial", 10, true};
    const TFontSpec red{"Arial", 10, false, false, false, false, 0x0000FF};
    TXLSFilter filter(File());
    filter.BeginExport(2159, 2794, Font);
    filter.OpenPage();
    Place(filter, 12700, 20000, "Left", Font, TTextAlignment::Left);
    Place(filter, 100000, 20000, "Right", Font, TTextAlignment::Right);
    Place(filter, 150000, 20000, "Mid", upper, TTextAlignment::Center);
    Place(filter, 12700, 30000, "a", small);
    Place(filter, 50000, 30000, "b", times);
    Place(filter, 90000, 30000, "c", bold);
    Place(filter, 120000, 30000, "d", small);
    Place(filter, 150000, 30000, "e", red); // its colour is not kept: Arial 10 left again
    filter.ClosePage();
    filter.EndExport();

    const auto fonts = Records(FONT);
    // Five seeded fonts plus Arial 8 and Times New Roman 12. The heights read 0xA0 = 160 and 0xF0
    // = 240, twenty units a point, as 0xC8 = 200 does in the seeded size-10 fonts.
    ASSERT_EQ(fonts.size(), 7u);
    EXPECT_EQ(fonts[5].Body, Hex("A0 00 00 00 00 00 05") + "Arial");
    EXPECT_EQ(fonts[6].Body, Hex("F0 00 01 00 00 00 0F") + "Times New Roman");

    const auto cellFormats = Records(XF);
    // 20 seeded formats plus six registered ones; "d" reuses format 23 and "e" reuses 20.
    ASSERT_EQ(cellFormats.size(), 26u);
    const char* registered[] = {
        "00 00 00 00 01 00 00 00 00 00 00 00", // 20: Arial 10, left
        "00 00 00 00 03 00 00 00 00 00 00 00", // 21: right
        "00 00 00 00 02 00 00 00 00 00 00 00", // 22: ARIAL is Arial; centred
        "06 00 00 00 01 00 00 00 00 00 00 00", // 23: Arial 8, the first font beyond the seeded
        "07 00 00 00 01 00 00 00 00 00 00 00", // 24: Times New Roman 12 bold
        "01 00 00 00 01 00 00 00 00 00 00 00", // 25: seeded Arial 10 bold
    };
    for (size_t i = 0; i < std::size(registered); ++i)
        EXPECT_EQ(cellFormats[20 + i].Body, Hex(registered[i])) << 20 + i;

    const auto labels = Records(LABEL);
    // A label body is the row, the column, the format index and the text length, two bytes each
    // and low byte first, followed by the text. For example, "Right" is row 0, column 1, format
    // 0x15 = 21, length 5.
    const std::string expected[] = {
        Hex("00 00 00 00 14 00 04 00") + "Left", Hex("00 00 01 00 15 00 05 00") + "Right",
        Hex("00 00 02 00 16 00 03 00") + "Mid",  Hex("01 00 00 00 17 00 01 00") + "a",
        Hex("01 00 01 00 18 00 01 00") + "b",    Hex("01 00 02 00 19 00 01 00") + "c",
        Hex("01 00 03 00 17 00 01 00") + "d",    Hex("01 00 04 00 14 00 01 00") + "e"};
    ASSERT_EQ(labels.size(), std::size(expected));
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i].Body, expected[i]) << i;

    // The table order of the file: BOF, FORMAT, FONT, XF, STYLE, LABEL, EOF.
    std::vector<unsigned> types;
    // Runs of one type are collapsed, so only the order of the tables is compared.
    for (const TRecord& record : SplitRecords(ReadFileBytes(File())))
        if (types.empty() || types.back() != record.Type)
            types.push_back(record.Type);
    EXPECT_EQ(types, (std::vector<unsigned>{0x0409, 0x001E, FONT, XF, STYLE, LABEL, 0x000A}));
}

// Rows run on across pages (an empty page between them counts for nothing), a lone
// text at the right margin takes column 0, CR LF becomes one blank, text is
// Windows-1252; nothing reaches the file before the export ends.
TEST_F(XLSFilterTest, RowsContinueAcrossPages) {
    TXLSFilter filter(File());
    filter.BeginExport(2159, 2794, Font);
    filter.OpenPage();
    Place(filter, 12700, 20000, "Zoë\r\nNúñez", Font);
    Place(filter, 12700, 30000, "a\rb", Font);
    filter.ClosePage();
    filter.OpenPage();
    filter.ClosePage();
    filter.OpenPage();
    Place(filter, 203200, 12700, "Page 3", Font, TTextAlignment::Right);
    filter.ClosePage();
    // The workbook is made at the end; until then no file of its name is there.
    EXPECT_FALSE(std::filesystem::exists(File()));
    filter.EndExport();
    const auto labels = Records(LABEL);
    ASSERT_EQ(labels.size(), 3u);
    // The length 9 counts "Zo", ë, the single blank, N, ú, ñ and "ez", with each accented letter
    // taking one byte. A lone CR is kept as it is, giving "a\rb" a length of 3.
    EXPECT_EQ(labels[0].Body, Hex("00 00 00 00 14 00 09 00") + "Zo\xEB N\xFA\xF1"
                                                               "ez");
    EXPECT_EQ(labels[1].Body, Hex("01 00 00 00 14 00 03 00") + "a\rb");
    // Row 2 follows the two rows of page one, and the text uses format 0x15, the right-aligned one
    // registered for the page before.
    EXPECT_EQ(labels[2].Body, Hex("02 00 00 00 15 00 06 00") + "Page 3");
}

TEST_F(XLSFilterTest, NamesItself) {
    // The names can be read from a filter given an empty file name.
    TXLSFilter filter("");
    EXPECT_EQ(filter.DisplayName(), "Excel File");
    EXPECT_EQ(filter.Description(), "Excel File");
    EXPECT_EQ(filter.DefaultExtension(), "XLS");
}

} // namespace
