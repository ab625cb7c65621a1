#include "Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// Where the run of ASCII bytes from `from` ends, looked at eight bytes at a time.
size_t AsciiRunEnd(std::string_view text, size_t from) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    size_t at = from;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (word & HighBits)
            break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// The character beyond ASCII that starts at utf8[i], in Windows-1252, and the number of
// bytes it takes.
std::pair<char, size_t> DecodeNonAscii(std::string_view utf8, size_t i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > utf8.size())
        return {'?', 1};
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80)
            return {'?', 1};
        cp = (cp << 6) | (next & 0x3F);
    }
    return {EncodeOne(cp), static_cast<size_t>(length)};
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
    out.reserve(out.size() + utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        // ASCII is the same in both, and most of a text is ASCII: copied a run at a time.
        const size_t run = AsciiRunEnd(utf8, i);
        out.append(utf8.substr(i, run - i));
        i = run;
        if (i < utf8.size()) {
            const auto [encoded, length] = DecodeNonAscii(utf8, i);
            out += encoded;
            i += length;
        }
    }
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
            const auto [encoded, length] = DecodeNonAscii(utf8, i);
            *at++ = encoded;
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
