// Every filter against what a user's machine and a user's choice of name can do to an
// export: a disk that fills, and a file name full of characters a shell would act on.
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

#include <cstdio>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct TFilterCase {
    const char* Name;
    TReportExportFilterClass Class;
};

const TFilterCase Filters[] = {
    {"WK1", FilterClassOf<TWK1Filter>()},   {"WQ1", FilterClassOf<TWQ1Filter>()},
    {"XLS", FilterClassOf<TXLSFilter>()},   {"BMP", FilterClassOf<TBMPFilter>()},
    {"JPEG", FilterClassOf<TJPEGFilter>()}, {"RTF", FilterClassOf<TRTFFilter>()},
    {"HTML", FilterClassOf<THTMLFilter>()}, {"CSS2", FilterClassOf<TCSS2Filter>()},
    {"PDF", FilterClassOf<TPDFFilter>()}};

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
        } catch (const EExportError& error) {
            EXPECT_NE(std::string(error.what()).find(dir.Path().string()), std::string::npos)
                << filterCase.Name << ": " << error.what();
        }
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
