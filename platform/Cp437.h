#pragma once
// The IBM PC code page 437 at the byte boundary of the Lotus and Quattro worksheets: the
// readers people open them with take their texts in it (LibreOffice and libwps read
// nothing else unless told), so a name written in Windows-1252 would come out with
// other letters ("Nuñez" as "Nu±ez"). Text inside the program is UTF-8.
#include <string>
#include <string_view>

// The byte of a character beyond ASCII, "?" where code page 437 has none; a text goes
// through TByteWriter::InCodePage with it.
char Cp437Byte(char32_t character);
// A character that code page 437 cannot hold (or a malformed UTF-8 sequence) becomes "?".
std::string ToCp437(std::string_view utf8);
