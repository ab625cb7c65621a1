/*
 * Converts doubles to and from text with std::to_chars and std::from_chars, which do not consult
 * the C locale, so the decimal point is "." under any LC_NUMERIC.
 */
#include "ClassicNumbers.h"

#include <charconv>

std::string FormatReal(double value) {
    char text[32];
    // 32 bytes hold fifteen significant digits with sign, point and exponent, as in
    // "-1.23456789012345e-308".
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, written.ptr);
}

std::string FormatRealExact(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::optional<double> ParseReal(std::string_view text) {
    // from_chars takes no "+", where strtod did.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is empty or only "+" is rejected, as is any text with characters after the number
    // or a value out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
