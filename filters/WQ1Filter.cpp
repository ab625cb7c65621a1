#include "WQ1Filter.h"

#include "filters/ByteBuffer.h"

namespace {
// Quattro's own version word.
constexpr std::uint16_t WQ1Version = 0x5120;
} // namespace

TWQ1Filter::TWQ1Filter(const std::string& fileName) : TLotusWorksheetFilter(fileName, WQ1Version) {}

char* TWQ1Filter::PutStoredText(char* out, std::string_view text) const {
    *out++ = static_cast<char>(text.size() % 256);
    return PutBytes(out, text);
}
