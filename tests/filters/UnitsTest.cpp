/*
 * Checks the conversions from format units into micrometres, and from micrometres into twips,
 * points and pixels, on two paper sizes. It also checks that a pixel count taken to micrometres
 * and back comes out one short, and that conversions truncate toward zero.
 */
#include "filters/Units.h"

#include <gtest/gtest.h>

TEST(Units, PaperSizesInEveryFormatUnit) {
    struct Case {
        int widthUnits, heightUnits;
        int um[2], twips[2], points[2], pixels[2];
    } cases[] = {
        {2100, 2970, {210000, 297000}, {11905, 16837}, {595, 841}, {793, 1122}},
        {2159, 2794, {215900, 279400}, {12239, 15839}, {611, 791}, {815, 1055}},
    };
    for (const Case& c : cases) {
        // Twips, points and pixels are all derived from the micrometre value, never from format
        // units directly, so an error in ToMicrometres shows up in every column.
        const int w = ToMicrometres(c.widthUnits), h = ToMicrometres(c.heightUnits);
        EXPECT_EQ(w, c.um[0]);
        EXPECT_EQ(h, c.um[1]);
        EXPECT_EQ(ToTwips(w), c.twips[0]);
        EXPECT_EQ(ToTwips(h), c.twips[1]);
        EXPECT_EQ(ToPoints(w), c.points[0]);
        EXPECT_EQ(ToPoints(h), c.points[1]);
        EXPECT_EQ(ToPixels(w), c.pixels[0]);
        EXPECT_EQ(ToPixels(h), c.pixels[1]);
    }
}

TEST(Units, PixelsLoseOneOnTheWayBack) {
    EXPECT_EQ(PixelsToMicrometres(100), 26458);
    EXPECT_EQ(ToPixels(26458), 99);
    // The loss is exact for every count tried: 100 pixels become 26458 micrometres, which convert
    // back to 99 pixels.
    for (int px = 1; px < 5000; ++px)
        ASSERT_EQ(ToPixels(PixelsToMicrometres(px)), px - 1) << px;
}

TEST(Units, TruncatesTowardZero) {
    // Truncation keeps negative and positive values symmetric, -50 and 50.
    EXPECT_EQ(ToMicrometres(-0.5), -50); // -50.001: floor would give -51
    EXPECT_EQ(ToMicrometres(0.5), 50);
}
