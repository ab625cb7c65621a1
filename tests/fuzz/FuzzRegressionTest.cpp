// Feeds every saved input of every fuzz target to it: the seeds in corpus/<target>/ and
// the inputs that once found a fault, in corpus-regressions/<target>/.
#include "FuzzTargets.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// gtest finds this overload for the parameter type, so a failing case names its target instead of
// dumping the struct's bytes.
void PrintTo(const TFuzzTargetEntry& target, std::ostream* out) {
    *out << target.Name;
}

namespace {

class FuzzRegression : public testing::TestWithParam<TFuzzTargetEntry> {};

TEST_P(FuzzRegression, SavedInputsPass) {
    const TFuzzTargetEntry target = GetParam();
    int inputs = 0;
    // Either directory may be missing and is then skipped, but together they must hold at least
    // one input, as the check after the loop requires.
    for (const char* kind : {"corpus", "corpus-regressions"}) {
        const fs::path directory = fs::path(VITALSTEP_FUZZ_DIR) / kind / target.Name;
        if (!fs::is_directory(directory))
            continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory))
            files.push_back(entry.path());
        // directory_iterator has no defined order; sorting keeps the order of runs, and so of
        // reported failures, the same everywhere.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string bytes = ReadFileBytes(file);
            // EFuzzFinding derives from std::logic_error, so a broken rule is caught here as well.
            // It is recorded with its file, and the loop moves on, so one bad input does not hide
            // the others.
            try {
                target.Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            } catch (const std::exception& error) {
                ADD_FAILURE() << file << ": " << error.what();
            }
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no saved inputs for " << target.Name;
}

// Each instance is named after its target; the names use only letters and underscores, as gtest
// requires.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(FuzzTargets()),
                         [](const testing::TestParamInfo<TFuzzTargetEntry>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
