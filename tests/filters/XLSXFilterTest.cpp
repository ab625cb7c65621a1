// The workbook filter's file handling: a workbook replaces the chosen file only once it
// is complete, so every failure leaves no file, or an older file of that name as it was.
// What the workbook holds is checked by real readers (WorksheetReaderTest).
#include "filters/XLSXFilter.h"
#include "WorkbookSample.h"
#include "filters/ExportError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class XLSXFilterTest : public ::testing::Test {
protected:
    TTempDir Dir;
};

TEST_F(XLSXFilterTest, ReplacesAnOlderFileWholeKeepingItsMode) {
    const fs::path file = Dir / "visits.xlsx";
    WriteFileBytes(file, "an older file");
    fs::permissions(file, fs::perms(0640));
    TWorkbookSample(60).Export(file.string());
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4)); // a zip package
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(SortedNames(Dir.Path()), std::vector<std::string>{"visits.xlsx"});
}

TEST_F(XLSXFilterTest, AFileThatCannotBeCreatedFailsAtTheStart) {
    const std::string file = (Dir / "missing" / "visits.xlsx").string();
    TXLSXFilter filter(file);
    try {
        filter.BeginExport(2159, 2794, TFontSpec{});
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + file + "\". No such file or directory");
    }
    EXPECT_TRUE(SortedNames(Dir.Path()).empty());
}

// As many rows as a worksheet holds make a workbook; one row more stops the export with
// a message for the user, and the file of that name is still the one from before.
TEST_F(XLSXFilterTest, MoreRowsThanAWorksheetHoldsFailAndChangeNothing) {
    const fs::path file = Dir / "visits.xlsx";
    const TFontSpec font;
    // The filter goes when the export fails, as it does behind the engine.
    auto exportRows = [&](int rows) {
        TXLSXFilter filter(file.string());
        filter.BeginExport(2159, 2794, font);
        for (int row = 0; row < rows; ++row) {
            if (row % 50 == 0) {
                filter.ClosePage();
                filter.OpenPage();
            }
            filter.DescribeText({TReportTextRole::Detail, TReportValueKind::None, 0});
            filter.PlaceText(200, 200 + (row % 50) * 40, font, clWhite, TTextAlignment::Left,
                             "visit");
        }
        filter.ClosePage();
        filter.EndExport();
    };
    exportRows(TXLSXFilter::RowCapacity);
    const std::string full = ReadFileBytes(file);
    try {
        exportRows(TXLSXFilter::RowCapacity + 1);
        FAIL() << "no error";
    } catch (const EExportError& error) {
        EXPECT_STREQ(error.what(),
                     "The report has more rows than an Excel Workbook can hold (1048576).");
    }
    EXPECT_EQ(SortedNames(Dir.Path()).size(), 1u); // the workbook begun beside it went too
    EXPECT_EQ(ReadFileBytes(file), full);
}

TEST_F(XLSXFilterTest, AFullDiskFailsAndLeavesNoFile) {
    const fs::path disk = Dir / "disk";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno) << ")";
    const fs::path file = disk / "visits.xlsx";
    try {
        TWorkbookSample(20000).Export(file.string());
        ADD_FAILURE() << "no error";
    } catch (const EExportError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to file \"" + file.string() + "\". No space left on device");
    }
    EXPECT_TRUE(SortedNames(disk).empty());
    umount(disk.c_str());
}

} // namespace
