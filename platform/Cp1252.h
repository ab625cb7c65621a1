#pragma once
// Windows-1252 at the byte boundary of the single-byte file formats. Text inside the
// program is UTF-8.
#include <string>
#include <string_view>

// A character that Windows-1252 cannot hold (or a malformed UTF-8 sequence) becomes "?".
std::string ToCp1252(std::string_view utf8);
// The same, appended to out (which keeps its capacity from one text to the next).
void AppendCp1252(std::string& out, std::string_view utf8);
std::string FromCp1252(std::string_view bytes);
