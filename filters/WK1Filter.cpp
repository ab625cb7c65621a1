#include "WK1Filter.h"

#include "filters/ByteBuffer.h"

namespace {
// Lotus 1-2-3 release 2.
constexpr std::uint16_t WK1Version = 0x0406;
} // namespace

TWK1Filter::TWK1Filter(const std::string& fileName) : TLotusWorksheetFilter(fileName, WK1Version) {}

char* TWK1Filter::PutStoredText(char* out, std::string_view text) const {
    out = PutBytes(out, text);
    *out++ = '\0';
    return out;
}
