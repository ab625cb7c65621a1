/*
 * Writes the report as a worksheet under its own version word, with each label's text followed by
 * a zero byte.
 */
#include "WK1Filter.h"

namespace {
// Lotus 1-2-3 release 2.
constexpr std::uint16_t WK1Version = 0x0406;
} // namespace

TWK1Filter::TWK1Filter(const std::string& fileName) : TLotusWorksheetFilter(fileName, WK1Version) {}

void TWK1Filter::WriteStoredText(TByteWriter& out, std::string_view text) const {
    out.Fields(text, '\0');
}
