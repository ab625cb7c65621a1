/*
 * Checks that CommandRunner().StartHidden runs a program with its arguments passed straight to it.
 * The output goes to the given file only once the command has ended, the command gets no input,
 * and the call returns false when there is nothing to run. StartHidden can return while the
 * command still runs, so each test polls for the output file before reading it.
 */
#include "platform/CommandRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Polls up to 1000 times, 10 ms apart, which is about ten seconds. A command that never ends then
// fails the assertion instead of hanging the test run.
bool WaitFor(const fs::path& file) {
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(CommandRunner, ArgumentsReachTheProgramWithoutAShellReadingThem) {
    TTempDir dir;
    const std::string canary = (dir / "canary").string();
    // Each shell form here would create the canary if a shell parsed the text. printf "%s" writes
    // the text back unchanged, so an exact match and no canary show that no shell ran.
    const std::string hostile = "x; touch " + canary + " && touch " + canary + " | touch " +
                                canary + " $(touch " + canary + ") `touch " + canary + "` > " +
                                canary + " '\"*";
    const fs::path output = dir / "out.txt";
    ASSERT_TRUE(CommandRunner().StartHidden({{"printf", "%s", hostile}, output.string()}));
    ASSERT_TRUE(WaitFor(output));
    EXPECT_EQ(ReadFileBytes(output), hostile);
    EXPECT_FALSE(fs::exists(canary));
}

TEST(CommandRunner, TheOutputFileAppearsOnlyWhenTheCommandHasEnded) {
    TTempDir dir;
    const fs::path output = dir / "listing.txt";
    ASSERT_TRUE(CommandRunner().StartHidden(
        {{"sh", "-c", "echo first; sleep 0.5; echo second"}, output.string()}));
    // The command sleeps half a second between its two lines, so a file seen at this point could
    // only be a partly written one.
    EXPECT_FALSE(fs::exists(output));
    ASSERT_TRUE(WaitFor(output));
    EXPECT_EQ(ReadFileBytes(output), "first\nsecond\n");
    EXPECT_FALSE(fs::exists(output.string() + ".part"));
}

TEST(CommandRunner, ACommandGetsNoInput) {
    TTempDir dir;
    const fs::path output = dir / "out.txt";
    // cat would wait for input for ever if it had any.
    ASSERT_TRUE(CommandRunner().StartHidden({{"cat"}, output.string()}));
    ASSERT_TRUE(WaitFor(output));
    EXPECT_EQ(ReadFileBytes(output), "");
}

TEST(CommandRunner, NothingStartsWithoutAProgram) {
    TTempDir dir;
    const fs::path output = dir / "out.txt";
    // An empty argument list, an unknown program name and a directory all fail. The folder is
    // still empty afterwards, so none of them created the output file.
    EXPECT_FALSE(CommandRunner().StartHidden({{}, output.string()}));
    EXPECT_FALSE(CommandRunner().StartHidden({{"no-such-program-of-vitalstep"}, output.string()}));
    EXPECT_FALSE(CommandRunner().StartHidden({{dir.Path().string()}, output.string()}));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}
