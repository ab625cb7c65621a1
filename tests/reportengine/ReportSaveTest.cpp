/*
 * Tests saving a generated report through the save dialog. The fixture adds two recording filters
 * to the global filter registry and takes them out again in its destructor, so other tests see the
 * registry as before. A scripted interface answers each save request with a file name and a filter
 * index, or with nothing for a cancel. The tests check the dialog's filter list, which filter is
 * built and with what name, the native .vsr output and the error boxes.
 */
#include "reportengine/ReportSave.h"
#include "MemoryDataSet.h"
#include "RecordingFilter.h"
#include "VisitListReport.h"
#include "platform/ScriptedUserInterface.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportFilterRegistry.h"
#include "reportengine/ReportGenerator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Differs from TRecordingFilter only in its description and extension. It inherits the static
// recorders, so TRecordingFilter::LastFileName and LastCalls also report its exports.
class TOtherFilter : public TRecordingFilter {
public:
    using TRecordingFilter::TRecordingFilter;
    std::string Description() const override { return "Other File"; }
    std::string DefaultExtension() const override { return "OTH"; }
};

struct TSaveFixture : ::testing::Test {
    TSaveFixture() {
        ReportFilterRegistry().AddFilter(FilterClassOf<TRecordingFilter>());
        ReportFilterRegistry().AddFilter(FilterClassOf<TOtherFilter>());
        AddVisits(Data, 3);
        Sample.Report.DataSet = &Data;
    }
    // The registry outlives the fixture, so both classes are taken out here, and the throw counter
    // is reset so a failure set up by one test does not reach the next.
    ~TSaveFixture() override {
        ReportFilterRegistry().RemoveFilter(FilterClassOf<TRecordingFilter>());
        ReportFilterRegistry().RemoveFilter(FilterClassOf<TOtherFilter>());
        TRecordingFilter::ThrowAtCallOfNext() = 0;
    }
    TScopedScriptedUI UI;
    TVisitListReport Sample;
    TMemoryDataSet Data = MakeVisitDataSet();
    TTempDir Dir;
};

TEST_F(TSaveFixture, DialogListsTheNativeFormatThenTheRegistryInOrder) {
    const std::vector<std::string> expected{"Vitalstep Report (*.VSR)", "Recording File (*.REC)",
                                            "Other File (*.OTH)"};
    // The native format comes first, then the registered filters in the order they were added.
    EXPECT_EQ(SaveDialogFilters(), expected);
    // A class registered again keeps its one entry and its place.
    ReportFilterRegistry().AddFilter(FilterClassOf<TRecordingFilter>());
    EXPECT_EQ(SaveDialogFilters(), expected);

    // An empty answer stands for a cancelled dialog: SaveReportAs returns false before generating.
    UI.Script.SaveAnswers.push_back(std::nullopt);
    TReportGenerator generator(Sample.Report);
    EXPECT_FALSE(SaveReportAs(generator));
    ASSERT_EQ(UI.Script.SaveRequests.size(), 1u);
    EXPECT_EQ(UI.Script.SaveRequests[0].Filters, expected);
    // Index 0, the native format, is the one preselected.
    EXPECT_EQ(UI.Script.SaveRequests[0].FilterIndex, 0);
    EXPECT_EQ(Sample.Passes, 0); // cancelled: nothing generated

    ReportFilterRegistry().RemoveFilter(FilterClassOf<TRecordingFilter>());
    EXPECT_EQ(SaveDialogFilters(),
              (std::vector<std::string>{"Vitalstep Report (*.VSR)", "Other File (*.OTH)"}));
}

TEST_F(TSaveFixture, ChosenFilterIsConstructedWithTheFileNameAndExports) {
    const std::string typed = (Dir / "visits").string();
    // Index 2 is the third entry, the Other filter: 0 is native and 1 is Recording. Its lower-case
    // extension is added to the bare name.
    UI.Script.SaveAnswers.push_back(TSaveFileAnswer{typed, 2});
    TReportGenerator generator(Sample.Report);
    EXPECT_TRUE(SaveReportAs(generator));
    EXPECT_EQ(TRecordingFilter::LastFileName(), typed + ".oth");
    ASSERT_FALSE(TRecordingFilter::LastCalls().empty());
    // The export opens with the Letter sheet's size, 2159 × 2794 units, and the report's font.
    EXPECT_EQ(TRecordingFilter::LastCalls().front(), "BeginExport 2159 2794 Arial");
    EXPECT_EQ(TRecordingFilter::LastCalls().back(), "EndExport");
    EXPECT_EQ(Sample.Passes, 1);
    EXPECT_TRUE(UI.Script.Boxes.empty());

    // A name with its own extension keeps it.
    UI.Script.SaveAnswers.push_back(TSaveFileAnswer{typed + ".txt", 1});
    EXPECT_TRUE(SaveReportAs(generator));
    EXPECT_EQ(TRecordingFilter::LastFileName(), typed + ".txt");
}

TEST_F(TSaveFixture, NativeChoiceWritesAReportFile) {
    // Filter 0 writes the native format, and ".vsr" is added to the bare name; three rows fit on
    // one page.
    UI.Script.SaveAnswers.push_back(TSaveFileAnswer{(Dir / "visits").string(), 0});
    TReportGenerator generator(Sample.Report);
    EXPECT_TRUE(SaveReportAs(generator));
    TReportDocument opened;
    TNativeReportReader((Dir / "visits.vsr").string()).Produce(opened);
    ASSERT_EQ(opened.PageCount(), 1);
    EXPECT_EQ(opened.Info().Title, "Transaction Detail Report");
}

TEST_F(TSaveFixture, FailureIsShownInTheErrorBoxAndEndsTheExport) {
    const std::string file = (Dir / "visits.rec").string();
    TRecordingFilter::ThrowAtCallOfNext() = 4; // the first text
    UI.Script.SaveAnswers.push_back(TSaveFileAnswer{file, 1});
    TReportGenerator generator(Sample.Report);
    EXPECT_FALSE(SaveReportAs(generator));
    // The recorded calls end at the band graphic, and nothing is recorded after the failure.
    EXPECT_EQ(TRecordingFilter::LastCalls(),
              (std::vector<std::string>{"BeginExport 2159 2794 Arial", "ClosePage", "OpenPage",
                                        "PlaceBandGraphic"}));
    ASSERT_EQ(UI.Script.Boxes.size(), 1u);
    EXPECT_EQ(UI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(UI.Script.Boxes[0].Text, "File Error: " + file);

    // The folder "none" does not exist, so creating the file fails, and the system's message is
    // appended to the box text.
    UI.Script.SaveAnswers.push_back(TSaveFileAnswer{(Dir / "none" / "x.vsr").string(), 0});
    EXPECT_FALSE(SaveReportAs(generator));
    ASSERT_EQ(UI.Script.Boxes.size(), 2u);
    EXPECT_EQ(UI.Script.Boxes[1].Text, "Cannot create file \"" + (Dir / "none" / "x.vsr").string() +
                                           "\". No such file or directory");
}

} // namespace
