#pragma once
// Real numbers to and from text with "." as the decimal point, whatever the user's
// locale: the C library's printf and strtod follow LC_NUMERIC, which a Qt program takes
// from the environment, so under a comma-decimal locale they would write "46053,5" and
// stop reading "46053.5" at the point.
#include <optional>
#include <string>
#include <string_view>

// Fifteen significant digits, trailing zeros dropped, exponent for very large or small
// values (as printf's "%.15g" in the C locale).
std::string FormatReal(double value);
// The shortest text that reads back as exactly the same value ("46000.520833333336"),
// for handing a number to another program without losing a bit.
std::string FormatRealExact(double value);
// The whole text as a real number ("1.5", "-2", ".5", "3e4"); nothing when anything else
// is in it or the value is out of range.
std::optional<double> ParseReal(std::string_view text);
