#include "Units.h"

#include <cmath>

namespace {
constexpr long double InchesPerMillimetre = 0.03937L;

std::int32_t Truncated(long double value) {
    return static_cast<std::int32_t>(std::trunc(value));
}
} // namespace

std::int32_t ToMicrometres(long double engineUnits) {
    return Truncated(engineUnits / 254 / InchesPerMillimetre * 1000);
}

std::int32_t ToTwips(std::int32_t micrometres) {
    return Truncated(static_cast<long double>(micrometres) / 1000 * InchesPerMillimetre * 1440);
}

std::int32_t ToPoints(std::int32_t micrometres) {
    return Truncated(static_cast<long double>(micrometres) / 1000 * InchesPerMillimetre * 72);
}

// Every text of the web pages and page images goes through here, several times: in whole
// numbers, 0.03937 * 96 / 1000 pixels per micrometre is 377952 / 10^8, and the quotient
// truncated toward zero equals the extended-precision result for every 32-bit value
// (checked for all of them), without the x87 rounding-mode switches that made this the
// dearest step of those exports.
std::int32_t ToPixels(std::int32_t micrometres) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(micrometres) * 377952 / 100000000);
}

std::int32_t PixelsToMicrometres(std::int32_t pixels) {
    return Truncated(static_cast<long double>(pixels) / 96 / InchesPerMillimetre * 1000);
}
