#pragma once
// The report as a Quattro worksheet.
#include "filters/LotusWorksheetFilter.h"

class TWQ1Filter : public TLotusWorksheetFilter {
public:
    explicit TWQ1Filter(const std::string& fileName);
    std::string Description() const override { return "Quattro File"; }
    std::string DisplayName() const override { return Description(); }
    std::string DefaultExtension() const override { return "WQ1"; }

protected:
    // A length byte, then the text. A text of 256 bytes or more is still written whole;
    // its length byte holds the length modulo 256.
    void WriteStoredText(TByteWriter& out, std::string_view text) const override;
};
