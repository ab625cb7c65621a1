#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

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

// The measurer remembers widths per font and text; a remembered width must be the one
// Qt gives, for the right font, also once a full cache has started afresh.
TEST(Fonts, RememberedMeasuresAreQtsOwnForEachFont) {
    TQtTextMeasurer measurer(2);
    TFontSpec regular;
    TFontSpec bold = regular;
    bold.Bold = true;
    TFontSpec larger = regular;
    larger.Size = 14;
    TFontSpec courier = regular;
    courier.Name = "Courier New";
    const char* texts[] = {"Mbr #", "WWWWW",  "iiiii",      "Zo\xC3\xAB", "",        "WWWWW",
                           "Mbr #", "101137", "06/01/2026", "18:05:09",   "1-2.3/4", "111"};
    for (int round = 0; round < 2; ++round)
        for (const TFontSpec* font : {&regular, &bold, &larger, &courier, &regular})
            for (const char* text : texts) {
                const QFontMetrics metrics(MakeQFont(*font));
                const TTextSize size = measurer.Measure(*font, text);
                EXPECT_EQ(size.Width, metrics.horizontalAdvance(QString::fromUtf8(text)))
                    << text << " in " << font->Name << " " << font->Size
                    << (font->Bold ? " bold" : "");
                EXPECT_EQ(size.Height, metrics.height());
            }
}

// The remembered widths are found by a hash of the text: texts of every length that
// differ in a single byte, wherever it is, must each get their own width.
TEST(Fonts, TextsDifferingInOneByteKeepTheirOwnWidths) {
    TQtTextMeasurer measurer;
    const TFontSpec font;
    const QFontMetrics metrics(MakeQFont(font));
    for (int round = 0; round < 2; ++round)
        for (std::size_t size = 1; size <= 20; ++size)
            for (std::size_t wide = 0; wide <= size; ++wide) {
                std::string text(size, 'i');
                if (wide < size)
                    text[wide] = 'W';
                EXPECT_EQ(measurer.Measure(font, text).Width,
                          metrics.horizontalAdvance(QString::fromStdString(text)))
                    << text;
            }
}

// Numbers, dates and times are added up from their characters' advances where the font
// allows it; the sum must be what Qt gives for the whole text.
TEST(Fonts, NumberTextsMeasureAsQtShapesThem) {
    TQtTextMeasurer measurer;
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"})
        for (const int size : {8, 9, 10, 14})
            for (const bool bold : {false, true}) {
                TFontSpec font;
                font.Name = name;
                font.Size = size;
                font.Bold = bold;
                const QFontMetrics metrics(MakeQFont(font));
                for (int second = 0; second < 86400; second += 997) {
                    char time[16], date[16];
                    std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600,
                                  second / 60 % 60, second % 60);
                    std::snprintf(date, sizeof date, "%02d/%02d/%04d", second % 12 + 1,
                                  second % 31 + 1, 1990 + second % 60);
                    for (const char* text : {time, date})
                        ASSERT_EQ(measurer.Measure(font, text).Width,
                                  metrics.horizontalAdvance(QString::fromLatin1(text)))
                            << text << " in " << name << " " << size << (bold ? " bold" : "");
                }
            }
}

// Texts of words that end in a number are measured as their words plus their number
// where nothing joins the two; the sum must be what Qt gives for the whole text.
TEST(Fonts, TextsEndingInNumbersMeasureAsQtShapesThem) {
    const std::string words[] = {
        "Page ", "Total Visits ", "NV",         "Mbr #", "For ", "Wf", "f", "T", "L", "(", "\"",
        "r",     "AV ",           "Zo\xC3\xAB "};
    const std::string numbers[] = {"1",  "7",  "12",  "2129",  "100018",  "88738133",
                                   "-1", "/4", "1.5", "12:30", "07/12/25"};
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"})
        for (const int size : {8, 10, 14})
            for (const bool bold : {false, true}) {
                TQtTextMeasurer measurer;
                TFontSpec font;
                font.Name = name;
                font.Size = size;
                font.Bold = bold;
                const QFontMetrics metrics(MakeQFont(font));
                for (int round = 0; round < 2; ++round)
                    for (const std::string& word : words)
                        for (const std::string& number : numbers) {
                            const std::string text = word + number;
                            ASSERT_EQ(measurer.Measure(font, text).Width,
                                      metrics.horizontalAdvance(QString::fromStdString(text)))
                                << text << " in " << name << " " << size << (bold ? " bold" : "");
                        }
            }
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
        TFontSpec face;
        face.Name = c.name;
        const QFont font = MakeQFont(face);
        EXPECT_EQ(font.family().toStdString(), c.requested) << c.name;
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.resolved) << c.name;
    }
}
