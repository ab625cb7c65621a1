/*
 * Writes the report as one worksheet of binary records, where each band becomes a row whose texts
 * are label records in successive columns. Fonts, formats and cell formats are registered as the
 * bands need them, so CloseOutput builds the head that lists them only after all bands are done,
 * then adds the buffered body and the end record. Cell format lookups are cached twice: by font
 * pointer within a page, and by font value across the document. OpenOutput must seed the fonts and
 * the General format before the first band.
 */
#include "XLSFilter.h"

#include "filters/WorksheetRows.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <iterator>

using namespace std::string_literals;

namespace {

const std::string BeginningOfWorksheet = "\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00"s;
const std::string EndOfFile = "\x0A\x00\x00\x00"s;
const std::string FormatType = "\x1E\x00"s;
const std::string FontType = "\x31\x02"s;
const std::string CellFormatHeader = "\x43\x04\x0C\x00"s;
const std::string StyleHeader = "\x93\x02\x04\x00"s;
constexpr std::string_view LabelType("\x04\x02", 2);
// Row, column, cell format and text length precede a label's text.
constexpr unsigned LabelOverhead = 8;

// OpenOutput registers this format first, so it takes index 0, the format every cell format names.
const std::string GeneralFormat = "General";

// The cell formats every worksheet begins with: fourteen style formats, the default cell
// format and the formats of the five number styles. Registered formats follow them.
constexpr unsigned FixedCellFormatCount = 20;

// The run counts 2 + 2 + 10 + 1 × 6 add up to 20, and that sum must stay equal to
// FixedCellFormatCount, because registered cell formats are numbered after it.
std::string FixedCellFormats() {
    struct TRun {
        int Count;
        std::string Body;
    };
    const TRun runs[] = {
        {2, "\x01\x00\xF5\xFF\x20\xF4\x00\xCE\x00\x00\x00\x00"s},
        {2, "\x02\x00\xF5\xFF\x20\xF4\x00\xCE\x00\x00\x00\x00"s},
        {10, "\x00\x00\xF5\xFF\x20\xF4\x00\xCE\x00\x00\x00\x00"s},
        {1, "\x00\x00\x01\x00\x20\x00\x00\xCE\x00\x00\x00\x00"s},
        {1, "\x05\x21\xF5\xFF\x20\xF8\x00\xCE\x00\x00\x00\x00"s},
        {1, "\x05\x1F\xF5\xFF\x20\xF8\x00\xCE\x00\x00\x00\x00"s},
        {1, "\x05\x20\xF5\xFF\x20\xF8\x00\xCE\x00\x00\x00\x00"s},
        {1, "\x05\x1E\xF5\xFF\x20\xF8\x00\xCE\x00\x00\x00\x00"s},
        {1, "\x05\x0D\xF5\xFF\x20\xF8\x00\xCE\x00\x00\x00\x00"s},
    };
    std::string records;
    for (const TRun& run : runs)
        for (int i = 0; i < run.Count; ++i)
            records += CellFormatHeader + run.Body;
    return records;
}

// The built-in styles, each naming its cell format: Comma, Comma [0], Currency,
// Currency [0], Normal and Percent.
std::string StyleRecords() {
    const std::string bodies[] = {"\x10\x80\x03\xFF"s, "\x11\x80\x06\xFF"s, "\x12\x80\x04\xFF"s,
                                  "\x13\x80\x07\xFF"s, "\x00\x80\x00\xFF"s, "\x14\x80\x05\xFF"s};
    std::string records;
    for (const std::string& body : bodies)
        records += StyleHeader + body;
    return records;
}

// The FONT record body: height in twentieths of a point, style flags, colour index 0,
// then the name with a length byte. The font's colour is not kept.
std::string FontDescription(const TFontSpec& font) {
    // One bit per style, so a bold italic font gets flags 3. The height field for size 10 is 200.
    const unsigned flags = (font.Bold ? 1 : 0) | (font.Italic ? 2 : 0) | (font.Underline ? 4 : 0) |
                           (font.StrikeOut ? 8 : 0);
    const std::string name = ToCp1252(font.Name);
    return TByteWriter()
        .Word16(static_cast<unsigned>(font.Size) * 20)
        .Word16(flags)
        .Word16(0)
        .Byte(static_cast<char>(name.size() % 256))
        .Text(name)
        .Release();
}

// The five Arial 10 fonts a worksheet starts with: regular; bold; bold italic; bold
// italic underline; bold italic underline strike-out.
std::vector<std::string> SeededFonts() {
    // The styles accumulate on the same spec, so the five descriptions differ only in their flags:
    // 0, 1, 3, 7 and 15.
    TFontSpec font{"Arial", 10};
    std::vector<std::string> fonts{FontDescription(font)};
    for (bool TFontSpec::*style :
         {&TFontSpec::Bold, &TFontSpec::Italic, &TFontSpec::Underline, &TFontSpec::StrikeOut}) {
        font.*style = true;
        fonts.push_back(FontDescription(font));
    }
    return fonts;
}

// Folds only ASCII capitals, so two fonts whose names differ only in case share one entry.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// The horizontal alignment field of a cell format.
unsigned CellAlignment(TTextAlignment alignment) {
    switch (alignment) {
    case TTextAlignment::Right:
        return 3;
    case TTextAlignment::Center:
        return 2;
    case TTextAlignment::Left:
        break;
    }
    return 1;
}

} // namespace

TXLSFilter::TXLSFilter(const std::string& fileName) : TExportFilter(fileName) {}

// Resets the tables of any earlier document. The seeded fonts take positions 0 to 4, and General
// takes format 0.
void TXLSFilter::OpenOutput() {
    TExportFilter::OpenOutput();
    FFonts = SeededFonts();
    FFormats.clear();
    FCellFormats.clear();
    FKnownCellFormats.clear();
    FormatIndex(GeneralFormat);
}

// A description that matches none so far is appended. The seeded fonts get indices 0, 1, 2, 3 and
// 5, and the first new report font takes position 5, which becomes index 6.
unsigned TXLSFilter::FontIndex(const TFontSpec& font) {
    const std::string description = FontDescription(font);
    auto found = std::find_if(FFonts.begin(), FFonts.end(), [&](const std::string& known) {
        return SameTextIgnoringCase(known, description);
    });
    if (found == FFonts.end())
        found = FFonts.insert(FFonts.end(), description);
    const auto position = static_cast<unsigned>(std::distance(FFonts.begin(), found));
    // Font index 4 does not exist in the format: the fifth font takes index 5.
    return position > 3 ? position + 1 : position;
}

unsigned TXLSFilter::FormatIndex(const std::string& format) {
    auto found = std::find(FFormats.begin(), FFormats.end(), format);
    if (found == FFormats.end())
        found = FFormats.insert(FFormats.end(), format);
    return static_cast<unsigned>(std::distance(FFormats.begin(), found));
}

// Twelve bytes, the same size as each fixed body: a font byte, a format byte, a zero word, the
// alignment word and six zero bytes.
std::string TXLSFilter::CellFormat(const TReportItem& item) {
    return TByteWriter()
        .Byte(static_cast<char>(FontIndex(*item.Font)))
        .Byte(static_cast<char>(FormatIndex(GeneralFormat)))
        .Word16(0)
        .Word16(CellAlignment(item.Alignment))
        .Text(std::string(6, '\0'))
        .Release();
}

unsigned TXLSFilter::CellFormatIndex(const TReportItem& item) {
    // Every cell asks; a font and alignment once registered keep their format.
    for (const TKnownCellFormat& known : FKnownCellFormats)
        if (known.Alignment == item.Alignment && known.Font == *item.Font)
            return known.Index;
    // Different specs can still give the same body, for example names that differ only in case.
    // The body is therefore searched as well, and such specs share one record.
    const std::string body = CellFormat(item);
    auto found = std::find(FCellFormats.begin(), FCellFormats.end(), body);
    if (found == FCellFormats.end())
        found = FCellFormats.insert(FCellFormats.end(), body);
    // For example, the first registered body takes index 20.
    const unsigned index =
        static_cast<unsigned>(std::distance(FCellFormats.begin(), found)) + FixedCellFormatCount;
    FKnownCellFormats.push_back({*item.Font, item.Alignment, index});
    return index;
}

void TXLSFilter::WriteBand(const TReportBand& band) {
    TExportFilter::WriteBand(band);
    // The guard runs before anything of the row is buffered, so a row beyond capacity adds no
    // records.
    EnsureRowFits(BandCount, RowCapacity, DisplayName());
    const auto row = static_cast<unsigned>(BandCount);
    unsigned column = 0;
    FRecords.Clear();
    for (const TReportItem* item : band) {
        // FText is scratch reused by every text, so the returned view is used at once, before the
        // next text overwrites it.
        const std::string_view text = WorksheetLabelText(item->Text, FText, Cp1252Byte);
        const auto n = static_cast<unsigned>(text.size());
        // The length word counts the bytes after it: four words (row, column, format and text
        // length) plus the text. A 5-byte text therefore gives 13.
        FRecords.Fields(LabelType, TWord16{n + LabelOverhead}, TWord16{row}, TWord16{column},
                        TWord16{PageCellFormatIndex(*item)}, TWord16{n}, text);
        // Columns follow the order of the texts in the band, not their Left values.
        ++column;
    }
    BufferText(FRecords.View());
}

void TXLSFilter::BeginPage() {
    TExportFilter::BeginPage();
    // Only the per-page cache is emptied. The document-wide cache in CellFormatIndex keeps its
    // entries.
    FPageCellFormats.clear();
}

// Comparing pointers is cheaper than comparing font specs. On a miss, the answer from
// CellFormatIndex is kept for the rest of the page.
unsigned TXLSFilter::PageCellFormatIndex(const TReportItem& item) {
    for (const TPageCellFormat& known : FPageCellFormats)
        if (known.Font == item.Font && known.Alignment == item.Alignment)
            return known.Index;
    const unsigned index = CellFormatIndex(item);
    FPageCellFormats.push_back({item.Font, item.Alignment, index});
    return index;
}

// The head's records go in this order: beginning, formats, fonts, fixed cell formats, registered
// cell formats and styles. The buffered body and the end record follow.
void TXLSFilter::CloseOutput() {
    TByteWriter head;
    head.Text(BeginningOfWorksheet);
    for (const std::string& format : FFormats)
        head.Text(FormatType)
            .Word16(static_cast<unsigned>(format.size()) + 1)
            .Byte(static_cast<char>(format.size()))
            .Text(format);
    for (const std::string& font : FFonts)
        head.Text(FontType).Word16(static_cast<unsigned>(font.size())).Text(font);
    head.Text(FixedCellFormats());
    for (const std::string& cellFormat : FCellFormats)
        head.Text(CellFormatHeader).Text(cellFormat);
    head.Text(StyleRecords());
    WriteText(head.View());
    WriteBody();
    WriteText(EndOfFile);
    FFonts.clear();
    FFormats.clear();
    FCellFormats.clear();
    FKnownCellFormats.clear();
    TExportFilter::CloseOutput();
}
