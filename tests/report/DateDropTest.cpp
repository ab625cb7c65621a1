#include "report/DateDrop.h"
#include "platform/Clock.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DateDropDown, ShowsTodayAndReadsItsText) {
    TDateTime today = 0;
    ASSERT_TRUE(TryEncodeDate(2026, 3, 7, today));
    Clock::SetFixed(today + 0.5);
    TtlsDateDropDown field;
    Clock::SetFixed(std::nullopt);
    EXPECT_EQ(field.Text(), "3/7/2026");
    EXPECT_EQ(field.Value(), today);

    const struct {
        const char* Text;
        TDateTime Value;
    } cases[] = {{"", 0}, {"abc", 0}, {"12/8/97", 35772.0}, {"2/30/2024", 0}};
    for (const auto& c : cases) {
        field.SetText(c.Text);
        EXPECT_EQ(field.Value(), c.Value) << c.Text;
    }
    field.SetValue(35772.0);
    EXPECT_EQ(field.Text(), "12/8/1997");
}

TEST(DateDropDown, EveryChangeOfTheTextRaisesChange) {
    TtlsDateDropDown field;
    QSignalSpy changes(&field, &TtlsDateDropDown::Change);
    field.SetText("1/2/2024");
    EXPECT_EQ(changes.count(), 1);
    field.SetText("1/2/2024"); // the same text is no change
    EXPECT_EQ(changes.count(), 1);
    field.end(false);
    QTest::keyClicks(&field, "5");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(field.Text(), "1/2/20245");
}

} // namespace
