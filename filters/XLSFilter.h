#pragma once
// The report as one Excel worksheet in the BIFF4 record format: every row of every page
// becomes one worksheet row of labels, each carrying its text's font and alignment.
// The font and cell-format records must precede the cells, and they are complete only
// once the last page is done, so the cells wait in Body and the whole file is written
// at the end.
#include "filters/ExportFilter.h"
#include "platform/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class TXLSFilter : public TExportFilter {
public:
    explicit TXLSFilter(const std::string& fileName);
    std::string Description() const override { return "Excel File"; }
    std::string DisplayName() const override { return Description(); }
    std::string DefaultExtension() const override { return "XLS"; }

    // Rows 0 to 16383: an Excel 4 worksheet holds no more.
    static constexpr std::int32_t RowCapacity = 16384;

protected:
    void OpenOutput() override;
    void CloseOutput() override;
    void WriteBand(const TReportBand& band) override;
    void BeginPage() override;
    // Cells take the texts without their sizes.
    bool NeedsMeasures(TTextAlignment) const override { return false; }

private:
    unsigned FontIndex(const TFontSpec& font);
    unsigned FormatIndex(const std::string& format);
    unsigned CellFormatIndex(const TReportItem& item);
    // The same, looked up by the font object: the fonts of a page stay unchanged while
    // it is written, and every cell asks.
    unsigned PageCellFormatIndex(const TReportItem& item);
    std::string CellFormat(const TReportItem& item);

    // FONT record bodies, format strings and XF bodies, in order of registration.
    std::vector<std::string> FFonts;
    std::vector<std::string> FFormats;
    std::vector<std::string> FCellFormats;
    // The cell format of each font and alignment met so far.
    struct TKnownCellFormat {
        TFontSpec Font;
        TTextAlignment Alignment;
        unsigned Index;
    };
    std::vector<TKnownCellFormat> FKnownCellFormats;
    struct TPageCellFormat {
        const TFontSpec* Font;
        TTextAlignment Alignment;
        unsigned Index;
    };
    std::vector<TPageCellFormat> FPageCellFormats; // of the page being written
    TByteWriter FText;    // the label bytes of a text that are not the text itself
    TByteWriter FRecords; // the band's labels
};
