/*
 * Writes the report as a worksheet under its own version word, with each label's text stored after
 * a length byte.
 */
#include "WQ1Filter.h"

namespace {
// Quattro's own version word.
constexpr std::uint16_t WQ1Version = 0x5120;
} // namespace

TWQ1Filter::TWQ1Filter(const std::string& fileName) : TLotusWorksheetFilter(fileName, WQ1Version) {}

void TWQ1Filter::WriteStoredText(TByteWriter& out, std::string_view text) const {
    out.Fields(static_cast<char>(text.size() % 256), text);
}
