#include "Cp1252.h"

#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Code points of bytes 0x80 to 0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char EncodeOne(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

TAsciiEscapes::TAsciiEscapes(std::initializer_list<std::pair<char, std::string_view>> escapes) {
    for (size_t b = 0x80; b < FSpecial.size(); ++b)
        FSpecial[b] = true;
    for (const auto& [ascii, replacement] : escapes) {
        const auto b = static_cast<unsigned char>(ascii);
        FReplacements.at(b) = replacement;
        FSpecial[b] = true;
        FLongest = std::max(FLongest, replacement.size());
    }
}

std::string ToCp1252(std::string_view utf8) {
    std::string out;
    AppendCp1252(out, utf8);
    return out;
}

void AppendCp1252(std::string& out, std::string_view utf8) {
    AppendSingleByte(out, utf8, EncodeOne);
}

char* WriteCp1252(char* at, std::string_view utf8, const TAsciiEscapes& escapes) {
    // Byte by byte: the texts that need escaping are short, a name or a date each.
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (!escapes.IsSpecial(b)) {
            *at++ = static_cast<char>(b);
            ++i;
        } else if (b < 0x80) {
            const std::string_view replacement = escapes.For(b);
            std::memcpy(at, replacement.data(), replacement.size());
            at += replacement.size();
            ++i;
        } else {
            const auto [character, length] = DecodeUtf8(utf8, i);
            *at++ = EncodeOne(character);
            i += length;
        }
    }
    return at;
}

std::string FromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char32_t cp = b;
        if (b >= 0x80 && b <= 0x9F)
            cp = HighControls[b - 0x80] ? HighControls[b - 0x80] : U'?';
        AppendUtf8(out, cp);
    }
    return out;
}
