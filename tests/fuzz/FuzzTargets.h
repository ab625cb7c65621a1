#pragma once
// The fuzz targets. Each takes one input and runs it through the code under test; a
// target raises EFuzzFinding when a rule that must hold for every input is broken, and
// lets every exception the code is not documented to raise go on. The fuzzer builds
// (tests/fuzz/run) turn either into a crash; the regression test in the normal suite
// feeds the saved inputs to the same functions.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct EFuzzFinding : std::logic_error {
    using std::logic_error::logic_error;
};

inline void FuzzCheck(bool holds, const std::string& rule) {
    if (!holds)
        throw EFuzzFinding(rule);
}

// A directory of the process's own for the files a target writes, on a memory file
// system where there is one; removed when the process ends.
const std::filesystem::path& FuzzScratch();
std::string FuzzReadFile(const std::filesystem::path& file);
void FuzzWriteFile(const std::filesystem::path& file, const std::string& bytes);

using TFuzzTarget = void (*)(const std::uint8_t* data, std::size_t size);

void FuzzPrivateProfile(const std::uint8_t* data, std::size_t size);
void FuzzEngineConfig(const std::uint8_t* data, std::size_t size);
void FuzzSqlTranslator(const std::uint8_t* data, std::size_t size);
void FuzzParseDate(const std::uint8_t* data, std::size_t size);
void FuzzClubDbCsv(const std::uint8_t* data, std::size_t size);
void FuzzExportFilters(const std::uint8_t* data, std::size_t size);

struct TFuzzTargetEntry {
    const char* Name; // also the name of its corpus directories
    TFuzzTarget Run;
};

// Every target, by name.
const std::vector<TFuzzTargetEntry>& FuzzTargets();
