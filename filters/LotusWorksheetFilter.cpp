#include "LotusWorksheetFilter.h"

#include "filters/WorksheetRows.h"
#include "platform/Cp437.h"

using namespace std::string_literals;

namespace {
const std::string BeginningOfFile = "\x00\x00\x02\x00"s;
const std::string EndOfFile = "\x01\x00\x00\x00"s;
constexpr std::string_view LabelType("\x0F\x00", 2);
// Format byte of a label cell: protected, special format, default.
constexpr char LabelFormat = '\xFF';
// The apostrophe prefix makes every label left-aligned.
constexpr char LeftAlignedPrefix = '\'';
// Format byte, column, row and prefix precede the text field; a WK1 label adds its
// terminator, a WQ1 label its length byte, so the body is always this much longer.
constexpr unsigned LabelOverhead = 7;
} // namespace

TLotusWorksheetFilter::TLotusWorksheetFilter(const std::string& fileName, std::uint16_t versionWord)
    : TExportFilter(fileName), FVersionWord(versionWord) {}

void TLotusWorksheetFilter::OpenOutput() {
    TExportFilter::OpenOutput();
    TByteWriter head;
    WriteText(head.Text(BeginningOfFile).Word16(FVersionWord).View());
}

void TLotusWorksheetFilter::CloseOutput() {
    WriteText(EndOfFile);
    TExportFilter::CloseOutput();
}

void TLotusWorksheetFilter::WriteBand(const TReportBand& band) {
    TExportFilter::WriteBand(band);
    EnsureRowFits(BandCount, RowCapacity, DisplayName());
    const auto row = static_cast<unsigned>(BandCount);
    unsigned column = 0;
    FRecords.Clear();
    for (const TReportItem* item : band) {
        const std::string_view text = WorksheetLabelText(item->Text, FText, Cp437Byte);
        FRecords.Fields(LabelType, TWord16{static_cast<unsigned>(text.size()) + LabelOverhead},
                        LabelFormat, TWord16{column}, TWord16{row}, LeftAlignedPrefix);
        WriteStoredText(FRecords, text);
        ++column;
    }
    WriteText(FRecords.View());
}
