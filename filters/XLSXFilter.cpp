#include "XLSXFilter.h"

#include "filters/ExportError.h"
#include "filters/FilterHelpers.h"
#include "filters/Units.h"
#include "filters/WorksheetRows.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// TDateTime's day of 1 January 1970.
constexpr double UnixEpochDay = 25569;
constexpr double SecondsPerDay = 86400;
// Room around a column's widest text, in pixels.
constexpr int ColumnPadding = 8;
// The workbook's own font (Calibri 11) sets its rows 15 points high; rows with larger
// text are set to fit it.
constexpr int DefaultRowFontPoints = 11;

// Excel measures a column in widths of a digit of its default font (7 pixels), with 5
// pixels of margin.
double ColumnCharacters(int pixels) {
    return std::max(0.0, (pixels - 5) / 7.0);
}

lxw_color_t ExcelColor(TColor color) {
    const TColor rgb = ResolveColor(color);
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

const char* NumberFormat(TReportValueKind kind) {
    switch (kind) {
    case TReportValueKind::Date:
        return "mm/dd/yyyy";
    case TReportValueKind::Time:
        return "hh:mm:ss";
    case TReportValueKind::DateTime:
        return "mm/dd/yyyy hh:mm:ss";
    case TReportValueKind::None:
        break;
    }
    return nullptr;
}

// The time of day as the fraction its hours, minutes and seconds make: what is left
// after taking the day off the whole value can fall a hair short of a second, which
// some readers then show as the second before.
double TimeFraction(TDateTime value) {
    const TTimeParts time = DecodeTime(value);
    return EncodeTime(time.Hour, time.Minute, time.Second, time.Millisecond);
}

// The number a typed cell holds: Excel counts days from the same day 0 as TDateTime, a
// time of day is the fraction alone.
double CellNumber(const TReportTextInfo& info) {
    switch (info.ValueKind) {
    case TReportValueKind::Date:
        return DateOf(info.Value);
    case TReportValueKind::Time:
        return TimeFraction(info.Value);
    default:
        return DateOf(info.Value) + TimeFraction(info.Value);
    }
}

bool IsPageInfo(const TReportItem* item) {
    return item->Info.Role == TReportTextRole::PageInfo;
}

} // namespace

TXLSXFilter::TXLSXFilter(const std::string& fileName) : TExportFilter(fileName) {}

TXLSXFilter::~TXLSXFilter() {
    Discard();
}

void TXLSXFilter::Discard() {
    if (FWorkbook)
        lxw_workbook_free(FWorkbook);
    FWorkbook = nullptr;
    FSheet = nullptr;
    Output.reset(); // and with it the unfinished file
}

// The library writes the workbook by name, into the file the replacer made beside the
// target: it takes the target's name only once it is complete.
void TXLSXFilter::OpenOutput() {
    Discard();
    // The whole page at once, sorted into rows: the first page sets the columns before
    // any row is written.
    GroupByRows = false;
    FFormats.clear();
    FColumnLefts.clear();
    FNextRow = 0;
    FHeadingRow = FLastDetailRow = -1;
    FColumnsSet = FTableFinished = false;
    TExportFilter::OpenOutput();
    // Constant memory: each row goes to a temporary file as soon as the next begins, so
    // memory stays flat however long the report is.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    FWorkbook = workbook_new_opt(Output->PathBeingWritten().c_str(), &options);
    if (FWorkbook)
        FSheet = workbook_add_worksheet(FWorkbook, "Report");
    // The day it was made, as a printed report carries the day it was printed; the same
    // report made twice in a day gives the same bytes.
    lxw_doc_properties properties{};
    properties.created = static_cast<time_t>((Clock::Today() - UnixEpochDay) * SecondsPerDay);
    if (FSheet)
        Check(workbook_set_properties(FWorkbook, &properties));
    if (!FSheet)
        throw EExportError("Cannot create file \"" + FFileName + "\". Out of memory.");
}

void TXLSXFilter::CloseOutput() {
    if (!FWorkbook)
        return;
    FinishTable();
    // Closing writes the file and frees the workbook, whether or not it succeeds.
    errno = 0;
    const lxw_error error = workbook_close(FWorkbook);
    const int systemError = errno;
    FWorkbook = nullptr;
    FSheet = nullptr;
    if (error != LXW_NO_ERROR) {
        // The library's reason names the part of the package; the system's says why.
        const std::string reason =
            systemError != 0 ? std::strerror(systemError) : std::string(lxw_strerror(error));
        Discard();
        throw EExportError("Unable to write to file \"" + FFileName + "\". " + reason);
    }
    TExportFilter::CloseOutput();
}

// The autofilter spans the headings and the detail rows. It is set once the last detail
// row is known and before any row after it, as constant memory requires.
void TXLSXFilter::FinishTable() {
    if (FTableFinished || FHeadingRow < 0 || FColumnLefts.empty())
        return;
    FTableFinished = true;
    Check(worksheet_autofilter(FSheet, static_cast<lxw_row_t>(FHeadingRow), 0,
                               static_cast<lxw_row_t>(std::max(FHeadingRow, FLastDetailRow)),
                               static_cast<lxw_col_t>(FColumnLefts.size() - 1)));
}

void TXLSXFilter::Check(int error) const {
    if (error != LXW_NO_ERROR)
        throw EExportError("Unable to write to file \"" + FFileName + "\". " +
                           lxw_strerror(static_cast<lxw_error>(error)));
}

void TXLSXFilter::WriteBand(const TReportBand& page) {
    TExportFilter::WriteBand(page);
    if (!FColumnsSet) {
        SetColumnWidths(page);
        FColumnsSet = true;
    }
    for (auto begin = page.begin(); begin != page.end();) {
        const auto end = std::find_if(begin, page.end(), [row = (*begin)->Row](const auto* item) {
            return item->Row != row;
        });
        WriteRow(TRowItems(&*begin, static_cast<size_t>(end - begin)));
        begin = end;
    }
}

// Widths must be set before the first row is written. They come from the first page: a
// column is as wide as the widest of its texts there, headings included, and at least as
// wide as the report gives it on paper (the distance to the next column), so that the
// longer names of later pages mostly fit too.
void TXLSXFilter::SetColumnWidths(const TReportBand& firstPage) {
    const auto rowOf = [&](TReportTextRole role) {
        std::vector<const TReportItem*> row;
        for (const TReportItem* item : firstPage)
            if (item->Info.Role == role && (row.empty() || item->Row == row.front()->Row))
                row.push_back(item);
        return row;
    };
    std::vector<const TReportItem*> columns = rowOf(TReportTextRole::Detail);
    if (columns.empty())
        columns = rowOf(TReportTextRole::ColumnHeader);
    if (columns.empty())
        return;
    for (const TReportItem* item : columns)
        FColumnLefts.push_back(item->Left);

    std::vector<int> pixels(FColumnLefts.size(), 0);
    for (size_t i = 0; i + 1 < FColumnLefts.size(); ++i)
        pixels[i] = ToPixels(FColumnLefts[i + 1] - FColumnLefts[i]);
    const auto widen = [&](size_t column, const TReportItem& item) {
        const int width = TextMeasurer().Measure(*item.Font, item.Text).Width + ColumnPadding;
        pixels[column] = std::max(pixels[column], width);
    };
    for (size_t i = 0; i < firstPage.size();) {
        const std::int32_t row = firstPage[i]->Row;
        int column = -1;
        for (; i < firstPage.size() && firstPage[i]->Row == row; ++i) {
            const TReportItem& item = *firstPage[i];
            if (item.Info.Role == TReportTextRole::Detail)
                column = column + 1;
            else if (item.Info.Role == TReportTextRole::ColumnHeader)
                column = ColumnAt(item.Left, column);
            else
                continue;
            if (static_cast<size_t>(column) < pixels.size())
                widen(static_cast<size_t>(column), item);
        }
    }
    for (size_t column = 0; column < pixels.size(); ++column)
        Check(worksheet_set_column(FSheet, static_cast<lxw_col_t>(column),
                                   static_cast<lxw_col_t>(column), ColumnCharacters(pixels[column]),
                                   nullptr));
}

std::uint16_t TXLSXFilter::ColumnAt(std::int32_t left, int previous) const {
    size_t nearest = 0;
    for (size_t i = 1; i < FColumnLefts.size(); ++i)
        if (std::abs(FColumnLefts[i] - left) < std::abs(FColumnLefts[nearest] - left))
            nearest = i;
    return static_cast<std::uint16_t>(std::max<int>(static_cast<int>(nearest), previous + 1));
}

void TXLSXFilter::WriteRow(TRowItems items) {
    FRow.clear();
    for (const TReportItem* item : items)
        if (!IsPageInfo(item))
            FRow.push_back(item);
    if (FRow.empty())
        return;
    const TReportTextRole role = FRow.front()->Info.Role;
    const bool tableStarted = FHeadingRow >= 0 || FLastDetailRow >= 0;
    if ((role == TReportTextRole::PageHeader && tableStarted) ||
        (role == TReportTextRole::ColumnHeader && FHeadingRow >= 0))
        return;
    if (role != TReportTextRole::Detail && role != TReportTextRole::ColumnHeader)
        FinishTable();
    const bool placed = !FColumnLefts.empty() &&
                        (role == TReportTextRole::ColumnHeader || role == TReportTextRole::Summary);
    const std::uint32_t row = NextRow(FRow);
    int column = -1;
    for (const TReportItem* item : FRow) {
        column = placed ? ColumnAt(item->Left, column) : column + 1;
        WriteCell(row, static_cast<std::uint16_t>(column), *item);
    }
    if (role == TReportTextRole::ColumnHeader) {
        FHeadingRow = static_cast<std::int32_t>(row);
        worksheet_freeze_panes(FSheet, row + 1, 0);
        // Printed from the spreadsheet, the table is one page wide with its headings
        // on every page.
        Check(worksheet_repeat_rows(FSheet, row, row));
        worksheet_fit_to_pages(FSheet, 1, 0);
    } else if (role == TReportTextRole::Detail) {
        FLastDetailRow = static_cast<std::int32_t>(row);
    }
}

std::uint32_t TXLSXFilter::NextRow(TRowItems items) {
    EnsureRowFits(FNextRow, RowCapacity, DisplayName());
    const auto row = static_cast<std::uint32_t>(FNextRow++);
    int points = 0;
    for (const TReportItem* item : items)
        points = std::max(points, item->Font->Size);
    // A row's height is set before its cells, as constant memory requires.
    if (points > DefaultRowFontPoints)
        Check(worksheet_set_row(FSheet, row, std::ceil(points * 1.35), nullptr));
    return row;
}

void TXLSXFilter::WriteCell(std::uint32_t row, std::uint16_t column, const TReportItem& item) {
    lxw_format* format = FormatFor(*item.Font, item.Info.ValueKind);
    if (item.Info.ValueKind == TReportValueKind::None)
        Check(worksheet_write_string(FSheet, row, column, item.Text.c_str(), format));
    else
        Check(worksheet_write_number(FSheet, row, column, CellNumber(item.Info), format));
}

lxw_format* TXLSXFilter::FormatFor(const TFontSpec& font, TReportValueKind kind) {
    for (const TCellFormat& known : FFormats)
        if (known.Font == &font && known.Kind == kind)
            return known.Format;
    lxw_format* format = workbook_add_format(FWorkbook);
    if (!format)
        throw EExportError("Unable to write to file \"" + FFileName + "\". Out of memory.");
    format_set_font_name(format, font.Name.c_str());
    format_set_font_size(format, font.Size);
    if (font.Bold)
        format_set_bold(format);
    if (font.Italic)
        format_set_italic(format);
    if (font.Underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (font.StrikeOut)
        format_set_font_strikeout(format);
    if (ResolveColor(font.Color) != clBlack)
        format_set_font_color(format, ExcelColor(font.Color));
    if (const char* number = NumberFormat(kind))
        format_set_num_format(format, number);
    FFormats.push_back({&font, kind, format});
    return format;
}
