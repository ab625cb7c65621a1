#pragma once
// Unit conversions shared by the filters. Every conversion runs in extended precision
// with 0.03937 inches per millimetre and truncates toward zero, so each format's
// coordinates come out exactly as the formats' established readers expect.
#include <cstdint>

// Engine units (tenths of a millimetre) to micrometres.
std::int32_t ToMicrometres(long double engineUnits);
std::int32_t ToTwips(std::int32_t micrometres);
std::int32_t ToPoints(std::int32_t micrometres);
std::int32_t ToPixels(std::int32_t micrometres);
std::int32_t PixelsToMicrometres(std::int32_t pixels);
