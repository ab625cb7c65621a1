#include "platform/PathLookup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(PathLookup, FindsNamesWhateverTheirCase) {
    TTempDir dir;
    std::filesystem::create_directories(dir / "Config");
    WriteFileBytes(dir.Path() / "Config" / "DAD.INI", "");
    EXPECT_EQ(FindPathNoCase(dir / "config/dad.ini"), dir.Path() / "Config" / "DAD.INI");
    EXPECT_EQ(FindPathNoCase(dir / "CONFIG"), dir.Path() / "Config");
    // Missing names come back as written, so new files get the name the caller chose.
    EXPECT_EQ(FindPathNoCase(dir / "config/New.ini"), dir.Path() / "Config" / "New.ini");
    EXPECT_EQ(FindPathNoCase(dir / "nothing/here.txt"), dir / "nothing/here.txt");
}
