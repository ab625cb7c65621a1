#pragma once
// Walking the program's UTF-8 texts for the single-byte code pages that the file formats
// store: every conversion reads them the same way and differs only in its table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

// Stands for a sequence that is cut short or broken. No single-byte code page holds it,
// so it is written as "?" like any other character a code page lacks.
constexpr char32_t MalformedUtf8 = 0xFFFD;

// Where the run of ASCII bytes from `from` ends, looked at eight bytes at a time. Inline:
// every text of an export passes here.
inline std::size_t AsciiRunEnd(std::string_view text, std::size_t from) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t at = from;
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

// The character that starts at utf8[i], a byte of 0x80 or above, and the number of bytes
// it takes; MalformedUtf8 and one byte where no whole sequence starts there, so that what
// follows is read as itself.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view utf8, std::size_t i);

// Appends the text in a single-byte code page: encode(character) gives the byte of a
// character beyond ASCII, "?" where the code page lacks it. ASCII is the same in every
// one of these code pages, and most of a text is ASCII: it is copied a run at a time.
template <typename TEncode>
void AppendSingleByte(std::string& out, std::string_view utf8, TEncode encode) {
    out.reserve(out.size() + utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t run = AsciiRunEnd(utf8, i);
        out.append(utf8.substr(i, run - i));
        i = run;
        if (i < utf8.size()) {
            const auto [character, length] = DecodeUtf8(utf8, i);
            out += encode(character);
            i += length;
        }
    }
}
