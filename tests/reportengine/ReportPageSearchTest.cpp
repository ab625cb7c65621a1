/*
 * Tests text search over report pages. TTextMatcher finds non-overlapping hits in page texts, with
 * case and accents folded unless the needle has accents. TReportPageSearch walks the pages a few
 * at a time and collects the hits in page order.
 */
#include "reportengine/ReportPageSearch.h"

#include <gtest/gtest.h>

namespace {

TReportPage PageOf(std::vector<std::string> texts) {
    // Static, so the font pointer stored in each text stays valid after the function returns.
    static const TFontSpec font{"Arial", 8};
    TReportPage page;
    for (std::string& text : texts)
        page.Texts.push_back(
            TReportText{0, 0, &font, clWhite, TTextAlignment::Left, 0, std::move(text)});
    return page;
}

struct TSpan {
    int Start;
    int Length;
    bool operator==(const TSpan&) const = default;
};

// Searches a page holding the one text, and returns each hit's start and length in UTF-16 units.
std::vector<TSpan> Find(const std::string& text, const QString& needle) {
    std::vector<TSearchHit> hits;
    TTextMatcher(needle).FindInPage(PageOf({text}), 0, hits);
    std::vector<TSpan> spans;
    for (const TSearchHit& hit : hits)
        spans.push_back({hit.Start, hit.Length});
    return spans;
}

// Offsets count UTF-16 units: the decomposed "Noe\xCC\x88l" is 5 long, and the non-BMP letter
// before "y" takes two units, so "y" starts at 3.
TEST(ReportPageSearch, IgnoresCaseAndAccentsUnlessTheTypedTextHasThem) {
    const struct {
        std::string Text;
        QString Needle;
        std::vector<TSpan> Expected;
    } cases[] = {
        {"Margaret Okonkwo-Lindqvist", "OKONKWO", {{9, 7}}},
        {"Baker", "baker", {{0, 5}}},
        {"Baker", "bakers", {}},
        {"aaaa", "aa", {{0, 2}, {2, 2}}}, // hits do not overlap
        // Typed without accents, accented letters are found too.
        {"Lefèvre", "lefevre", {{0, 7}}},
        {"Café CAFÉ", "e", {{3, 1}, {8, 1}}},
        // Typed with an accent: that accent, in either case, and nothing without it.
        {"LEFÈVRE Lefèvre", "lefè", {{0, 4}, {8, 4}}},
        {"Lefevre", "lefè", {}},
        {"Zoë Nuñez ÑUÑEZ", "ñ", {{6, 1}, {10, 1}, {12, 1}}},
        // A letter and a combining accent are the same as the accented letter.
        {"Noe\xCC\x88l", "noël", {{0, 5}}},
        {"Noël", "noe\u0308l", {{0, 4}}},
        {"Noe\xCC\x88l", "noel", {{0, 5}}},
        // Outside the basic plane: a hit counts both halves of the character.
        {"x\xF0\x9D\x90\x80y", "y", {{3, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.Text, c.Needle), c.Expected) << c.Text << " / " << c.Needle.toStdString();
}

// Step(n) scans up to n more pages and returns true once every page is done. Each hit records the
// page, the text index, the start and the length. An empty needle is finished at once, with no
// hits. "page" matches each "Page N" text regardless of case.
TEST(ReportPageSearch, StepsThroughThePagesInOrder) {
    const std::vector<TReportPage> pages = {PageOf({"Page 1", "Baker", "Rossi"}),
                                            PageOf({"Page 2", "Nguyen"}),
                                            PageOf({"Page 3", "baker", "BAKER", "Schmidt"})};
    TReportPageSearch search(pages, "baker");
    EXPECT_FALSE(search.Step(1));
    EXPECT_EQ(search.Scanned(), 1);
    EXPECT_EQ(search.Hits(), (std::vector<TSearchHit>{{0, 1, 0, 5}}));
    EXPECT_FALSE(search.Step(1));
    EXPECT_EQ(search.Hits().size(), 1u);
    EXPECT_TRUE(search.Step(5));
    EXPECT_TRUE(search.Finished());
    EXPECT_EQ(search.Hits(), (std::vector<TSearchHit>{{0, 1, 0, 5}, {2, 1, 0, 5}, {2, 2, 0, 5}}));

    TReportPageSearch nothing(pages, "");
    EXPECT_TRUE(nothing.Finished());
    EXPECT_TRUE(nothing.Hits().empty());
    TReportPageSearch page(pages, "page");
    page.Step(3);
    EXPECT_EQ(page.Hits().size(), 3u);
}

} // namespace
