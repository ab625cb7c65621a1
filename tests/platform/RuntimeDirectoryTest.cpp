#include "platform/RuntimeDirectory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for the length of a test.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value) : FName(name) {
        if (const char* old = std::getenv(name))
            FOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv() {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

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
    chmod(open.Path().c_str(), 0755);
    TScopedEnv tmpdir("TMPDIR", tmp.Path().string());
    for (const std::string& xdg : {std::string(""), open.Path().string(), std::string("relative")}) {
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
    std::filesystem::create_directory_symlink(elsewhere.Path(), Fallback(tmp));
    EXPECT_THROW(UserRuntimeDirectory(), ERuntimeDirectory);
    std::filesystem::remove(Fallback(tmp));
    std::filesystem::create_directory(Fallback(tmp));
    chmod(Fallback(tmp).c_str(), 0777);
    EXPECT_THROW(UserRuntimeDirectory(), ERuntimeDirectory);
}

} // namespace
