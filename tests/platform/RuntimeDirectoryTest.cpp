/*
 * Checks how UserRuntimeDirectory chooses a per-user directory. An XDG_RUNTIME_DIR that is
 * absolute, mode 0700 and owned by the caller is returned as it is. Otherwise the result is a
 * uid-named directory under TMPDIR, left with mode 0700, and ERuntimeDirectory is thrown when that
 * directory is a symlink, open to others or owned by another user. Each test steers the choice
 * with TScopedEnv, which sets a variable for the test's scope, and with TTempDir directories.
 */
#include "platform/RuntimeDirectory.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name each fallback case expects: the real uid inside a fixed name, directly under the TMPDIR
// the test set.
std::filesystem::path Fallback(const TTempDir& tmp) {
    return tmp / ("vitalstep-" + std::to_string(getuid()));
}

TEST(RuntimeDirectory, UsesAPrivateXdgRuntimeDirectory) {
    TTempDir runtime; // created 0700
    TScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().string());
    EXPECT_EQ(UserRuntimeDirectory(), runtime.Path());
}

TEST(RuntimeDirectory, FallsBackToAPrivateDirectoryUnderTemp) {
    TTempDir tmp;
    TTempDir open;
    // With 0755 others can read the directory, so as XDG_RUNTIME_DIR it must be passed over.
    chmod(open.Path().c_str(), 0755);
    TScopedEnv tmpdir("TMPDIR", tmp.Path().string());
    // The loop rounds reuse one fallback, so a directory made in an earlier round must pass the
    // checks again and keep its 0700 mode.
    for (const std::string& xdg :
         {std::string(""), open.Path().string(), std::string("relative")}) {
        TScopedEnv env("XDG_RUNTIME_DIR", xdg);
        EXPECT_EQ(UserRuntimeDirectory(), Fallback(tmp)) << xdg;
        struct stat info {};
        ASSERT_EQ(lstat(Fallback(tmp).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST(RuntimeDirectory, RefusesAPlantedOrOpenFallback) {
    TTempDir tmp;
    TTempDir elsewhere;
    TScopedEnv tmpdir("TMPDIR", tmp.Path().string());
    TScopedEnv xdg("XDG_RUNTIME_DIR", "");
    // The link is refused even though its target is a private 0700 directory.
    std::filesystem::create_directory_symlink(elsewhere.Path(), Fallback(tmp));
    EXPECT_THROW(UserRuntimeDirectory(), ERuntimeDirectory);
    std::filesystem::remove(Fallback(tmp));
    std::filesystem::create_directory(Fallback(tmp));
    chmod(Fallback(tmp).c_str(), 0777);
    EXPECT_THROW(UserRuntimeDirectory(), ERuntimeDirectory);
}

TEST(RuntimeDirectory, RefusesDirectoriesOwnedBySomeoneElse) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a directory to another user";
    const uid_t other = 65534; // nobody
    TTempDir tmp;
    TTempDir foreign; // 0700, as a private runtime directory would be, but not ours
    ASSERT_EQ(chown(foreign.Path().c_str(), other, other), 0);
    TScopedEnv tmpdir("TMPDIR", tmp.Path().string());
    TScopedEnv xdg("XDG_RUNTIME_DIR", foreign.Path().string());
    // Another user's XDG_RUNTIME_DIR is passed over for our own private directory ...
    EXPECT_EQ(UserRuntimeDirectory(), Fallback(tmp));
    // ... and that one, once someone else owns it, is refused rather than used.
    ASSERT_EQ(chown(Fallback(tmp).c_str(), other, other), 0);
    EXPECT_THROW(UserRuntimeDirectory(), ERuntimeDirectory);
}

} // namespace
