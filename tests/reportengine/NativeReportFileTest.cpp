/*
 * Tests saving a produced report in the native file format and reading it back. The fixture builds
 * a two-page visit list with a styled summary label and non-ASCII text, then produces it once into
 * Expected. Tests save from a generator or a document, reopen the file with TNativeReportReader
 * and compare it page by page. Other tests feed damaged or foreign bytes, or a source that fails
 * partway, and expect EReportError with any older file left as it was.
 */
#include "reportengine/NativeReportFile.h"
#include "MemoryDataSet.h"
#include "VisitListReport.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportError.h"
#include "reportengine/ReportGenerator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A report with more than one page, several fonts, a background colour, a line break,
// an empty text and characters beyond ASCII.
struct TNativeFixture : ::testing::Test {
    TNativeFixture() {
        AddVisits(Data, 50);
        // The extra row has an empty field and multi-byte UTF-8 text, and its last value is a date
        // and time.
        Data.AddRow({std::string("99999"), std::string(""), std::string("Ren\xC3\xA9"),
                     std::string("Zo\xC3\xAB \xE2\x82\xAC"), 46000.25});
        Sample.Report.DataSet = &Data;
        TReportLabel& note =
            Sample.Report.Band(TBandKind::Summary)->AddLabel(0, 0, 200, 40, "a\r\nb");
        note.Color = 0x00CCFFFF;
        note.Font.Italic = note.Font.Underline = true;
        note.Font.Color = 0x000000FF;
        Sample.Report.Band(TBandKind::Summary)->Color = 0x00EEEEEE;
        // Expected is produced once here and serves as the reference for every save and reread.
        TReportGenerator(Sample.Report).Produce(Expected);
    }
    TVisitListReport Sample;
    TMemoryDataSet Data = MakeVisitDataSet();
    TReportDocument Expected;
    TTempDir Dir;
};

void ExpectSameDocument(const TReportDocument& actual, const TReportDocument& expected) {
    EXPECT_EQ(actual.Info(), expected.Info());
    // ASSERT ends the comparison before the loop indexes pages that one side lacks.
    ASSERT_EQ(actual.PageCount(), expected.PageCount());
    for (int p = 0; p < expected.PageCount(); ++p) {
        const TReportPage& a = actual.Pages()[p];
        const TReportPage& e = expected.Pages()[p];
        EXPECT_EQ(a.Number, e.Number);
        EXPECT_EQ(a.Graphics, e.Graphics);
        EXPECT_EQ(a.Texts, e.Texts) << "page " << p + 1;
    }
}

TEST_F(TNativeFixture, OpensAgainExactly) {
    ASSERT_EQ(Expected.PageCount(), 2);
    const std::string file = (Dir / "month.vsr").string();
    TReportGenerator generator(Sample.Report);
    SaveNativeReport(generator, file);
    // These are the first 12 bytes of the header, and the next test shows the reader takes byte 8
    // as the version.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 12), std::string("VSREPORT\x01\0\0\0", 12));

    TReportDocument opened;
    TNativeReportReader(file).Produce(opened);
    ExpectSameDocument(opened, Expected);

    // Saving what was opened gives the same file again.
    const std::string copy = (Dir / "copy.vsr").string();
    // Saving the reopened document must give byte-identical output, so reading loses and reorders
    // nothing.
    SaveNativeReport(opened, copy);
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(file));
}

TEST_F(TNativeFixture, RefusesWhatItCannotRead) {
    const std::string good = (Dir / "good.vsr").string();
    SaveNativeReport(Expected, good);
    const std::string bytes = ReadFileBytes(good);

    std::string later = bytes;
    // A version byte above the one written means a later version.
    later[8] = 2;
    // The valid 12-byte header is followed by the four bytes 0xFF 0xFF 0xFF 0x7F, which the reader
    // must reject as damaged.
    std::string hugeCount = bytes.substr(0, 12) + std::string("\xFF\xFF\xFF\x7F", 4);
    std::string trailing = bytes + "x";
    // A file shorter than the header, or one with a foreign header, is "not a saved report". A
    // truncated body, a missing last byte or one extra byte is "damaged".
    const std::pair<std::string, std::string> cases[] = {
        {"", "is not a saved report."},
        {"VSREP", "is not a saved report."},
        {"%PDF-1.4 and so on", "is not a saved report."},
        {later, "was saved by a later version of the program."},
        {bytes.substr(0, bytes.size() / 2), "is damaged."},
        {bytes.substr(0, bytes.size() - 1), "is damaged."},
        {hugeCount, "is damaged."},
        {trailing, "is damaged."},
    };
    for (const auto& [content, message] : cases) {
        const std::string file = (Dir / "bad.vsr").string();
        WriteFileBytes(file, content);
        TReportDocument opened;
        try {
            TNativeReportReader(file).Produce(opened);
            ADD_FAILURE() << "accepted " << content.size() << " bytes";
        } catch (const EReportError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with(message)) << error.what();
            // The message must also name the file.
            EXPECT_NE(std::string(error.what()).find(file), std::string::npos);
        }
    }
    TReportDocument opened;
    EXPECT_THROW(TNativeReportReader((Dir / "missing.vsr").string()).Produce(opened), EReportError);
}

// A save that fails halfway leaves the file it would have replaced as it was.
TEST_F(TNativeFixture, FailedSaveKeepsTheOldFile) {
    const std::string file = (Dir / "month.vsr").string();
    WriteFileBytes(file, "the earlier report");
    class TFailingSource : public TReportPageSource {
    public:
        explicit TFailingSource(TReportDocument& document) : FDocument(document) {}
        // Begins the document and delivers one page, then throws, as a query failing partway
        // through the report would.
        void Produce(TReportPageSink& sink, TReportProgress*) override {
            sink.BeginDocument(FDocument.Info());
            sink.AddPage(FDocument.Pages()[0]);
            throw EReportError("The query failed.");
        }
        TReportDocument& FDocument;
    } failing(Expected);
    EXPECT_THROW(SaveNativeReport(failing, file), EReportError);
    EXPECT_EQ(ReadFileBytes(file), "the earlier report");
    // The directory still holds only the original file, so no partial or temporary file is left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);

    EXPECT_THROW(SaveNativeReport(Expected, (Dir / "no-such-dir" / "x.vsr").string()),
                 EReportError);
}

} // namespace
