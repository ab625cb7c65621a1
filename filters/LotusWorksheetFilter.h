#pragma once
// The common writer of the Lotus 1-2-3 release 2 family of worksheets (WK1, WQ1): every
// row of every page becomes one worksheet row of left-aligned labels, written straight
// to the file as the rows are flushed. Labels are stored in code page 437, the DOS code
// page these formats' readers take them in. The members of the family differ only in the
// version word of the first record and in how a label stores its text.
#include "filters/ExportFilter.h"
#include "platform/ByteWriter.h"

#include <cstdint>

class TLotusWorksheetFilter : public TExportFilter {
public:
    // Rows 0 to 32767. The row field would hold twice as many, but LibreOffice stops
    // reading at row 32768 without a word, and a report that lost its last rows and its
    // total there would look complete.
    static constexpr std::int32_t RowCapacity = 32768;

protected:
    TLotusWorksheetFilter(const std::string& fileName, std::uint16_t versionWord);

    void OpenOutput() override;
    void CloseOutput() override;
    void WriteBand(const TReportBand& band) override;
    // Cells take the texts without their sizes.
    bool NeedsMeasures(TTextAlignment) const override { return false; }

    // Writes the label's text field after the prefix, for the label bytes of the
    // prepared text: text.size() + 1 bytes.
    virtual void WriteStoredText(TByteWriter& out, std::string_view text) const = 0;

private:
    std::uint16_t FVersionWord;
    TByteWriter FText;    // the label bytes of a text that are not the text itself
    TByteWriter FRecords; // the band's labels
};
