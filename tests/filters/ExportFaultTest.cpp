// Every filter against what a user's machine and a user's choice of name can do to an
// export: a disk that fills, a page file that cannot be made, and a file name full of
// characters a shell would act on. An export that fails leaves nothing of itself behind.
#include "filters/BMPFilter.h"
#include "filters/CSS2Filter.h"
#include "filters/ExportError.h"
#include "filters/HTMLFilter.h"
#include "filters/JPEGFilter.h"
#include "filters/PDFFilter.h"
#include "filters/RTFFilter.h"
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/XLSFilter.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

struct TFilterCase {
    const char* Name;
    TReportExportFilterClass Class;
    // For the formats that write a file a page: the name of page n's file beside the
    // chosen file, as a pattern of n and the chosen extension.
    const char* PagePattern = nullptr;
};

const TFilterCase Filters[] = {{"WK1", FilterClassOf<TWK1Filter>()},
                               {"WQ1", FilterClassOf<TWQ1Filter>()},
                               {"XLS", FilterClassOf<TXLSFilter>()},
                               {"BMP", FilterClassOf<TBMPFilter>(), "IMG%04d.%s"},
                               {"JPEG", FilterClassOf<TJPEGFilter>(), "IMG%04d.%s"},
                               {"RTF", FilterClassOf<TRTFFilter>()},
                               {"HTML", FilterClassOf<THTMLFilter>(), "RPT%04d.HTM"},
                               {"CSS2", FilterClassOf<TCSS2Filter>(), "RPT%04d.HTM"},
                               {"PDF", FilterClassOf<TPDFFilter>()}};

std::string Extension(const TFilterCase& filterCase) {
    return filterCase.Class("")->DefaultExtension();
}

std::string PageFile(const TFilterCase& filterCase, int page) {
    char name[64];
    std::snprintf(name, sizeof name, filterCase.PagePattern, page, Extension(filterCase).c_str());
    return name;
}

// The file an export makes first in a directory when the user chooses "report.EXT":
// the chosen file, or the first page's.
std::string FirstFile(const TFilterCase& filterCase) {
    return filterCase.PagePattern ? PageFile(filterCase, 1) : "report." + Extension(filterCase);
}

// A file system of 64 KiB for the length of a test: a disk that fills during an export.
// Mounting needs the superuser's rights (the test command has them).
class TSmallDisk {
public:
    explicit TSmallDisk(const fs::path& where) : FPath(where) {
        fs::create_directory(FPath);
        FMounted = mount("tmpfs", FPath.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TSmallDisk() {
        if (FMounted)
            umount2(FPath.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
    bool Mounted() const { return FMounted; }

private:
    fs::path FPath;
    bool FMounted = false;
};

std::string Numbered(const char* pattern, int n, const std::string& extension) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    return name + extension;
}

// A disk that fills during an export: every filter stops with an error that names the
// file it could not write, instead of leaving a short file behind as if all went well.
// The files the filters write are links to /dev/full, which takes no byte.
TEST(ExportFaults, AFullDiskRaisesAnErrorNamingTheFile) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (const TFilterCase& filterCase : Filters) {
        TTempDir dir;
        const std::string extension = filterCase.Class("")->DefaultExtension();
        const fs::path chosen = dir / ("report." + extension);
        // The chosen file and every page file a filter may write beside it.
        fs::create_symlink("/dev/full", chosen);
        for (int page = 1; page <= 9; ++page) {
            fs::create_symlink("/dev/full", dir / Numbered("RPT%04d", page, ".HTM"));
            fs::create_symlink("/dev/full", dir / Numbered("IMG%04d", page, "." + extension));
            fs::create_symlink("/dev/full", dir / Numbered("report%04d", page, "." + extension));
        }
        const std::unique_ptr<TReportExportFilter> filter = filterCase.Class(chosen.string());
        try {
            ExportSampleReport(*filter, {.Visits = 150});
            ADD_FAILURE() << filterCase.Name << " reported no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(dir.Path().string()), std::string::npos)
                << filterCase.Name << ": " << error.what();
        }
    }
}

// A disk that fills during an export takes none of it: the earlier file of the name the
// export would have written first stays as it was, and nothing else is left.
TEST(ExportFaults, AFullDiskLeavesNothingNewAndTheEarlierFileAsItWas) {
    for (const TFilterCase& filterCase : Filters) {
        SCOPED_TRACE(filterCase.Name);
        TTempDir dir;
        const TSmallDisk disk(dir / "disk");
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a small file system here (needs the superuser)";
        const fs::path earlier = dir / "disk" / FirstFile(filterCase);
        WriteFileBytes(earlier, "an earlier export");
        auto filter =
            filterCase.Class((dir / "disk" / ("report." + Extension(filterCase))).string());
        try {
            ExportSampleReport(*filter, {.Visits = 1000});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find((dir / "disk").string()), std::string::npos)
                << error.what();
        }
        filter.reset();
        EXPECT_EQ(SortedNames(dir / "disk"), std::vector<std::string>{earlier.filename().string()});
        EXPECT_EQ(ReadFileBytes(earlier), "an earlier export");
    }
}

// A page file that cannot be made in the middle of a multi-file export ends it, and the
// pages made before it go too: the earlier first page stays as it was.
TEST(ExportFaults, APageFileThatCannotBeMadeLeavesNoPage) {
    for (const TFilterCase& filterCase : Filters) {
        if (!filterCase.PagePattern)
            continue;
        SCOPED_TRACE(filterCase.Name);
        TTempDir dir;
        WriteFileBytes(dir / PageFile(filterCase, 1), "an earlier page");
        fs::create_directory(dir / PageFile(filterCase, 3)); // in the way of page 3
        auto filter = filterCase.Class((dir / ("report." + Extension(filterCase))).string());
        try {
            ExportSampleReport(*filter, {.Visits = 150});
            ADD_FAILURE() << "no error";
        } catch (const EExportError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "File Error: " + (dir / PageFile(filterCase, 3)).string());
        }
        filter.reset();
        EXPECT_EQ(SortedNames(dir.Path()),
                  (std::vector<std::string>{PageFile(filterCase, 1), PageFile(filterCase, 3)}));
        EXPECT_EQ(ReadFileBytes(dir / PageFile(filterCase, 1)), "an earlier page");
    }
}

// Shell metacharacters, blanks, letters outside ASCII and ".." in the chosen name are
// plain text: every file lands in the chosen directory and nothing runs.
TEST(ExportFaults, AHostileFileNameIsAPlainName) {
    // Run by a shell, each part would leave a file named VITALSTEP_RAN.
    const std::string name = "re port $(touch VITALSTEP_RAN) `touch VITALSTEP_RAN`; touch "
                             "VITALSTEP_RAN | > VITALSTEP_RAN & Ünï..";
    for (const TFilterCase& filterCase : Filters) {
        SCOPED_TRACE(filterCase.Name);
        TTempDir dir;
        fs::create_directory(dir / "chosen");
        const std::string extension = filterCase.Class("")->DefaultExtension();
        const fs::path chosen = dir / "chosen" / (name + "." + extension);
        const std::unique_ptr<TReportExportFilter> filter = filterCase.Class(chosen.string());
        ExportSampleReport(*filter, {.Visits = 150});
        int files = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path())) {
            if (entry.is_directory())
                continue;
            ++files;
            EXPECT_EQ(entry.path().parent_path(), dir / "chosen") << entry.path();
            EXPECT_NE(entry.path().filename(), "VITALSTEP_RAN");
        }
        EXPECT_GT(files, 0);
        EXPECT_FALSE(fs::exists(fs::current_path() / "VITALSTEP_RAN"));
    }
}

} // namespace
