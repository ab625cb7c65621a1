/*
 * Tests TEngineConfig, which keeps a text file of bracketed node paths followed by name=value
 * lines, addressed by keys of the form "node path;value name". The checks cover the matching rules
 * (node paths ignore case, names match exactly) and stripping of closing carriage returns.
 * WriteValue must only replace existing names and leave the file byte-identical otherwise, while
 * AddValue creates the directory, file, node and name. Values that would break the line structure
 * are rejected before anything is saved. Forked writer processes and a concurrent reader check
 * that no change is lost and no partial file is seen.
 */
#include "database/EngineConfig.h"
#include "database/DatabaseError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The sample mixes a comment line, blank separators and a mixed-case alias, so an exact byte
// comparison after a write shows that everything except the changed value is kept.
const char* const SampleConfig = "; engine settings\n"
                                 "[\\SYSTEM\\INIT\\]\n"
                                 "LOCAL SHARE=FALSE\n"
                                 "SHAREDMEMSIZE=4096\n"
                                 "\n"
                                 "[\\DRIVERS\\DESKTOP\\INIT\\]\n"
                                 "NET DIR=/mnt/club\n"
                                 "\n"
                                 "[\\DATABASES\\diDerAvIvoz\\DB INFO\\]\n"
                                 "PATH=/srv/club/Data\n";

} // namespace

TEST(EngineConfig, ReadsValuesByNodePathAndExactName) {
    TTempDir dir;
    WriteFileBytes(dir / "engine.cfg", SampleConfig);
    const TEngineConfig config(dir / "engine.cfg");
    // The preset text shows whether a read wrote into the value when it should not have.
    std::string value = "untouched";
    EXPECT_TRUE(config.ReadValue("\\SYSTEM\\INIT\\;LOCAL SHARE", value));
    EXPECT_EQ(value, "FALSE");
    EXPECT_TRUE(config.ReadValue("\\DRIVERS\\DESKTOP\\INIT\\;NET DIR", value));
    EXPECT_EQ(value, "/mnt/club");
    // Node paths hold alias names, which compare without regard to case.
    EXPECT_TRUE(config.ReadValue("\\DATABASES\\diDeravivoz\\DB INFO\\;PATH", value));
    EXPECT_EQ(value, "/srv/club/Data");

    // Value names compare exactly; an absent value leaves the caller's text alone.
    value = "untouched";
    EXPECT_FALSE(config.ReadValue("\\SYSTEM\\INIT\\;local share", value));
    EXPECT_FALSE(config.ReadValue("\\SYSTEM\\INIT\\;LANGDRIVER", value));
    // The node is unknown here, while the value name exists elsewhere in the file.
    EXPECT_FALSE(config.ReadValue("\\NOWHERE\\;LOCAL SHARE", value));
    EXPECT_EQ(value, "untouched");
    // A missing file is simply absent data: the read returns false and does not throw.
    EXPECT_FALSE(
        TEngineConfig(dir / "missing.cfg").ReadValue("\\SYSTEM\\INIT\\;LOCAL SHARE", value));
    // A key with no ';' separator is a usage error and throws, rather than reading as absent.
    EXPECT_THROW(config.ReadValue("\\SYSTEM\\INIT\\", value), EDatabaseError);

    // Carriage returns closing a line are not part of its value, before a save or after.
    WriteFileBytes(dir / "crlf.cfg", "[\\SYSTEM\\INIT\\]\r\nLOCAL SHARE=TRUE\r\r\nX=1\r");
    const TEngineConfig crlf(dir / "crlf.cfg");
    // The first pass reads the original bytes and the second reads the file as the first
    // WriteValue saved it. "TRUE\r\r\n" shows that every closing carriage return is dropped, and
    // "X=1\r" has no final newline.
    for (int save = 0; save < 2; ++save) {
        EXPECT_TRUE(crlf.ReadValue("\\SYSTEM\\INIT\\;LOCAL SHARE", value));
        EXPECT_EQ(value, "TRUE");
        EXPECT_TRUE(crlf.WriteValue("\\SYSTEM\\INIT\\;X", "2"));
    }
}

TEST(EngineConfig, WriteReplacesAndSavesButNeverAddsAName) {
    TTempDir dir;
    WriteFileBytes(dir / "engine.cfg", SampleConfig);
    const TEngineConfig config(dir / "engine.cfg");
    EXPECT_TRUE(config.WriteValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "8192"));
    std::string expected = SampleConfig;
    // Only the four digits differ; comments, blank lines and order stay as they were.
    expected.replace(expected.find("4096"), 4, "8192");
    EXPECT_EQ(ReadFileBytes(dir / "engine.cfg"), expected);

    EXPECT_FALSE(config.WriteValue("\\SYSTEM\\INIT\\;MAXFILEHANDLES", "48"));
    // A name differing only in case counts as absent, so nothing is written.
    EXPECT_FALSE(config.WriteValue("\\SYSTEM\\INIT\\;sharedmemsize", "1"));
    EXPECT_EQ(ReadFileBytes(dir / "engine.cfg"), expected);
    EXPECT_FALSE(TEngineConfig(dir / "none.cfg").WriteValue("\\SYSTEM\\INIT\\;X", "1"));
    // A failed write must not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.cfg"));

    // A line break would split the value into a second line of the file.
    EXPECT_THROW(config.WriteValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "1\n[\\X\\]"), EDatabaseError);
    // So would a name whose line reads as a node path.
    EXPECT_THROW(config.AddValue("\\SYSTEM\\INIT\\; \t[\\X", "1]"), EDatabaseError);
    // Both rejected calls left the file unchanged, so validation happens before any save.
    EXPECT_EQ(ReadFileBytes(dir / "engine.cfg"), expected);
}

TEST(EngineConfig, AddValueCreatesFileNodeAndName) {
    TTempDir dir;
    // Neither "sub" nor the file exists yet, and AddValue creates both.
    const TEngineConfig config(dir / "sub" / "engine.cfg");
    config.AddValue("\\SYSTEM\\INIT\\;LOCAL SHARE", "TRUE");
    config.AddValue("\\DATABASES\\club\\DB INFO\\;PATH", "/data");
    config.AddValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "8192");
    // The lower-case path finds the existing node. The existing name is replaced where it stands,
    // ahead of SHAREDMEMSIZE, rather than appended, and the value's case is kept.
    config.AddValue("\\system\\init\\;LOCAL SHARE", "True");
    // A new node is appended after a blank line.
    EXPECT_EQ(ReadFileBytes(dir / "sub" / "engine.cfg"), "[\\SYSTEM\\INIT\\]\n"
                                                         "LOCAL SHARE=True\n"
                                                         "SHAREDMEMSIZE=8192\n"
                                                         "\n"
                                                         "[\\DATABASES\\club\\DB INFO\\]\n"
                                                         "PATH=/data\n");
    // NodeValues gives the raw name=value lines in file order.
    EXPECT_EQ(config.NodeValues("\\SYSTEM\\INIT\\"),
              (std::vector<std::string>{"LOCAL SHARE=True", "SHAREDMEMSIZE=8192"}));
}

// Several programs write the same file: each write re-reads it under a lock, so no
// program's change is lost, and each save is one rename, so a reader never sees a part.
TEST(EngineConfig, ConcurrentProcessesKeepEveryChange) {
    TTempDir dir;
    const std::filesystem::path file = dir / "engine.cfg";
    constexpr int Writers = 3;
    constexpr int Names = 40;
    // Each writer w owns names W<w>N0 to W<w>N39, and all of them must already exist because
    // WriteValue never adds. That makes 3 × 40 = 120 lines.
    std::string text = "[\\SYSTEM\\INIT\\]\n";
    for (int w = 0; w < Writers; ++w)
        for (int n = 0; n < Names; ++n)
            text += 'W' + std::to_string(w) + 'N' + std::to_string(n) + "=old\n";
    WriteFileBytes(file, text);

    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        // Each child uses its own TEngineConfig. _exit skips the gtest and static teardown copied
        // from the parent, and exit code 1 reports a write that failed.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const TEngineConfig config(file);
            for (int n = 0; n < Names; ++n)
                if (!config.WriteValue(
                        "\\SYSTEM\\INIT\\;W" + std::to_string(w) + "N" + std::to_string(n), "new"))
                    _exit(1);
            _exit(0);
        }
        children.push_back(pid);
    }
    // Read while they write: every read sees a whole file.
    const TEngineConfig reader(file);
    int incomplete = 0;
    for (int i = 0; i < 300; ++i) {
        std::string value;
        // This name is the file's last line, so a partly written file would lack it. Each miss
        // counts as an incomplete read.
        if (!reader.ReadValue("\\SYSTEM\\INIT\\;W" + std::to_string(Writers - 1) + "N" +
                                  std::to_string(Names - 1),
                              value))
            ++incomplete;
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that failed a write or crashed shows up here as a non-zero or abnormal exit.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(incomplete, 0);
    const std::vector<std::string> values = reader.NodeValues("\\SYSTEM\\INIT\\");
    // Still exactly 120 lines, so no line was lost or duplicated by competing saves.
    ASSERT_EQ(values.size(), static_cast<size_t>(Writers * Names));
    // The text from '=' onward must be "=new"; for example "W2N39=new" gives "=new".
    for (const std::string& line : values)
        EXPECT_EQ(line.substr(line.find('=')), "=new") << line;
}
