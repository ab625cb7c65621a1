#pragma once
#include <string>
#include <string_view>

// Names of aliases, tables, fields, parameters and SQL keywords compare without regard
// to the case of ASCII letters, as the engine always has.
bool SameNoCase(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view text);
