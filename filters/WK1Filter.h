#pragma once
// The report as a Lotus 1-2-3 worksheet.
#include "filters/LotusWorksheetFilter.h"

class TWK1Filter : public TLotusWorksheetFilter {
public:
    explicit TWK1Filter(const std::string& fileName);
    std::string Description() const override { return "Lotus 123 File"; }
    std::string DisplayName() const override { return Description(); }
    std::string DefaultExtension() const override { return "WK1"; }

protected:
    // The text, then a zero terminator.
    void WriteStoredText(TByteWriter& out, std::string_view text) const override;
};
