#include "platform/ReplacingFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

// Small pieces wait in the file's buffer and large ones go straight out: the file must
// hold every piece in order whatever the mix of sizes, and only once it is committed.
TEST(ReplacingFile, PiecesOfEverySizeArriveInOrder) {
    TTempDir dir;
    const auto path = dir / "out.bin";
    std::string expected;
    TReplacingFile file(path.string());
    int n = 0;
    for (const std::size_t size : {0, 1, 4095, 4096, 3, 70000, 65535, 2, 65536, 9}) {
        std::string piece(size, '\0');
        for (char& c : piece)
            c = static_cast<char>('a' + n++ % 26);
        file.Write(piece);
        expected += piece;
    }
    for (int i = 0; i < 20000; ++i) {
        file.Write("xyz");
        expected += "xyz";
    }
    EXPECT_FALSE(fs::exists(path));
    file.Commit();
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_THROW(file.Write("late"), EFileError);
    EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out.bin"});
}

TEST(ReplacingFile, AFullDiskIsReportedForSmallPiecesToo) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TReplacingFile file("/dev/full");
    EXPECT_THROW(
        {
            for (int i = 0; i < 100000; ++i)
                file.Write("small");
            file.Commit();
        },
        EFileError);
}

// The files of a set wait, finished, under temporary names: the names' older files stay
// as they were until the set is committed, and for good when it never is.
TEST(ReplacingFile, ASetGoesInPlaceWholeOrNotAtAll) {
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed);
        TTempDir dir;
        WriteFileBytes(dir / "page1", "older page");
        {
            TReplacingFiles pages;
            for (const char* name : {"page1", "page2"}) {
                TReplacingFile& page = pages.Add((dir / name).string());
                page.Write(std::string("new ") + name);
                page.Finish();
            }
            EXPECT_EQ(ReadFileBytes(dir / "page1"), "older page");
            EXPECT_FALSE(fs::exists(dir / "page2"));
            if (committed)
                pages.Commit();
        }
        if (committed) {
            EXPECT_EQ(ReadFileBytes(dir / "page1"), "new page1");
            EXPECT_EQ(ReadFileBytes(dir / "page2"), "new page2");
            EXPECT_EQ(SortedNames(dir.Path()), (std::vector<std::string>{"page1", "page2"}));
        } else {
            EXPECT_EQ(ReadFileBytes(dir / "page1"), "older page");
            EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"page1"});
        }
    }
}
