#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct TCsvRecord {
    int Line = 0; // where the record starts in the file, from 1
    std::vector<std::string> Fields;
};

// Reads comma-separated records one at a time: fields may be quoted with double quotes
// (a doubled quote inside stands for one) and then hold commas and line breaks; lines end
// in LF or CR LF; a UTF-8 byte order mark is skipped; blank lines are skipped. Raises
// EClubDbError for a file that cannot be read or a quote left open.
class TCsvReader {
public:
    explicit TCsvReader(const std::filesystem::path& file);
    // False at the end of the file.
    bool Next(TCsvRecord& record);

private:
    bool ReadLine(std::string& line);

    std::filesystem::path FFile;
    std::ifstream FIn;
    int FLine = 0;
};
