#include "platform/Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

TEST(Fonts, QtMeasurementGrowsWithTextAndSize) {
    TQtTextMeasurer measurer;
    TFontSpec arial10;
    const TTextSize shortText = measurer.Measure(arial10, "Name");
    const TTextSize longText = measurer.Measure(arial10, "Name and more");
    EXPECT_GT(shortText.Width, 0);
    EXPECT_GT(longText.Width, shortText.Width);
    EXPECT_EQ(shortText.Height, longText.Height);
    TFontSpec arial20 = arial10;
    arial20.Size = 20;
    EXPECT_GT(measurer.Measure(arial20, "Name").Height, shortText.Height);
    EXPECT_EQ(measurer.Measure(arial10, "").Width, 0);
}

TEST(Fonts, FixedMeasurerCountsCharacters) {
    TFixedTextMeasurer fixed(7, 16);
    const TTextSize size = fixed.Measure(TFontSpec{}, "Ren\xC3\xA9\r\n");
    EXPECT_EQ(size.Width, 6 * 7);
    EXPECT_EQ(size.Height, 16);
}

TEST(Fonts, SystemColoursResolveToRgb) {
    EXPECT_EQ(ResolveColor(0x0000FF), 0x0000FFu);
    EXPECT_EQ(ResolveColor(0xFF000005), 0xFFFFFFu); // window background
    EXPECT_EQ(ResolveColor(0xFF000008), 0x000000u); // window text
}

// The faces reports name land on the Liberation faces: two through the program's own
// aliases (in any letter case), the others through fontconfig's metric aliases.
TEST(Fonts, WindowsFaceNamesResolveToLiberationFaces) {
    const struct {
        const char* name;
        const char* requested;
        const char* resolved;
    } cases[] = {
        {"MS Sans Serif", "Liberation Sans", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans", "Liberation Sans"},
        {"Courier", "Liberation Mono", "Liberation Mono"},
        {"COURIER", "Liberation Mono", "Liberation Mono"},
        {"Arial", "Arial", "Liberation Sans"},
        {"Times New Roman", "Times New Roman", "Liberation Serif"},
        {"Courier New", "Courier New", "Liberation Mono"},
    };
    for (const auto& c : cases) {
        TFontSpec spec;
        spec.Name = c.name;
        const QFont font = MakeQFont(spec);
        EXPECT_EQ(font.family().toStdString(), c.requested) << c.name;
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.resolved) << c.name;
    }
}
