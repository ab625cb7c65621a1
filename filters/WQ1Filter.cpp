#include "WQ1Filter.h"

namespace {
// Quattro's own version word.
constexpr std::uint16_t WQ1Version = 0x5120;
} // namespace

TWQ1Filter::TWQ1Filter(const std::string& fileName) : TLotusWorksheetFilter(fileName, WQ1Version) {}

std::string TWQ1Filter::StoredText(const std::string& text) const {
    return static_cast<char>(text.size() % 256) + text;
}
