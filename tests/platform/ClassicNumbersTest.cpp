/*
 * Checks that FormatReal and ParseReal always use a point as the decimal separator. One shared
 * table runs under the default locale, and again under a comma-decimal locale when one is
 * installed.
 */
#include "platform/ClassicNumbers.h"
#include "tests/support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

namespace {

void ExpectClassicNumbers() {
    const struct {
        double Value;
        const char* Text;
    } written[] = {
        {46053.5625, "46053.5625"},     {0.1, "0.1"},    {-2, "-2"},
        {1.0 / 3, "0.333333333333333"}, {1e20, "1e+20"}, {46053.010416666664, "46053.0104166667"}};
    for (const auto& w : written)
        EXPECT_EQ(FormatReal(w.Value), w.Text);

    const struct {
        const char* Text;
        std::optional<double> Value;
    } read[] = {{"46053.5625", 46053.5625},
                {"+1.5", 1.5},
                {"-.5", -0.5},
                {"3e4", 30000},
                {"1,5", std::nullopt},
                {"1.5x", std::nullopt},
                {"", std::nullopt},
                {"1e999", std::nullopt}};
    for (const auto& r : read)
        EXPECT_EQ(ParseReal(r.Text), r.Value) << r.Text;
}

} // namespace

TEST(ClassicNumbers, PointIsTheDecimalSeparator) {
    ExpectClassicNumbers();
}

TEST(ClassicNumbers, PointIsTheDecimalSeparatorUnderACommaLocale) {
    TCommaDecimalLocale comma;
    // The test is skipped rather than passed, so the report shows that the comma case did not run.
    if (!comma.Available())
        GTEST_SKIP() << "no comma-decimal locale (de_DE.UTF-8) is installed on this machine";
    ExpectClassicNumbers();
}
