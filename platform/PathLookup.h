#pragma once
// Windows file names compare without regard to case; the club's files are written by
// programs that spell them differently ("Config" and "config", "DAD.INI", "user.db").
#include <filesystem>

// The existing file or directory whose name matches path component by component
// without regard to case (an exact match preferred); where nothing matches, the path as
// written, so that a new file is created with the name as given.
std::filesystem::path FindPathNoCase(const std::filesystem::path& path);
