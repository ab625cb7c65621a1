/*
 * Tests TClubSession: how the data root and configuration directories follow from an alias path,
 * how the private directory is named from the time of day, and a full set-up and close that
 * creates and removes that directory under XDG_RUNTIME_DIR and corrects engine settings.
 */
#include "club/ClubSession.h"
#include "database/EngineConfig.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/club/ClubFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(ClubSessionPaths, DataRootAndConfigurationDirectoryFromTheAliasPath) {
    struct TCase {
        std::string AliasPath;
        std::string DataRootDir;
        std::string ConfigDir;
    };
    // Trace: "/club/Data" gives the parent "/club/" and "/club/config/", while "/club/Data/" with
    // a trailing slash keeps the same data root but puts the configuration directory inside Data.
    const TCase cases[] = {
        {"/club/Data", "/club/", "/club/config/"},
        {"/club/Data/", "/club/", "/club/Data/config/"},
        {"/srv/club/Data", "/srv/club/", "/srv/club/config/"},
        {"/Data", "/", "/config/"},
        {"/", "/", "/config/"}, // the root has no parent
        {"", "", "config/"},    // no data directory: the current directory
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TClubSession::DataRootDirOf(c.AliasPath), c.DataRootDir) << c.AliasPath;
        EXPECT_EQ(TClubSession::ConfigDirOf(c.AliasPath), c.ConfigDir) << c.AliasPath;
    }
}

TEST(ClubSessionPaths, PrivateDirectoryNameHasUnpaddedTimeParts) {
    struct TCase {
        int Hour, Minute, Second, Millisecond;
        const char* Name;
    };
    // Each time part is written without padding: 9:05:07.042 gives "95742". So 1:23:04.005 and
    // 12:03:04.005 both give "12345".
    const TCase cases[] = {
        {9, 5, 7, 42, "diDeravivoz95742"},
        // Different times of day can meet in one name.
        {1, 23, 4, 5, "diDeravivoz12345"},
        {12, 3, 4, 5, "diDeravivoz12345"},
        {0, 0, 0, 0, "diDeravivoz0000"},
        {23, 59, 59, 999, "diDeravivoz235959999"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TClubSession::PrivateDirName(
                      40000 + EncodeTime(c.Hour, c.Minute, c.Second, c.Millisecond)),
                  c.Name);
}

// The session as vitalstep-report uses it, without a data module: a private directory
// from the set-up to the end, and nothing left of it afterwards.
TEST(ClubSession, APrivateDirectoryLivesFromTheSetUpToTheSessionsEnd) {
    const TClubFixture club;
    const TTempDir runtime;
    // Points the runtime directory at a temporary one, so the private directory is made inside it
    // under tarvello/temp.
    const TScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string());
    const TScopedScriptedUI ui;
    TDateTime today = 0;
    TryEncodeDate(2026, 3, 14, today);
    // 09:05:07.042 on a fixed day gives the name suffix 95742 used in privateDir.
    Clock::SetFixed(today + EncodeTime(9, 5, 7, 42));
    const fs::path privateDir = runtime / "tarvello" / "temp" / "diDeravivoz95742";
    // The engine settings as a club has them; the set-up only corrects present values.
    TEngineConfig().AddValue("\\SYSTEM\\INIT\\;LOCAL SHARE", "false");
    TEngineConfig().AddValue("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "4096");
    TEngineConfig().AddValue("\\DRIVERS\\DESKTOP\\INIT\\;NET DIR", "/no/such/dir/");

    TClubSession session;
    session.SetupSession();
    EXPECT_TRUE(Session().Active());
    EXPECT_EQ(Session().PrivateDir(), privateDir.string());
    EXPECT_TRUE(fs::is_directory(privateDir));
    std::string localShare, sharedMemSize;
    TClubSession::ReadEngineSetting("\\SYSTEM\\INIT\\;LOCAL SHARE", localShare);
    TClubSession::ReadEngineSetting("\\SYSTEM\\INIT\\;SHAREDMEMSIZE", sharedMemSize);
    // The set-up raised the planted values: "false" became "TRUE" and 4096 became 8192.
    EXPECT_EQ(localShare, "TRUE");
    EXPECT_EQ(sharedMemSize, "8192");
    session.CloseSession();
    EXPECT_FALSE(Session().Active());
    // Closing the session removes the private directory as well as ending the session.
    EXPECT_FALSE(fs::exists(privateDir));
    // gtest evaluates the streamed message only when the check fails, so front() is called only
    // when Boxes is not empty.
    EXPECT_TRUE(ui.Script.Boxes.empty()) << ui.Script.Boxes.front().Text;
    // Only EXPECTs come before this line, so the fixed clock is always released, even after a
    // failed check.
    Clock::SetFixed(std::nullopt);
}
