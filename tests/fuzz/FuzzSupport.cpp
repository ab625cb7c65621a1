/*
 * Gives each fuzz process one scratch directory, made on first use and removed at exit. It also
 * supplies plain binary file helpers that targets use to compare a file before and after a write,
 * and the table of targets by name. FuzzScratch keeps the directory in a function-local static, so
 * it is created once, when a target first asks for it, and is destroyed along with the process's
 * other static objects.
 */
#include "FuzzTargets.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The directory, removed with the process's static objects.
class TScratch {
public:
    // The base is the environment variable when it is set and non-empty, otherwise /dev/shm. If
    // the base is not a writable directory, the system temporary directory is used instead.
    // Passing the error_code keeps is_directory from throwing on an odd path.
    TScratch() {
        std::error_code ec;
        // tests/fuzz/run names a directory it removes afterwards, since a crash ends the
        // process before its own clean-up.
        const char* chosen = std::getenv("VITALSTEP_FUZZ_SCRATCH");
        fs::path base = chosen && *chosen ? chosen : "/dev/shm";
        if (!fs::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
            base = fs::temp_directory_path();
        // mkdtemp overwrites the six trailing X's in place with unique characters, which is why it
        // needs the string's mutable buffer. It fails rather than reuse a directory that already
        // exists.
        std::string pattern = (base / "vitalstep-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch directory under " + base.string());
        Path = pattern;
    }
    // The error_code overload keeps remove_all from throwing while static objects are torn down at
    // exit.
    ~TScratch() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    // Copies are deleted so that only one object ever removes the directory.
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;

    fs::path Path;
};

} // namespace

// If the constructor throws, the static is not initialized, and the next call tries to create the
// directory again.
const fs::path& FuzzScratch() {
    static const TScratch scratch;
    return scratch.Path;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string FuzzReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FuzzWriteFile(const fs::path& file, const std::string& bytes) {
    // trunc makes sure a shorter input leaves none of the previous case's bytes behind. The flush
    // result reports any failed write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

// Each name is also the directory under corpus/ and corpus-regressions/ that holds its saved
// inputs.
const std::vector<TFuzzTargetEntry>& FuzzTargets() {
    static const std::vector<TFuzzTargetEntry> targets = {
        {"private_profile", FuzzPrivateProfile}, {"engine_config", FuzzEngineConfig},
        {"sql_translator", FuzzSqlTranslator},   {"parse_date", FuzzParseDate},
        {"clubdb_csv", FuzzClubDbCsv},           {"export_filters", FuzzExportFilters},
    };
    return targets;
}
