#pragma once
// Reading the program's UTF-8 texts for the single-byte code pages that the file formats
// store: every conversion reads them the same way and differs only in its table.
#include <cstddef>
#include <string_view>
#include <utility>

// Stands for a sequence that is cut short or broken. No single-byte code page holds it,
// so it is written as "?" like any other character a code page lacks.
constexpr char32_t MalformedUtf8 = 0xFFFD;

// The character that starts at utf8[i], a byte of 0x80 or above, and the number of bytes
// it takes; MalformedUtf8 and one byte where no whole sequence starts there, so that what
// follows is read as itself.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view utf8, std::size_t i);
