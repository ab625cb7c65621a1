#pragma once
// Small helpers shared by the format writers.
#include "platform/Fonts.h"
#include "platform/TextAlignment.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The little-endian 16-bit form of n (n mod 256, then n div 256).
std::string Word16(unsigned n);
// Replaces every occurrence of find, left to right without overlap, searching only the
// original text; an empty replacement deletes.
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement);

namespace FilterHelpersDetail {
inline constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
} // namespace FilterHelpersDetail

// The most characters WriteDecimal writes: a sign and nineteen digits.
inline constexpr std::size_t DecimalRoom = 20;
// WriteDecimal's general case, kept out of line so that the common case is inlined.
char* WriteAnyDecimal(char* at, long long n);

// Writes n in decimal at `at`, which has room for DecimalRoom characters, and returns the
// end. A page's numbers are mostly coordinates below 10000: those are written from a
// table of digit pairs, at a fraction of the cost of the general conversion.
inline char* WriteDecimal(char* at, long long n) {
    using FilterHelpersDetail::DigitPairs;
    if (n < 0 || n >= 10000)
        return WriteAnyDecimal(at, n);
    const auto u = static_cast<unsigned>(n);
    if (u < 10) {
        *at = static_cast<char>('0' + u);
        return at + 1;
    }
    if (u < 100) {
        std::memcpy(at, DigitPairs + 2 * u, 2);
        return at + 2;
    }
    if (u < 1000) {
        *at = static_cast<char>('0' + u / 100);
        std::memcpy(at + 1, DigitPairs + 2 * (u % 100), 2);
        return at + 3;
    }
    std::memcpy(at, DigitPairs + 2 * (u / 100), 2);
    std::memcpy(at + 2, DigitPairs + 2 * (u % 100), 2);
    return at + 4;
}

// Appends n in decimal, without the temporary string of std::to_string.
inline void AppendNumber(std::string& out, long long n) {
    char digits[DecimalRoom];
    out.append(digits, WriteDecimal(digits, n));
}

// The left edge of a box `width` wide that holds a text of that width whose anchor (its
// left edge, right edge or centre, by its alignment) lies at `anchor`. Formats that
// give a text a box of its own put the box where the text is seen, as the preview shows
// it: a box laid from the anchor would push a right-aligned or centred text off its place.
inline int AlignedLeft(int anchor, int width, TTextAlignment alignment) {
    if (alignment == TTextAlignment::Right)
        return anchor - width;
    if (alignment == TTextAlignment::Center)
        return anchor - width / 2;
    return anchor;
}

// "#RRGGBB" in upper-case hexadecimal, system colours resolved.
std::string HtmlColor(TColor color);
// The file name without directory and extension, n as four digits, then the extension;
// withPath puts the file name's directory in front.
std::string NumberedFileName(const std::string& fileName, int n, bool withPath);

// Texts that depend on a font alone (a style attribute, say), made once for each font:
// a report has a handful of fonts and hundreds of thousands of texts.
class TFontTexts {
public:
    // The text for the font, made by make(font) the first time. The reference holds until
    // the next call.
    template <typename TMake> const std::string& For(const TFontSpec& font, TMake make) {
        for (const auto& [known, text] : FTexts)
            if (known == font)
                return text;
        return FTexts.emplace_back(font, make(font)).second;
    }

private:
    std::vector<std::pair<TFontSpec, std::string>> FTexts;
};

// Numbers and fixed texts written into a buffer on the stack, for the many short lines
// made of both; more than Capacity bytes in all is a programming error.
class TLineBuilder {
public:
    static constexpr std::size_t Capacity = 192;

    TLineBuilder& operator<<(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(FText + Capacity - FEnd))
            throw std::length_error("line too long for TLineBuilder");
        FEnd = std::copy(text.begin(), text.end(), FEnd);
        return *this;
    }
    TLineBuilder& operator<<(long long n) {
        if (static_cast<std::size_t>(FText + Capacity - FEnd) < DecimalRoom)
            return AppendNumberNearEnd(n);
        FEnd = WriteDecimal(FEnd, n);
        return *this;
    }
    TLineBuilder& operator<<(int n) { return *this << static_cast<long long>(n); }
    std::string_view View() const { return {FText, static_cast<std::size_t>(FEnd - FText)}; }

private:
    // A number where less than DecimalRoom is left, kept out of line so that the common
    // case is inlined.
    TLineBuilder& AppendNumberNearEnd(long long n);

    char FText[Capacity];
    char* FEnd = FText;
};
