/*
 * Tests for TPDFFilter export texts through Export and check the PDF either whole against
 * reference documents or piece by piece through PdfObjects and PdfStructureIsSound. The fixture
 * fixes the text measurer and the clock, so widths and the creation date repeat on every run. The
 * references pin object numbering: catalog 1, info 2 and page-tree root 3. Each page then takes,
 * where needed, a tree node, followed by the page, its content, length, procedure set, resources
 * and any fonts first used there. Unparameterised tests cover colour formatting in PdfRgb and font
 * choice in BaseFontFor.
 */
#include "filters/PDFFilter.h"
#include "filters/Units.h"
#include "platform/Clock.h"
#include "tests/filters/PdfStructure.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace {

// Appends CR LF after each line, the line end the filter writes; callers add the final %%EOF
// without one.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// The search restarts one byte after each hit, so overlapping matches count too, and no match
// gives 0.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One text as the engine places it: anchor x and top in engine units.
struct TText {
    // The defaults put the text at 200, 150, the position most tests use; a null Font means the
    // fixture's Arial.
    double X = 200;
    double Y = 150;
    std::string Text = "text";
    const TFontSpec* Font = nullptr;
    TTextAlignment Alignment = TTextAlignment::Left;
};

class PDFFilterTest : public ::testing::Test {
protected:
    // The clock is fixed to one day plus 0.75, so /CreationDate in the info object stays the same
    // from run to run.
    void SetUp() override {
        SetTextMeasurer(&Fixed);
        TDateTime day = 0;
        TryEncodeDate(2026, 12, 12, day);
        Clock::SetFixed(day + 0.75);
    }
    // Both globals are cleared so that other tests see the normal measurer and clock.
    void TearDown() override {
        SetTextMeasurer(nullptr);
        Clock::SetFixed(std::nullopt);
    }

    // Exports an A4 report whose pages hold the given texts; returns the file's bytes.
    std::string Export(const std::vector<std::vector<TText>>& pages) {
        const auto path = Dir / "out.pdf";
        TPDFFilter filter(path.string());
        filter.BeginExport(2100, 2970, Arial);
        // ClosePage comes before any OpenPage here; the empty-export test shows this writes no
        // page.
        filter.ClosePage();
        for (const auto& page : pages) {
            filter.OpenPage();
            for (const TText& t : page)
                filter.PlaceText(t.X, t.Y, t.Font ? *t.Font : Arial, clWhite, t.Alignment, t.Text);
            filter.ClosePage();
        }
        filter.EndExport();
        return ReadFileBytes(path);
    }

    // Every character is 10 pixels wide, so a four-letter text is 40 px, the width the placement
    // test relies on.
    TFixedTextMeasurer Fixed{10, 16};
    TFontSpec Arial{"Arial", 10};
    TTempDir Dir;
};

TEST_F(PDFFilterTest, OnePageReportMatchesTheReferenceDocument) {
    // Engine units are tenths of a millimetre: 2100 by 2970 gives MediaBox 595 by 841 points. The
    // anchor 200, 150 becomes 20000 and 15000 um, that is 56 and 42 pt. The baseline is 841 - 42 +
    // 2 = 801. The CR LF in the text becomes T* and a second text.
    const std::string pdf = Export({{{200, 150, "Total (net)\r\n12"}}});
    const std::string expected =
        Lines({"%PDF-1.2",
               // offset 10
               "1 0 obj", "<< /Type /Catalog ", "/Pages 3 0 R >> ", "endobj",
               // 65
               "5 0 obj", "<< /Type /Page ", "/Parent 4 0 R ", "/MediaBox [0 0 595 841] ",
               "/Resources 9 0 R", "/Contents 6 0 R >> ", "endobj",
               // 180
               "9 0 obj", "<<", "/Font << /F0 10 0 R >>", "/ProcSet 8 0 R", ">>", "endobj",
               // 245
               "6 0 obj", "<< /Length 7 0 R >> ", "stream", "BT", "/F0 10 Tf", "12 TL",
               "56 801 Td (Total \\(net\\)) Tj T* (12) Tj ", "ET", "endstream", "endobj",
               // 371
               "7 0 obj", "67", "endobj",
               // 392
               "8 0 obj", "[ /PDF /Text ] ", "endobj",
               // 426
               "10 0 obj", "<< /Type /Font ", "/Subtype /Type1 ", "/Name /F0 ",
               "/BaseFont /Helvetica ", "/Encoding /WinAnsiEncoding >>", "endobj",
               // 545
               "2 0 obj", "<< /Creator (TExportFilter)", "/CreationDate (D:20261212)", "/Title ()",
               "/Author (TExportFilter)", "/Producer (TExportFilter)", "/Keywords ()",
               "/Subject () >>", "endobj",
               // 712
               "3 0 obj", "<< /Type /Pages ", "/Kids [ 4 0 R  ] ", "/Count 1 >> ", "endobj",
               // 780
               "4 0 obj", "<< /Type /Pages ", "/Kids [  5 0 R ] ", "/Count 1 ", "/Parent 3 0 R >> ",
               "endobj",
               // 864
               "xref", "0 11", "0000000000 65535 f", "0000000010 00000 n", "0000000545 00000 n",
               "0000000712 00000 n", "0000000780 00000 n", "0000000065 00000 n",
               "0000000245 00000 n", "0000000371 00000 n", "0000000392 00000 n",
               "0000000180 00000 n", "0000000426 00000 n", "trailer", "<< /Root 1 0 R ",
               "/Info 2 0 R ", "/Size 11 >> ", "startxref", "864"}) +
        "%%EOF";
    EXPECT_EQ(pdf, expected);
    EXPECT_TRUE(PdfStructureIsSound(pdf));
}

TEST_F(PDFFilterTest, ExportWithoutTextHasAnEmptyPageTree) {
    // A page that was opened but received no text is not written either.
    const std::string pdf = Export({{}});
    // Only the catalog, info and an empty root page tree remain, so the xref lists four entries
    // and no font or resources object is written.
    const std::string expected = Lines({"%PDF-1.2",
                                        "1 0 obj",
                                        "<< /Type /Catalog ",
                                        "/Pages 3 0 R >> ",
                                        "endobj",
                                        "2 0 obj",
                                        "<< /Creator (TExportFilter)",
                                        "/CreationDate (D:20261212)",
                                        "/Title ()",
                                        "/Author (TExportFilter)",
                                        "/Producer (TExportFilter)",
                                        "/Keywords ()",
                                        "/Subject () >>",
                                        "endobj",
                                        "3 0 obj",
                                        "<< /Type /Pages ",
                                        "/Kids [  ] ",
                                        "/Count 0 >> ",
                                        "endobj",
                                        "xref",
                                        "0 4",
                                        "0000000000 65535 f",
                                        "0000000010 00000 n",
                                        "0000000065 00000 n",
                                        "0000000232 00000 n",
                                        "trailer",
                                        "<< /Root 1 0 R ",
                                        "/Info 2 0 R ",
                                        "/Size 4 >> ",
                                        "startxref",
                                        "294"}) +
                                 "%%EOF";
    EXPECT_EQ(pdf, expected);
}

TEST_F(PDFFilterTest, EleventhPageOpensASecondNode) {
    // Eleven single-text pages, one more than a page-tree node holds here.
    std::vector<std::vector<TText>> pages(11);
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i].push_back({200, 150, "page " + std::to_string(i + 1)});
    const std::string pdf = Export(pages);
    ASSERT_TRUE(PdfStructureIsSound(pdf));
    const auto objects = PdfObjects(pdf);
    // Page 1 takes node 4, page 5 and 6-9 and its font 10; pages 2 to 10 take five
    // numbers each (11 to 55); page 11 opens node 56 and is 57.
    EXPECT_NE(objects.at(3).find("/Kids [ 4 0 R 56 0 R  ] \r\n/Count 11 >> "), std::string::npos);
    EXPECT_NE(objects.at(4).find("/Kids [  5 0 R 11 0 R 16 0 R 21 0 R 26 0 R 31 0 R 36 0 R "
                                 "41 0 R 46 0 R 51 0 R ] \r\n/Count 10 \r\n/Parent 3 0 R >> "),
              std::string::npos);
    EXPECT_NE(objects.at(56).find("/Kids [  57 0 R ] \r\n/Count 1 \r\n/Parent 3 0 R >> "),
              std::string::npos);
    EXPECT_NE(objects.at(51).find("/Parent 4 0 R "), std::string::npos);
    EXPECT_NE(objects.at(57).find("/Parent 56 0 R "), std::string::npos);
    EXPECT_NE(objects.at(57).find("/Resources 61 0 R"), std::string::npos);
    // Page 11 takes 56 to 61: node, page, content, length, procedure set and resources. It adds no
    // font, since Arial already has number 10.
    EXPECT_EQ(objects.size(), 61u);
}

TEST_F(PDFFilterTest, TextIsEscapedAndLineBreaksBecomeTextLines) {
    const TFontSpec small{"Arial", 8};
    const std::string pdf = Export({{
        {200, 150, "a\\b (c) d)", &small},
        {200, 300, "one\r\ntwo\r\nthree", &small},
        {200, 450, "caf\xC3\xA9 \xE2\x82\xAC 5", &small},
    }});
    // A backslash and both parentheses are escaped with a backslash, including an unbalanced
    // closing one.
    EXPECT_NE(pdf.find("(a\\\\b \\(c\\) d\\)) Tj \r\n"), std::string::npos);
    // The 8-point font gives a leading of 10, against 12 for 10 points.
    EXPECT_NE(pdf.find("/F0 8 Tf\r\n10 TL\r\n"), std::string::npos);
    // Each CR LF ends a text line with T*, so the three parts appear as separate strings.
    EXPECT_NE(pdf.find("(one) Tj T* (two) Tj T* (three) Tj \r\n"), std::string::npos);
    // Windows-1252 bytes under WinAnsiEncoding.
    EXPECT_NE(pdf.find("(caf\xE9 \x80 5) Tj "), std::string::npos);
    // Every line ends with CR LF; no bare line feed or carriage return is left.
    EXPECT_EQ(Count(pdf, "\n"), Count(pdf, "\r\n"));
    EXPECT_EQ(Count(pdf, "\r"), Count(pdf, "\r\n"));
    EXPECT_TRUE(PdfStructureIsSound(pdf));
}

// A numeric facet with a decimal comma, as a German locale would install.
struct TCommaDecimal : std::numpunct<char> {
    // Only the decimal point changes, which is enough to show whether formatted colour numbers
    // follow the global locale.
    char do_decimal_point() const override { return ','; }
};

// A text that needs escapes is converted once for a run of rows showing it; each row
// must still show its own text, at its own place.
TEST_F(PDFFilterTest, RepeatedEscapedTextsEachShowTheirOwnText) {
    // The accented letter is one byte in Windows-1252.
    const std::string garcia = std::string("Garc\xC3\xAD") + "a";
    const std::string garciaLiteral = std::string("(Garc\xED") + "a)";
    const std::string pdf = Export({{
        {200, 100, garcia},
        {200, 200, garcia},
        {200, 300, "(x)"},
        {200, 400, garcia},
        {200, 500, "plain"},
        {200, 600, "(x)"},
    }});
    // Searching from one byte past each hit forces the texts to appear in placement order, each
    // with its own literal, so one row's converted text cannot show up in another row.
    const std::string expected[] = {garciaLiteral, garciaLiteral, "(\\(x\\))",
                                    garciaLiteral, "(plain)",     "(\\(x\\))"};
    size_t at = 0;
    for (const std::string& text : expected) {
        at = pdf.find(" Td " + text + " Tj \r\n", at);
        ASSERT_NE(at, std::string::npos) << text;
        ++at;
    }
    // Exactly six placements show that no text was written twice or dropped.
    EXPECT_EQ(Count(pdf, " Td "), 6);
}

TEST_F(PDFFilterTest, OnlyColouredTextsCarryColourOperators) {
    // The comma locale is installed both through std::locale and setlocale, and both are restored
    // right after Export so later tests and the checks below run under the classic settings.
    const std::locale previous = std::locale::global(std::locale(std::locale(), new TCommaDecimal));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // takes effect where that locale is installed
    // Colours keep red in the low byte: 0x0000FF is red and 0x008000 gives a green channel of
    // 128/255 = 0.502. 0x80000005 is a system colour.
    const TFontSpec red{"Arial", 10, false, false, false, false, 0x0000FF};
    const TFontSpec green{"Arial", 10, false, false, false, false, 0x008000};
    const TFontSpec windowColour{"Arial", 10, false, false, false, false, 0x80000005};
    const std::string pdf = Export({{{200, 150, "red", &red},
                                     {200, 300, "black"},
                                     {200, 450, "green", &green},
                                     {200, 600, "window", &windowColour}}});
    std::locale::global(previous);
    std::setlocale(LC_NUMERIC, "C");
    // A coloured text sets its colour after BT and resets to black before ET, so the three
    // coloured texts give six rg operators and the black one gives none.
    EXPECT_NE(pdf.find("BT\r\n1.000 0.000 0.000 rg\r\n/F0 10 Tf\r\n12 TL\r\n56 801 Td (red) Tj "
                       "\r\n0.000 0.000 0.000 rg\r\nET\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("BT\r\n/F0 10 Tf\r\n12 TL\r\n56 758 Td (black) Tj \r\nET\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("BT\r\n0.000 0.502 0.000 rg\r\n"), std::string::npos);
    // A system colour is resolved before it is written.
    EXPECT_NE(pdf.find("BT\r\n1.000 1.000 1.000 rg\r\n"), std::string::npos);
    EXPECT_EQ(Count(pdf, " rg\r\n"), 6);
}

// Each channel is its byte divided by 255, with three decimals, red taken from the low byte. For
// 0x800401, red 0x01 gives 0.0039 → 0.004, green 0x04 gives 0.0157 → 0.016 and blue 0x80 gives
// 0.502. 0x7F gives 0.498, not 0.500.
TEST(PdfRgb, ChannelsAreRoundedToThreeDecimals) {
    EXPECT_EQ(PdfRgb(clBlack), "0.000 0.000 0.000");
    EXPECT_EQ(PdfRgb(0x0000FF), "1.000 0.000 0.000");
    EXPECT_EQ(PdfRgb(0xFF0000), "0.000 0.000 1.000");
    EXPECT_EQ(PdfRgb(0x800401), "0.004 0.016 0.502");
    EXPECT_EQ(PdfRgb(0x7F0000), "0.000 0.000 0.498");
}

TEST(BaseFontFor, FamilyAndBoldnessPickTheStandardFont) {
    struct TCase {
        TFontSpec Font;
        const char* Base;
    };
    // The family is matched without regard to case, and Arial Black still counts as Helvetica.
    // Italic never changes the result, and Verdana, outside the three families, becomes
    // Times-Roman even when bold.
    const TCase cases[] = {
        {{"Courier New", 10, true}, "Courier-Bold"},
        {{"courier", 10}, "Courier"},
        {{"Verdana", 10, true}, "Times-Roman"},
        {{"Arial", 10, false, true}, "Helvetica"},
        {{"Arial Black", 10, true, true, true, true}, "Helvetica-Bold"},
        {{"Times New Roman", 10, true}, "Times-Bold"},
        {{"Times New Roman", 10, false, true}, "Times-Roman"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BaseFontFor(c.Font), c.Base) << c.Font.Name;
}

TEST_F(PDFFilterTest, FontsSharingABaseFontShareOneResource) {
    const TFontSpec courierBold{"Courier New", 12, true};
    const TFontSpec verdanaBold{"Verdana", 9, true};
    const TFontSpec times{"Times New Roman", 11};
    const TFontSpec arialItalic{"Arial", 8, false, true};
    const std::string pdf = Export({{{200, 150, "a", &courierBold},
                                     {200, 300, "b", &verdanaBold},
                                     {200, 450, "c", &times},
                                     {200, 600, "d", &arialItalic},
                                     {200, 750, "e"}}});
    ASSERT_TRUE(PdfStructureIsSound(pdf));
    const auto objects = PdfObjects(pdf);
    // Fonts are numbered after the page's content, length, procedure set and resources.
    EXPECT_NE(objects.at(9).find("/Font << /F0 10 0 R /F1 11 0 R /F2 12 0 R >>"),
              std::string::npos);
    EXPECT_NE(objects.at(10).find("/Name /F0 \r\n/BaseFont /Courier-Bold "), std::string::npos);
    EXPECT_NE(objects.at(11).find("/Name /F1 \r\n/BaseFont /Times-Roman "), std::string::npos);
    EXPECT_NE(objects.at(12).find("/Name /F2 \r\n/BaseFont /Helvetica "), std::string::npos);
    // Size 11 gives a leading of 13. The top 450 becomes 127 pt, and 841 - 127 + 2 = 716.
    EXPECT_NE(pdf.find("/F1 11 Tf\r\n13 TL\r\n56 716 Td (c)"), std::string::npos);
    EXPECT_NE(pdf.find("/F2 10 Tf\r\n12 TL\r\n56 631 Td (e)"), std::string::npos);
}

TEST_F(PDFFilterTest, TextsArePlacedAtTheirAlignedLeftEdgeBelowTheirTop) {
    const std::string pdf = Export({{
        // Written in arrival order, not in row order.
        {1500, 1000, "abcd", nullptr,
         TTextAlignment::Right}, // right-aligned: 40 px = 10583 um wide
        {1500, 0, "top"},
        {1500, 2000, "abcd", nullptr, TTextAlignment::Center}, // centred
    }});
    // The anchor 150000 um less the width and the 2 mm gap: 137417 um, 389 pt.
    const size_t right = pdf.find("\r\n389 560 Td (abcd) Tj \r\n");
    // The very top of the text puts its baseline 2 points above the page.
    const size_t top = pdf.find("\r\n425 843 Td (top) Tj \r\n");
    // 150000 - 5291 = 144709 um, 410 pt.
    const size_t centred = pdf.find("\r\n410 277 Td (abcd) Tj \r\n");
    ASSERT_NE(right, std::string::npos);
    ASSERT_NE(top, std::string::npos);
    ASSERT_NE(centred, std::string::npos);
    EXPECT_LT(right, top);
    // Arrival order holds even though the right-aligned text lies lower than the top one.
    EXPECT_LT(top, centred);
}

TEST_F(PDFFilterTest, PositionsOfEveryMagnitudeAreWrittenInDecimal) {
    // Left edges from below zero (a right-aligned text at the page's left edge) to five
    // digits, and heights from the top of the page to below its bottom.
    const std::vector<TText> texts = {
        {0, 0, "a", nullptr, TTextAlignment::Right},
        {0, 0, "b"},
        {10, 100, "c"},
        {40, 200, "d"},
        {300, 300, "e"},
        {400, 400, "f"},
        {3500, 500, "g"},
        {3600, 600, "h"},
        {40000, 3500, "i"},
    };
    const std::string pdf = Export({texts});
    // 2970 units → 297000 um → 841 pt.
    const int pageHeight = ToPoints(ToMicrometres(2970));
    for (const TText& t : texts) {
        std::int32_t left = ToMicrometres(t.X);
        if (t.Alignment == TTextAlignment::Right)
            left -= PixelsToMicrometres(Fixed.CharWidth) + 2000;
        const std::string expected = "\r\n" + std::to_string(ToPoints(left)) + " " +
                                     std::to_string(pageHeight - ToPoints(ToMicrometres(t.Y)) + 2) +
                                     " Td (" + t.Text + ") Tj \r\n";
        EXPECT_NE(pdf.find(expected), std::string::npos) << expected;
    }
    // Text "a" has left edge 0 - 2646 - 2000 = -4646 um, or -13.17 pt, written as -13.
    EXPECT_NE(pdf.find("\r\n-13 843 Td (a)"), std::string::npos);
    // 40000 units is 11338.58 pt → 11338; the top 3500 is 992 pt, so 841 - 992 + 2 = -149.
    EXPECT_NE(pdf.find("\r\n11338 -149 Td (i)"), std::string::npos);
}

TEST_F(PDFFilterTest, FontsJoinTheResourcesFromThePageOfTheirFirstUse) {
    const TFontSpec courier{"Courier New", 10};
    const std::string pdf = Export(
        {{{200, 150, "1"}}, {{200, 150, "2"}}, {{200, 150, "3", &courier}}, {{200, 150, "4"}}});
    ASSERT_TRUE(PdfStructureIsSound(pdf));
    std::vector<std::string> resources;
    // Only a resources dictionary refers to /ProcSet, so this collects one object per page.
    for (const auto& [number, text] : PdfObjects(pdf))
        if (text.find("/ProcSet ") != std::string::npos)
            resources.push_back(text);
    ASSERT_EQ(resources.size(), 4u);
    // Pages 1 to 4 take the numbers 5-10, 11-15, 16-21 (Courier is 21) and 22-26.
    EXPECT_NE(resources[0].find("/Font << /F0 10 0 R >>"), std::string::npos);
    EXPECT_NE(resources[1].find("/Font << /F0 10 0 R >>"), std::string::npos);
    // Courier appears from page 3 on and stays listed on page 4, while pages 1 and 2 never list
    // it.
    EXPECT_NE(resources[2].find("/Font << /F0 10 0 R /F1 21 0 R >>"), std::string::npos);
    EXPECT_NE(resources[3].find("/Font << /F0 10 0 R /F1 21 0 R >>"), std::string::npos);
    EXPECT_NE(pdf.find("/F1 10 Tf\r\n12 TL\r\n56 801 Td (3)"), std::string::npos);
}

} // namespace
