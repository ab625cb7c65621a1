#pragma once
// Text clean-up for settings values, list fields, paths and file names. A blank is the
// space character alone unless a function says otherwise.
#include <string>

// Without leading and trailing blanks (tabs stay).
std::string TrimSpaces(const std::string& text);
// Without trailing blanks.
std::string RightTrim(const std::string& text);
// Moves the first field of text, up to the delimiter, into head; both come out trimmed
// and the delimiter is dropped. Called repeatedly it walks a delimited list.
void SplitFirst(std::string& text, const std::string& delimiter, std::string& head);
// The path trimmed of blanks and control characters, ending in exactly one path
// delimiter ("/"); an empty path gives "/".
std::string WithTrailingBackslash(const std::string& path);
// The right-trimmed text with every blank, "/", ":" and "\" turned into "_".
std::string SafeFileName(const std::string& text);
