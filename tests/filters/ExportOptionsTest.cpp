/*
 * Checks the shared export options and how filter classes reach the report filter registry.
 * ExportOptions() hands back one object holding the defaults every export runs with. Enabling a
 * filter's options adds its class to the registry once, and disabling takes it out again. A class
 * built from an options holder gives each filter it makes that holder's options.
 * RegisterExportFilters lists the formats in a fixed order, one entry per class however often it
 * runs, and UnregisterExportFilters empties the registry.
 */
#include "filters/ExportOptions.h"
#include "filters/HTMLFilter.h"
#include "reportengine/ReportFilterRegistry.h"

#include <gtest/gtest.h>

namespace {

// A minimal filter that only supplies a description and a default extension, which the registry
// joins into the dialog text "Sample File (*.SMP)"; every export step does nothing.
class TSampleFilter : public TReportExportFilter {
public:
    using TReportExportFilter::TReportExportFilter;
    std::string Description() const override { return "Sample File"; }
    std::string DefaultExtension() const override { return "SMP"; }
    void BeginExport(int, int, const TFontSpec&) override {}
    void ClosePage() override {}
    void EndExport() override {}
    void OpenPage() override {}
    void PlaceGraphic(const TReportGraphic&, double, double) override {}
    void PlaceBandGraphic(const TReportGraphic&, double, double, double) override {}
    void PlaceText(double, double, const TFontSpec&, TColor, TTextAlignment,
                   const std::string&) override {}
};

TEST(ExportOptions, DefaultsAreThoseEveryExportRunsWith) {
    const TExportOptions& options = ExportOptions();
    EXPECT_EQ(options.HTMLOptions.PreviousCaption, "&lt&lt");
    EXPECT_EQ(options.HTMLOptions.NextCaption, "&gt&gt");
    EXPECT_FALSE(options.HTMLOptions.UseFileName);
    EXPECT_EQ(options.CSS2Options.Title, "");
    EXPECT_EQ(options.PDFOptions.Creator, "TExportFilter");
    EXPECT_EQ(options.PDFOptions.Author, "TExportFilter");
    EXPECT_TRUE(options.BMPOptions.PixelFormat == TPixelFormat::pf8bit);
    EXPECT_FALSE(options.JPEGOptions.UseFileName);
    // Each call returns the same object, so a setting changed through it is seen by every later
    // export.
    EXPECT_EQ(&options, &ExportOptions());
}

TEST(ExportOptions, EnablingRegistersTheClassOnce) {
    TExportFilterOptions options(ConstructFilter<TSampleFilter>);
    // The count is taken relative to whatever is already registered, because the registry is
    // shared by all tests in the process.
    const size_t before = ReportFilterRegistry().Entries().size();
    options.SetEnabled(true);
    // Adding the class again after enabling must not add a second entry: the count rises by one,
    // not two.
    ReportFilterRegistry().AddFilter(options.FilterClass());
    ASSERT_EQ(ReportFilterRegistry().Entries().size(), before + 1);
    EXPECT_EQ(ReportFilterRegistry().Entries().back().DialogText(), "Sample File (*.SMP)");
    // Disabling removes the entry, so the count returns to what it was before.
    options.SetEnabled(false);
    EXPECT_EQ(ReportFilterRegistry().Entries().size(), before);
}

TEST(ExportOptions, AFilterClassHandsEveryFilterItMakesItsOptions) {
    THTMLFilterOptions options(ConstructFilterWith<THTMLFilter, THTMLFilterOptions>);
    options.UseFileName = true;
    const TReportExportFilterClass filterClass = options.FilterClass();
    // Asking twice gives equal classes, which lets the registry recognise a class it already
    // holds.
    EXPECT_EQ(filterClass, options.FilterClass());
    const auto filter = filterClass("/out/week.htm");
    // With UseFileName set, page links reuse the chosen file's stem and extension, so page 2 of
    // week.htm links to week0002.htm.
    EXPECT_EQ(static_cast<const THTMLFilter&>(*filter).PageLinkName(2), "week0002.htm");
    // Another holder's options make another class, whose filters take the defaults.
    const THTMLFilterOptions defaults(ConstructFilterWith<THTMLFilter, THTMLFilterOptions>);
    EXPECT_NE(filterClass, defaults.FilterClass());
    EXPECT_EQ(
        static_cast<const THTMLFilter&>(*defaults.FilterClass()("/out/week.htm")).PageLinkName(2),
        "RPT0002.HTM");
}

// The nine keep their places; the workbook follows them.
TEST(ExportOptions, TheFiltersAreListedInTheirFixedOrderAndRemovedAtTheEnd) {
    RegisterExportFilters();
    RegisterExportFilters(); // a second registration leaves one entry per class
    std::vector<std::string> listed;
    for (const TReportFilterEntry& entry : ReportFilterRegistry().Entries())
        listed.push_back(entry.DialogText());
    const std::vector<std::string> expected = {"Lotus 123 File (*.WK1)", "Quattro File (*.WQ1)",
                                               "Excel File (*.XLS)",     "Bitmap File (*.BMP)",
                                               "JPEG File (*.JPG)",      "RTF File (*.RTF)",
                                               "HTML File (*.HTM)",      "CSS2 File (*.HTM)",
                                               "Adobe PDF File (*.PDF)", "Excel Workbook (*.XLSX)"};
    EXPECT_EQ(listed, expected);
    // Unregistering leaves the registry empty, whatever this or any other test had added.
    UnregisterExportFilters();
    EXPECT_TRUE(ReportFilterRegistry().Entries().empty());
}

} // namespace
