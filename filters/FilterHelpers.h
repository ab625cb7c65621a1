#pragma once
// Small helpers shared by the format writers.
#include "platform/Fonts.h"

#include <string>
#include <string_view>

// The little-endian 16-bit form of n (n mod 256, then n div 256).
std::string Word16(unsigned n);
// Replaces every occurrence of find, left to right without overlap, searching only the
// original text; an empty replacement deletes.
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement);
// "#RRGGBB" in upper-case hexadecimal, system colours resolved.
std::string HtmlColor(TColor color);
// The file name without directory and extension, n as four digits, then the extension;
// withPath puts the file name's directory in front.
std::string NumberedFileName(const std::string& fileName, int n, bool withPath);
