#pragma once
// The private-profile functions: reading and writing single settings in INI files the
// way the Windows programs of the suite do, so that every program sharing a settings
// file reads the same values from it.
//
// A section starts with its name in square brackets; each following line holds a key,
// "=" and the value. Section and key names compare without regard to case, and the first
// section or key of a name wins. Blanks (spaces and tabs) around names and values are
// dropped, a value enclosed in matching single or double quotes loses them, and lines
// starting with ";" are comments. A missing or unreadable file reads as a file without
// sections. Names are looked up with FindPathNoCase.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A settings file that could not be written; the message names the file.
struct EIniFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value is read up to this many bytes; a multi-byte character that would be cut in
// two is left out whole.
constexpr std::size_t ProfileValueLimit = 2047;
// The key names of one section are read into this many bytes in all, each name followed
// by a terminator and the list by one more; names beyond that are not listed.
constexpr std::size_t ProfileKeyListLimit = 16384;

// The value of key in section; empty text when either is missing.
std::string ReadProfileString(const std::filesystem::path& file, const std::string& section,
                              const std::string& key);
// The key names of section in file order.
std::vector<std::string> ReadProfileKeys(const std::filesystem::path& file,
                                         const std::string& section);
// One "key=value" line for every listed key of section, in file order, each with the
// value of its own line.
std::vector<std::string> ReadProfileSection(const std::filesystem::path& file,
                                            const std::string& section);
// Replaces the key's line in its section, or adds a line at the end of the section,
// creating the section and the file when they are missing; every other byte of the file
// stays as it was. The file is replaced in one step, so other programs reading it see
// either the old or the new content. Raises EIniFileError "Unable to write to <path>"
// when the file cannot be written, and std::invalid_argument for a name or value that
// would break the file's lines (a line break, "=" in a key, "]" in a section name, a key
// starting with "[" or ";").
void WriteProfileString(const std::filesystem::path& file, const std::string& section,
                        const std::string& key, const std::string& value);
