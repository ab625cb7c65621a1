#pragma once
// Windows-1252 at the byte boundary of the single-byte file formats. Text inside the
// program is UTF-8.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Replacements for ASCII characters that mean something of their own in a file format
// (markup, control words), so that a text holding them is written as itself.
class TAsciiEscapes {
public:
    TAsciiEscapes(std::initializer_list<std::pair<char, std::string_view>> escapes);
    // Whether the byte is not copied as it is: an escaped character or the start of a
    // character beyond ASCII.
    bool IsSpecial(unsigned char byte) const { return FSpecial[byte]; }
    std::string_view For(unsigned char ascii) const { return FReplacements[ascii]; }
    // The most bytes a text of n UTF-8 bytes can take once converted and escaped.
    std::size_t MostBytesFor(std::size_t n) const { return n * std::max<std::size_t>(FLongest, 1); }

private:
    std::array<std::string_view, 128> FReplacements{};
    std::array<bool, 256> FSpecial{};
    std::size_t FLongest = 0; // bytes of the longest replacement
};

// A character that Windows-1252 cannot hold (or a malformed UTF-8 sequence) becomes "?".
std::string ToCp1252(std::string_view utf8);
// The same, appended to out (which keeps its capacity from one text to the next).
void AppendCp1252(std::string& out, std::string_view utf8);
// The same, with the escaped characters written as their replacements in the same pass,
// at `at`, which has room for escapes.MostBytesFor(utf8.size()) bytes; returns the end.
char* WriteCp1252(char* at, std::string_view utf8, const TAsciiEscapes& escapes);
std::string FromCp1252(std::string_view bytes);
