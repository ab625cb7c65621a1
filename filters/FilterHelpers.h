#pragma once
// Small helpers shared by the format writers.
#include "platform/Fonts.h"

#include <charconv>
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
// Appends n in decimal, without the temporary string of std::to_string.
void AppendNumber(std::string& out, long long n);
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
        std::memcpy(FEnd, text.data(), text.size());
        FEnd += text.size();
        return *this;
    }
    TLineBuilder& operator<<(long long n) {
        const std::to_chars_result written = std::to_chars(FEnd, FText + Capacity, n);
        if (written.ec != std::errc())
            throw std::length_error("line too long for TLineBuilder");
        FEnd = written.ptr;
        return *this;
    }
    TLineBuilder& operator<<(int n) { return *this << static_cast<long long>(n); }
    std::string_view View() const { return {FText, static_cast<std::size_t>(FEnd - FText)}; }

private:
    char FText[Capacity];
    char* FEnd = FText;
};
