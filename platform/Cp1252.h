#pragma once
// Windows-1252 at the byte boundary of the single-byte file formats. Text inside the
// program is UTF-8.
#include <string>
#include <string_view>

// The byte of a character beyond ASCII, "?" where Windows-1252 has none; a text goes
// through TByteWriter::InCodePage or Escaped with it.
char Cp1252Byte(char32_t character);
// A character that Windows-1252 cannot hold (or a malformed UTF-8 sequence) becomes "?".
std::string ToCp1252(std::string_view utf8);
std::string FromCp1252(std::string_view bytes);
