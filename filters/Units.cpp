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

std::int32_t ToPixels(std::int32_t micrometres) {
    return Truncated(static_cast<long double>(micrometres) / 1000 * InchesPerMillimetre * 96);
}

std::int32_t PixelsToMicrometres(std::int32_t pixels) {
    return Truncated(static_cast<long double>(pixels) / 96 / InchesPerMillimetre * 1000);
}
