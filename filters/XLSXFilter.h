#pragma once
// The report as an Excel workbook: one worksheet that reads as a table rather than as
// printed pages. The titles of the first page head it once, the column headings are one
// frozen row with an autofilter over the visit rows below it, every detail line is a row
// of typed cells (dates and times as numbers in date and time formats, everything else
// as text in its font), and the totals follow the last row. Later pages' headings, page
// numbers and print dates are left out. A report whose pages carry no roles (one read
// back from a report file) is written a row per printed row, every cell a text.
#include "filters/ExportFilter.h"

#include <cstdint>
#include <span>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TXLSXFilter : public TExportFilter {
public:
    // The rows of a worksheet.
    static constexpr std::int32_t RowCapacity = 1048576;

    explicit TXLSXFilter(const std::string& fileName);
    ~TXLSXFilter() override;

    std::string Description() const override { return "Excel Workbook"; }
    std::string DefaultExtension() const override { return "XLSX"; }

protected:
    void OpenOutput() override;
    void CloseOutput() override;
    void WriteBand(const TReportBand& page) override;
    // Only the first page's texts are measured, for the column widths.
    bool NeedsMeasures(TTextAlignment) const override { return false; }

private:
    using TRowItems = std::span<const TReportItem* const>;
    struct TCellFormat {
        const TFontSpec* Font;
        TReportValueKind Kind;
        lxw_format* Format;
    };

    void SetColumnWidths(const TReportBand& firstPage);
    void WriteRow(TRowItems items);
    // The column of a text placed by its left edge: the detail column it starts nearest to,
    // but never left of the text before it in the row.
    std::uint16_t ColumnAt(std::int32_t left, int previous) const;
    void FinishTable();
    std::uint32_t NextRow(TRowItems items);
    void WriteCell(std::uint32_t row, std::uint16_t column, const TReportItem& item);
    lxw_format* FormatFor(const TFontSpec& font, TReportValueKind kind);
    void Check(int error) const;
    void Discard();

    lxw_workbook* FWorkbook = nullptr;
    lxw_worksheet* FSheet = nullptr;
    std::vector<TCellFormat> FFormats;
    std::vector<std::int32_t> FColumnLefts; // of the detail columns, micrometres
    std::vector<const TReportItem*> FRow;   // the row being written, page marks left out
    std::int32_t FNextRow = 0;
    std::int32_t FHeadingRow = -1;
    std::int32_t FLastDetailRow = -1;
    bool FColumnsSet = false;
    bool FTableFinished = false;
};
