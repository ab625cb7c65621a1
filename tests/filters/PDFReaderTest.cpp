// The PDF filter's output as real readers see it: qpdf checks the file's structure,
// poppler extracts its text and renders its pages. Each test skips when its reader is
// not installed (Debian packages qpdf and poppler-utils).
#include "filters/PDFFilter.h"
#include "tests/filters/PdfStructure.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace {

struct TRun {
    int Status = -1;
    std::string Output;
};

TRun Shell(const std::string& command) {
    TRun run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.Output.append(buffer, n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Installed(const std::string& program) {
    return Shell("command -v " + program).Status == 0;
}

std::string Quoted(const std::filesystem::path& path) {
    return '\'' + path.string() + '\'';
}

// Blanks and tabs collapsed to one blank, none at either end.
std::string Squeezed(const std::string& line) {
    std::istringstream words(line);
    std::string word, out;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// Collects the texts of every row as the sample report sends them, each row's texts
// left to right joined by blanks.
class TRowRecorder : public TExportFilter {
public:
    using TExportFilter::TExportFilter;
    std::vector<std::string> Rows;

protected:
    void WriteBand(const TReportBand& band) override {
        std::string row;
        for (const TReportItem* item : band)
            row += (row.empty() ? "" : " ") + item->Text;
        Rows.push_back(Squeezed(row));
    }
};

constexpr int Visits = 600;

class PDFReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Dir = new TTempDir;
        TPDFFilter pdf(File().string());
        Pages = ExportSampleReport(pdf, {Visits});
        TRowRecorder recorder((*Dir / "rows").string());
        ExportSampleReport(recorder, {Visits});
        Rows = recorder.Rows;
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    static std::filesystem::path File() { return *Dir / "sample.pdf"; }

    static TTempDir* Dir;
    static int Pages;
    static std::vector<std::string> Rows;
};

TTempDir* PDFReaderTest::Dir = nullptr;
int PDFReaderTest::Pages = 0;
std::vector<std::string> PDFReaderTest::Rows;

TEST_F(PDFReaderTest, ReportOfMoreThanTenPagesIsSound) {
    EXPECT_GT(Pages, 10);
    EXPECT_TRUE(PdfStructureIsSound(ReadFileBytes(File())));
}

TEST_F(PDFReaderTest, QpdfFindsNoFault) {
    if (!Installed("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    const TRun check = Shell("qpdf --check " + Quoted(File()));
    // qpdf exits with 2 on errors and 3 on warnings.
    EXPECT_EQ(check.Status, 0) << check.Output;
    EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos)
        << check.Output;
}

TEST_F(PDFReaderTest, PdftotextExtractsEveryVisitAndTheTotal) {
    if (!Installed("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const TRun text = Shell("pdftotext -layout -enc UTF-8 " + Quoted(File()) + " -");
    ASSERT_EQ(text.Status, 0) << text.Output;
    std::vector<std::string> lines;
    std::istringstream in(text.Output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '\f')
            line.erase(0, 1);
        if (!Squeezed(line).empty())
            lines.push_back(Squeezed(line));
    }
    // The page headings' rows lie close together and a reader may join them, so the
    // visit lines and the total are compared, in order.
    const auto visitsAndTotal = [](const std::vector<std::string>& rows) {
        std::vector<std::string> kept;
        for (const std::string& row : rows)
            if (row.rfind("NV", 6) == 6 || row.rfind("Total Visits", 0) == 0)
                kept.push_back(row);
        return kept;
    };
    const std::vector<std::string> expected = visitsAndTotal(Rows);
    ASSERT_EQ(expected.size(), static_cast<size_t>(Visits) + 1);
    EXPECT_EQ(expected.back(), "Total Visits " + std::to_string(Visits));
    EXPECT_EQ(visitsAndTotal(lines), expected);
    EXPECT_EQ(lines.back(), expected.back());
}

TEST_F(PDFReaderTest, PdftoppmRendersEveryPage) {
    if (!Installed("pdftoppm") || !Installed("pdfinfo"))
        GTEST_SKIP() << "pdftoppm / pdfinfo (poppler-utils) are not installed";
    const TRun info = Shell("pdfinfo " + Quoted(File()));
    ASSERT_EQ(info.Status, 0) << info.Output;
    const std::string squeezed = Squeezed(info.Output);
    EXPECT_NE(squeezed.find("Pages: " + std::to_string(Pages) + " "), std::string::npos)
        << info.Output;
    EXPECT_NE(squeezed.find("Page size: 611 x 791 pts"), std::string::npos) << info.Output;
    const TRun render =
        Shell("pdftoppm -png -r 60 " + Quoted(File()) + " " + Quoted(*Dir / "page"));
    ASSERT_EQ(render.Status, 0) << render.Output;
    EXPECT_EQ(render.Output, "");
    int images = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir->Path()))
        images += entry.path().extension() == ".png";
    EXPECT_EQ(images, Pages);
}

} // namespace
