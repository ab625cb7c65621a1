/*
 * Exercises the bitmap and JPEG page-image filters by driving them as the report engine would and
 * reading the files back. The Export helper calls BeginExport, then ClosePage and OpenPage before
 * each page's texts, then a last ClosePage and EndExport. Each page that holds text becomes one
 * numbered image at 96 dpi. Header fields are read with LittleEndian, where text landed is found
 * with InkIn, and JPEG facts come from libjpeg through ReadJPEG, whose error handler jumps back
 * with longjmp. The last test compares the files with what ImageMagick's identify reports, when it
 * is installed.
 */
#include "filters/BMPFilter.h"
#include "filters/ExportError.h"
#include "filters/JPEGFilter.h"
#include "filters/Units.h"
#include "platform/PageCanvas.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <set>
#include <tuple>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

// Selects which filter MakeFilter builds; the chosen file's extension can still override the
// encoding, as ExtensionChoosesFormatAndNames shows.
enum class TKind { Bitmap, JPEG };

// Builds either filter with its own options type, setting only UseFileName, which names the page
// images after the chosen file instead of IMGnnnn.
std::unique_ptr<TExportFilter> MakeFilter(TKind kind, const fs::path& chosen,
                                          bool useFileName = false) {
    if (kind == TKind::Bitmap) {
        TBMPFilterOptions options;
        options.UseFileName = useFileName;
        return std::make_unique<TBMPFilter>(chosen.string(), options);
    }
    TJPEGFilterOptions options;
    options.UseFileName = useFileName;
    return std::make_unique<TJPEGFilter>(chosen.string(), options);
}

// US Letter in tenths of a millimetre, 215.9 by 279.4 mm; the tests expect the resulting image to
// be 815 by 1055 pixels.
constexpr int LetterWidth = 2159, LetterHeight = 2794;

// Engine units that land on the given pixel once through micrometres.
double AtPixel(int px) {
    // The extra half pixel puts the value in the middle of pixel px, so rounding on the way
    // through micrometres cannot drop it to the pixel before. For px 100: 100.5 * 254 / 96 gives
    // about 265.9 units.
    return (px + 0.5) * 254.0 / 96.0;
}

// One text to place. X is the point its alignment anchors it to and Y is its top, both already in
// pixels; the background is white unless given.
struct TText {
    int X = 0; // anchor, pixels
    int Y = 0; // top, pixels
    std::string Text;
    TTextAlignment Alignment = TTextAlignment::Left;
    TColor Background = clWhite;
};
using TPage = std::vector<TText>;

// A single static font, so every call hands the filters and the measurements the same font object.
const TFontSpec& LargeFont() {
    static const TFontSpec font{"Arial", 20};
    return font;
}

// One export as the engine drives it.
void Export(TExportFilter& filter, const std::vector<TPage>& pages, int paperWidth = LetterWidth,
            int paperHeight = LetterHeight) {
    filter.BeginExport(paperWidth, paperHeight, LargeFont());
    for (const TPage& page : pages) {
        // A ClosePage comes before the first OpenPage, as the engine sends it, so the filter has
        // to accept a close with no page open.
        filter.ClosePage();
        filter.OpenPage();
        for (const TText& t : page)
            filter.PlaceText(AtPixel(t.X), AtPixel(t.Y), LargeFont(), t.Background, t.Alignment,
                             t.Text);
    }
    // Closing the last page is when its image is written, which is why the save errors tested
    // below are thrown from ClosePage.
    filter.ClosePage();
    filter.EndExport();
}

// Only top-level names are collected, so a directory placed in the way counts as a name too.
std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Only the signature is checked, which is enough to tell which encoding the filter chose.
bool IsBitmap(const std::string& bytes) {
    return bytes.compare(0, 2, "BM") == 0;
}

bool IsJPEG(const std::string& bytes) {
    return bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
}

// Reads size bytes starting at at, with the most significant byte last: bytes 34 12 read with size
// 2 give 0x1234. bytes.at throws on a file that is too short instead of reading past its end.
std::uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// Bitmap options with the given pixel format.
TBMPFilterOptions InPixelFormat(TPixelFormat format) {
    TBMPFilterOptions options;
    options.PixelFormat = format;
    return options;
}

// The first and last columns that hold ink (anything clearly darker than the white
// page) within the given rows of a loaded page image.
struct TInk {
    // Starts beyond any column, with Right at -1, so a band of rows holding no ink leaves Right at
    // -1; the tests read that as a blank band.
    int Left = 1 << 30;
    int Right = -1; // last inked column
};

TInk InkIn(const QImage& image, int top, int bottom) {
    TInk ink;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
            }
    return ink;
}

// Measured with TextMeasurer in the large font, so the expected positions follow the font that is
// actually installed rather than fixed numbers.
int MeasuredWidth(const std::string& text) {
    return TextMeasurer().Measure(LargeFont(), text).Width;
}

int LineHeight() {
    return TextMeasurer().Measure(LargeFont(), "H").Height;
}

// Each test gets a fresh temporary directory, so its file-name checks see only its own output.
class ImageFilterTest : public ::testing::Test {
protected:
    TTempDir Dir;

    // A one-page bitmap export of the texts, loaded back.
    QImage DrawPage(const TPage& page) {
        TBMPFilter filter((Dir / "page.bmp").string());
        Export(filter, {page});
        // The chosen name page.bmp is never written; with default options the only page lands in
        // IMG0001.bmp beside it.
        QImage image(QString::fromStdString((Dir / "IMG0001.bmp").string()));
        EXPECT_FALSE(image.isNull());
        return image;
    }
};

// Kind picks the filter, but the chosen extension picks the encoding: .jpeg and .JPG give JPEG
// even from the bitmap filter, .bmp gives JPEG from the JPEG filter, and an unknown or missing
// extension gives no files from the bitmap filter.
struct TExtensionCase {
    TKind Kind;
    std::string Chosen;
    bool UseFileName;
    std::set<std::string> Expected;
    bool AsJPEG; // else as Windows bitmaps
};

TEST_F(ImageFilterTest, ExtensionChoosesFormatAndNames) {
    const TExtensionCase cases[] = {
        {TKind::Bitmap, "r.bmp", false, {"IMG0001.bmp", "IMG0002.bmp"}, false},
        {TKind::Bitmap, "r.jpeg", false, {"IMG0001.jpeg", "IMG0002.jpeg"}, true},
        {TKind::Bitmap, "r.JPG", false, {"IMG0001.JPG", "IMG0002.JPG"}, true},
        {TKind::Bitmap, "r.png", false, {}, false},
        {TKind::Bitmap, "r", false, {}, false},
        {TKind::JPEG, "r.bmp", false, {"IMG0001.bmp", "IMG0002.bmp"}, true},
        {TKind::JPEG, "r", false, {"IMG0001", "IMG0002"}, true},
        {TKind::Bitmap, "week.Bmp", true, {"week0001.Bmp", "week0002.Bmp"}, false},
        {TKind::JPEG, "week.jpg", true, {"week0001.jpg", "week0002.jpg"}, true},
        // The chosen name is also the first page's: that image is kept.
        {TKind::Bitmap, "IMG0001.bmp", false, {"IMG0001.bmp", "IMG0002.bmp"}, false},
    };
    for (const TExtensionCase& c : cases) {
        SCOPED_TRACE(c.Chosen);
        // A new directory for each case, because images left over from an earlier case would spoil
        // the exact name sets.
        TTempDir dir;
        auto filter = MakeFilter(c.Kind, dir / c.Chosen, c.UseFileName);
        // The 60-visit sample report fills exactly two pages, so every case that writes images
        // writes two.
        ASSERT_EQ(ExportSampleReport(*filter, {60, "Riverside Fitness & Spa"}), 2);
        // The chosen file itself is never made: only the page images are there.
        EXPECT_EQ(FileNames(dir.Path()), c.Expected);
        for (const std::string& name : c.Expected) {
            const std::string bytes = ReadFileBytes(dir / name);
            EXPECT_TRUE(c.AsJPEG ? IsJPEG(bytes) : IsBitmap(bytes)) << name;
        }
    }
}

TEST_F(ImageFilterTest, PageWithoutTextTakesNoImageAndNoNumber) {
    TBMPFilter filter((Dir / "r.bmp").string());
    // The empty middle page is skipped without using up a number, so "two" is written to
    // IMG0002.bmp, not IMG0003.bmp.
    Export(filter, {{{100, 100, "one"}}, {}, {{100, 100, "two"}}});
    EXPECT_EQ(FileNames(Dir.Path()), (std::set<std::string>{"IMG0001.bmp", "IMG0002.bmp"}));
}

// One canvas serves every page of an export: the second page shows only its own texts,
// not the first page's under them.
TEST_F(ImageFilterTest, LaterPagesStartFromABlankPage) {
    for (const auto& [kind, chosen, second] : {std::tuple{TKind::Bitmap, "r.bmp", "IMG0002.bmp"},
                                               std::tuple{TKind::JPEG, "r.jpg", "IMG0002.jpg"}}) {
        SCOPED_TRACE(chosen);
        TTempDir dir;
        auto filter = MakeFilter(kind, dir / chosen);
        Export(*filter, {{{100, 100, "First page only"}}, {{100, 400, "Second page"}}});
        const QImage page2(QString::fromStdString((dir / second).string()));
        ASSERT_FALSE(page2.isNull());
        // There is no ink where page one's text stood; a canvas that was not cleared between pages
        // would still show it.
        EXPECT_EQ(InkIn(page2, 100, 100 + LineHeight()).Right, -1);
        EXPECT_GE(InkIn(page2, 400, 400 + LineHeight()).Right, 100);
    }
}

TEST_F(ImageFilterTest, PageImageIsThePaperAt96Dpi) {
    struct {
        int PaperWidth, PaperHeight;
        std::uint32_t Width, Height;
    } const papers[] = {{2159, 2794, 815, 1055}, {2100, 2970, 793, 1122}, {1, 1, 1, 1}};
    for (const auto& paper : papers) {
        SCOPED_TRACE(paper.PaperWidth);
        TTempDir dir;
        TBMPFilter filter((dir / "r.bmp").string());
        Export(filter, {{{100, 100, "text"}}}, paper.PaperWidth, paper.PaperHeight);
        const std::string bytes = ReadFileBytes(dir / "IMG0001.bmp");
        EXPECT_EQ(LittleEndian(bytes, 18, 4), paper.Width);
        EXPECT_EQ(LittleEndian(bytes, 22, 4), paper.Height); // positive: rows bottom-up
    }
}

TEST_F(ImageFilterTest, BitmapIsEightBitsWithAFullPaletteByDefault) {
    TBMPFilter filter((Dir / "r.bmp").string());
    Export(filter, {{{100, 100, "Total Visits 120"}}});
    const std::string bytes = ReadFileBytes(Dir / "IMG0001.bmp");
    // 1078 is the 14-byte file header, the 40-byte info header and 256 palette entries of four
    // bytes each.
    ASSERT_GT(bytes.size(), 1078u);
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
    EXPECT_EQ(LittleEndian(bytes, 10, 4), 14u + 40u + 256u * 4u); // pixels after the palette
    EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u);                   // BITMAPINFOHEADER
    EXPECT_EQ(LittleEndian(bytes, 26, 2), 1u);                    // planes
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 8u);                    // bits per pixel
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u);                    // uncompressed
    const std::uint32_t used = LittleEndian(bytes, 46, 4);
    // Zero also means a full palette at 8 bits, so either value is accepted. After the palette,
    // each row of 815 one-byte pixels takes 816 bytes.
    EXPECT_TRUE(used == 0 || used == 256) << used;
    // One byte per pixel, rows padded to four bytes.
    EXPECT_EQ(bytes.size() - 1078, static_cast<size_t>((815 + 3) / 4 * 4) * 1055);
}

// A row is stored to a multiple of four bytes; the bytes past its last pixel are zero, not
// whatever the memory held, so the same report always gives the same file.
TEST_F(ImageFilterTest, BitmapRowsArePaddedWithZeros) {
    // New memory comes filled with a pattern, as reused memory of a long export would.
    mallopt(M_PERTURB, 0x5A);
    // Switches the perturbation off again when the test ends, even when a failed ASSERT returns
    // early, so later tests get ordinary memory.
    struct TPerturbOff {
        ~TPerturbOff() { mallopt(M_PERTURB, 0); }
    } perturbOff;
    for (const TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit,
                                      TPixelFormat::pf8bit, TPixelFormat::pf24bit}) {
        TTempDir dir;
        TBMPFilter filter((dir / "r.bmp").string(), InPixelFormat(format));
        Export(filter,
               {{{100, 100, "Total Visits 120"}, {700, 1000, "Page 1", TTextAlignment::Right}}});
        const std::string bytes = ReadFileBytes(dir / "IMG0001.bmp");
        const std::uint32_t offset = LittleEndian(bytes, 10, 4), width = LittleEndian(bytes, 18, 4),
                            height = LittleEndian(bytes, 22, 4), bits = LittleEndian(bytes, 28, 2);
        SCOPED_TRACE(bits);
        // stride rounds a row's bits up to a multiple of 32 and used rounds them up to whole
        // bytes. For 815 pixels: at 1 bit used is 102 and stride 104, so there are two padding
        // bytes; at 4 bits both are 408, so there are none; at 24 bits used is 2445 and stride
        // 2448.
        const size_t stride = (width * bits + 31) / 32 * 4, used = (width * bits + 7) / 8;
        // The file must be exactly the header plus height strides, otherwise the row offsets used
        // below would point at the wrong bytes.
        ASSERT_EQ(bytes.size(), offset + stride * height);
        for (size_t row = 0; row < height; ++row)
            for (size_t at = used; at < stride; ++at)
                ASSERT_EQ(bytes[offset + row * stride + at], '\0') << "row " << row;
    }
}

// A page's RGB pixels (what the JPEG filter compresses) are those of its 8-bit palette
// image, whether the page has a few greys or more colours than a palette holds.
TEST_F(ImageFilterTest, RgbPixelsAreThoseOfThePalettePage) {
    for (const int colours : {1, 40}) {
        SCOPED_TRACE(colours);
        TPageCanvas page(300, 200, 8);
        for (int i = 0; i < colours; ++i) {
            TFontSpec font{"Arial", 14};
            // The multipliers give each text its own colour, and every seventh text (i divisible
            // by 7) a light background, so the page mixes many shades.
            font.Color =
                static_cast<TColor>((i * 97 % 256) | (i * 53 % 256) << 8 | (i * 31 % 256) << 16);
            page.DrawText({(i % 5) * 60, (i / 5) * 24, (i % 5) * 60 + 60, (i / 5) * 24 + 24}, font,
                          "Wg&8", TTextAlignment::Left, i % 7 ? clWhite : 0x00E0FFFF);
        }
        const std::string bitmap = page.BitmapBytes();
        ASSERT_FALSE(bitmap.empty());
        // Decoding the palette bitmap with Qt and converting it to packed RGB gives 900 bytes per
        // 300-pixel row, directly comparable with RgbPixels.
        const QImage throughPalette = QImage::fromData(QByteArray::fromStdString(bitmap), "BMP")
                                          .convertToFormat(QImage::Format_RGB888);
        // RgbPixels is packed at three bytes per pixel, top row first, with no padding between
        // rows.
        const std::vector<std::uint8_t> rgb = page.RgbPixels();
        ASSERT_EQ(rgb.size(), 300u * 200u * 3u);
        for (int y = 0; y < 200; ++y)
            ASSERT_EQ(std::memcmp(throughPalette.constScanLine(y), &rgb[y * 300u * 3u], 900), 0)
                << "row " << y;
    }
}

TEST_F(ImageFilterTest, BitmapTakesTheOptionsPixelFormat) {
    struct {
        TPixelFormat Format;
        std::uint32_t Bits;
    } const formats[] = {{TPixelFormat::pf1bit, 1},
                         {TPixelFormat::pf4bit, 4},
                         {TPixelFormat::pf8bit, 8},
                         {TPixelFormat::pf24bit, 24}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.Bits);
        TTempDir dir;
        TBMPFilter filter((dir / "r.bmp").string(), InPixelFormat(format.Format));
        Export(filter, {{{100, 100, "text"}}});
        const std::string bytes = ReadFileBytes(dir / "IMG0001.bmp");
        EXPECT_EQ(LittleEndian(bytes, 28, 2), format.Bits);
        const QImage image(QString::fromStdString((dir / "IMG0001.bmp").string()));
        const TInk ink = InkIn(image, 100, 100 + LineHeight());
        // Ink starts within four pixels of x 100 at every depth, so the lower depths keep the text
        // where it was placed.
        EXPECT_GE(ink.Left, 100);
        EXPECT_LE(ink.Left, 104);
    }
}

// What a JPEG file says about itself, read back with libjpeg.
struct TJPEGFacts {
    int Width = 0, Height = 0, Components = 0;
    J_COLOR_SPACE ColorSpace = JCS_UNKNOWN;
    // Starts true, so only a header that declares baseline coding makes it false.
    bool Progressive = true;
    std::vector<std::vector<int>> Tables;
    std::vector<std::uint8_t> Rgb;
};

// The error manager must be the first member: libjpeg passes ReadFailed the manager's address,
// which is cast back to the whole struct to reach Escape.
struct TReadErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Escape;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back into ReadJPEG.
[[noreturn]] void ReadFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TReadErrors*>(info->err)->Escape, 1);
}

bool ReadJPEG(const std::string& bytes, TJPEGFacts& facts) {
    jpeg_decompress_struct info;
    TReadErrors errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = ReadFailed;
    // setjmp returns nonzero only when ReadFailed jumps back here; the decompressor is then
    // destroyed and the read reports failure instead of the test process ending.
    if (setjmp(errors.Escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    facts.Width = static_cast<int>(info.image_width);
    facts.Height = static_cast<int>(info.image_height);
    facts.Components = info.num_components;
    facts.ColorSpace = info.jpeg_color_space;
    facts.Progressive = info.progressive_mode;
    // Collects each quantisation table the file defines, in slot order, so the result can be
    // compared with Quality90Tables as a list.
    for (JQUANT_TBL* table : info.quant_tbl_ptrs)
        if (table)
            facts.Tables.emplace_back(table->quantval, table->quantval + DCTSIZE2);
    // Asks libjpeg to convert the stored YCbCr to RGB on output, so Rgb holds three bytes per
    // pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    facts.Rgb.resize(static_cast<size_t>(facts.Width) * facts.Height * 3);
    // Reads one scanline at a time straight into its own place in Rgb.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            facts.Rgb.data() + static_cast<size_t>(info.output_scanline) * facts.Width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The example tables of the JPEG standard (Annex K), scaled for quality 90 as the
// Independent JPEG Group's quality scale does: factor 200 - 2 * 90 percent.
std::vector<std::vector<int>> Quality90Tables() {
    // clang-format off
    const int luminance[64] = {
         16,  11,  10,  16,  24,  40,  51,  61,
         12,  12,  14,  19,  26,  58,  60,  55,
         14,  13,  16,  24,  40,  57,  69,  56,
         14,  17,  22,  29,  51,  87,  80,  62,
         18,  22,  37,  56,  68, 109, 103,  77,
         24,  35,  55,  64,  81, 104, 113,  92,
         49,  64,  78,  87, 103, 121, 120, 101,
         72,  92,  95,  98, 112, 100, 103,  99};
    const int chrominance[64] = {
         17,  18,  24,  47,  99,  99,  99,  99,
         18,  21,  26,  66,  99,  99,  99,  99,
         24,  26,  56,  99,  99,  99,  99,  99,
         47,  66,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99};
    // clang-format on
    std::vector<std::vector<int>> tables;
    for (const int* base : {luminance, chrominance}) {
        std::vector<int> scaled;
        for (int i = 0; i < 64; ++i)
            scaled.push_back(std::clamp((base[i] * 20 + 50) / 100, 1, 255));
        tables.push_back(scaled);
    }
    return tables;
}

TEST_F(ImageFilterTest, JPEGIsBaselineColourQuality90) {
    TJPEGFilter filter((Dir / "r.jpg").string());
    // 0x0000FF is red here, since the low byte holds red, as the HtmlColor test also shows.
    Export(filter, {{{100, 100, "HHHH", TTextAlignment::Left, 0x0000FF}}});
    const std::string bytes = ReadFileBytes(Dir / "IMG0001.jpg");
    // Start of frame 0 is the baseline frame; progressive would be SOF2.
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos);
    EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos);
    TJPEGFacts facts;
    ASSERT_TRUE(ReadJPEG(bytes, facts));
    // The same 815 by 1055 pixels as the bitmap of a Letter page.
    EXPECT_EQ(facts.Width, 815);
    EXPECT_EQ(facts.Height, 1055);
    EXPECT_EQ(facts.Components, 3);
    EXPECT_EQ(facts.ColorSpace, JCS_YCbCr);
    EXPECT_FALSE(facts.Progressive);
    // Tables equal to the scaled standard ones mean the encoder ran at quality 90.
    EXPECT_EQ(facts.Tables, Quality90Tables());
    // The red background survives the compression; the page around it stays white.
    const auto at = [&](int x, int y) {
        return &facts.Rgb[(static_cast<size_t>(y) * 815 + x) * 3];
    };
    const std::uint8_t* background = at(120, 102); // above the letters' tops
    EXPECT_GT(background[0], 200);
    EXPECT_LT(background[1], 60);
    EXPECT_LT(background[2], 60);
    const std::uint8_t* page = at(400, 600);
    // A sum above 735 leaves a little room for compression noise in each channel.
    EXPECT_GT(page[0] + page[1] + page[2], 3 * 245);
}

struct TBlockedCase {
    TKind Kind;
    std::string Chosen;
    std::string Blocked; // the second page's image name, taken by a directory
};

TEST_F(ImageFilterTest, ImageThatCannotBeSavedIsAFileError) {
    // The middle case writes JPEG through the bitmap filter because of its extension, so both
    // encoders' save paths are covered.
    const TBlockedCase cases[] = {{TKind::Bitmap, "r.bmp", "IMG0002.bmp"},
                                  {TKind::Bitmap, "r.jpg", "IMG0002.jpg"},
                                  {TKind::JPEG, "r.jpg", "IMG0002.jpg"}};
    for (const TBlockedCase& c : cases) {
        SCOPED_TRACE(c.Chosen);
        TTempDir dir;
        // A directory that already holds the second image's name makes saving that page fail.
        fs::create_directory(dir / c.Blocked);
        auto filter = MakeFilter(c.Kind, dir / c.Chosen);
        filter->BeginExport(LetterWidth, LetterHeight, LargeFont());
        filter->ClosePage();
        filter->OpenPage();
        filter->PlaceText(AtPixel(100), AtPixel(100), LargeFont(), clWhite, TTextAlignment::Left,
                          "one");
        filter->ClosePage();
        filter->OpenPage();
        filter->PlaceText(AtPixel(100), AtPixel(100), LargeFont(), clWhite, TTextAlignment::Left,
                          "two");
        try {
            // Page two is written at this ClosePage, so this is the call that throws; the message
            // is "File Error: " followed by the full path.
            filter->ClosePage();
            ADD_FAILURE() << "no error";
        } catch (const EExportError& error) {
            EXPECT_EQ(std::string(error.what()), "File Error: " + (dir / c.Blocked).string());
        }
        // The export ends there, and the first page's image, never put in place, with it.
        filter.reset();
        EXPECT_EQ(FileNames(dir.Path()), std::set<std::string>{c.Blocked});
    }
}

TEST_F(ImageFilterTest, DirectoryGoneDuringTheExportIsAFileError) {
    const fs::path out = Dir / "out";
    fs::create_directory(out);
    TJPEGFilter filter((out / "r.jpg").string());
    filter.BeginExport(LetterWidth, LetterHeight, LargeFont());
    // The output directory disappears after BeginExport, so the failure first shows when the page
    // is saved, not at the start.
    fs::remove_all(out);
    filter.OpenPage();
    filter.PlaceText(AtPixel(100), AtPixel(100), LargeFont(), clWhite, TTextAlignment::Left,
                     "text");
    try {
        filter.ClosePage();
        ADD_FAILURE() << "no error";
    } catch (const EExportError& error) {
        EXPECT_EQ(std::string(error.what()), "File Error: " + (out / "IMG0001.jpg").string());
    }
}

// Right alignment ends the text just before x 400, and centring starts it half its width left of
// 400; for a width of 80 the centred text spans columns 360 to 439.
TEST_F(ImageFilterTest, TextsStandWhereTheirAlignmentPutsThem) {
    const std::string text = "HHHH";
    const int width = MeasuredWidth(text);
    struct {
        TTextAlignment Alignment;
        int Left, Right; // expected first and last inked column, within Slack
    } const cases[] = {
        {TTextAlignment::Left, 400, 400 + width - 1},
        {TTextAlignment::Right, 400 - width, 399},
        {TTextAlignment::Center, 400 - width / 2, 400 - width / 2 + width - 1},
    };
    const int slack = 4; // the glyphs' side bearings
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Alignment));
        const QImage image = DrawPage({{400, 200, text, c.Alignment}});
        const TInk ink = InkIn(image, 200, 200 + LineHeight());
        EXPECT_GE(ink.Left, c.Left);
        EXPECT_LE(ink.Left, c.Left + slack);
        EXPECT_LE(ink.Right, c.Right);
        EXPECT_GE(ink.Right, c.Right - slack);
    }
}

TEST_F(ImageFilterTest, LastColumnOfTheTextIsKept) {
    // Through micrometres a measured size comes back a pixel short; the text must still
    // be drawn whole, as it is without any clipping.
    const TFontSpec small{"Arial", 8};
    // A 24-bit canvas drawn directly, in a box much wider than the text, is the reference the
    // filter's page has to match.
    TPageCanvas unclipped(200, 40, 24);
    const TTextSize size = TextMeasurer().Measure(small, "O'Neil 01000");
    unclipped.DrawText({10, 10, 190, 30}, small, "O'Neil 01000", TTextAlignment::Left, clWhite);
    const std::vector<std::uint8_t> expected = unclipped.RgbPixels();

    TBMPFilter filter((Dir / "r.bmp").string());
    filter.BeginExport(LetterWidth, LetterHeight, small);
    filter.OpenPage();
    filter.PlaceText(AtPixel(10), AtPixel(10), small, clWhite, TTextAlignment::Left,
                     "O'Neil 01000");
    filter.ClosePage();
    filter.EndExport();
    const QImage image = QImage(QString::fromStdString((Dir / "IMG0001.bmp").string()))
                             .convertToFormat(QImage::Format_RGB888);
    // Compares the measured width plus two columns, where a clipped last glyph would show as
    // white; only the first channel is checked, within 8 levels.
    for (int y = 10; y < 10 + size.Height; ++y)
        for (int x = 10; x < 10 + size.Width + 2; ++x) {
            const std::uint8_t* drawn = image.constScanLine(y) + x * 3;
            const std::uint8_t* whole = &expected[(static_cast<size_t>(y) * 200 + x) * 3];
            ASSERT_NEAR(drawn[0], whole[0], 8) << x << "," << y;
        }
}

TEST_F(ImageFilterTest, BackgroundsAreDrawnInArrivalOrderAndWhiteLeavesWhatIsBelow) {
    const TColor red = 0x0000FF, blue = 0xFF0000;
    // The white "i" drawn over the black background must leave that black in place, so pixel (101,
    // 201) stays black.
    const QImage image = DrawPage({
        {100, 100, "MMMM", TTextAlignment::Left, red},
        {100, 200, "MMMM", TTextAlignment::Left, clBlack},
        {100, 200, "i", TTextAlignment::Left, clWhite},
        {400, 300, "MMMM", TTextAlignment::Left, red},
        // Sorts before the red one by position; arrives after it, so it lies on top.
        {399, 300, "MMMM", TTextAlignment::Left, blue},
    });
    EXPECT_EQ(image.pixel(101, 101), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(101, 201), qRgb(0, 0, 0));
    // The blue text arrived last, so at column 401 its background covers the red one.
    EXPECT_EQ(image.pixel(401, 301), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(600, 600), qRgb(255, 255, 255));
}

TEST_F(ImageFilterTest, TextIsOneLineWithItsAmpersandAndTabs) {
    // The & is drawn as a character, so W&W inks nearly its full measured width; "\r\n" draws as
    // nothing and leaves ab and cd on one line, and a tab draws at least 10 pixels wider than a
    // blank.
    struct {
        std::string Text;
        int MinimumInk; // width of the inked span
    } const cases[] = {
        {"W&W", MeasuredWidth("W&W") - 4},
        {"ab\r\ncd", MeasuredWidth("abcd") - 4},
        {"a\tb", MeasuredWidth("a b") + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const QImage image = DrawPage({{100, 100, c.Text}});
        const TInk ink = InkIn(image, 100, 100 + LineHeight());
        EXPECT_GE(ink.Right - ink.Left + 1, c.MinimumInk);
        // Nothing below the line.
        EXPECT_EQ(InkIn(image, 100 + LineHeight(), image.height()).Right, -1);
    }
}

// Checked with ImageMagick when it is installed: an outside reader's view of the files.
bool HaveIdentify() {
    // The shell's command -v exits with 0 only when identify is found on the PATH.
    return std::system("command -v identify >/dev/null 2>&1") == 0;
}

// Collects a command's standard output through popen; gives an empty string when the command
// cannot be started, and ignores its exit status.
std::string CommandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// A plain test outside the fixture, so it makes its own temporary directory.
TEST(ImageFilesInRealReaders, IdentifySeesBaselineQuality90AndPalettedBitmap) {
    if (!HaveIdentify())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    TTempDir Dir;
    TJPEGFilter jpeg((Dir / "r.jpg").string());
    ExportSampleReport(jpeg, {10, "Riverside"});
    const std::string jpegFacts =
        CommandOutput("identify -verbose '" + (Dir / "IMG0001.jpg").string() + "'");
    // identify estimates quality from the quantisation tables, so this agrees with the tables
    // ReadJPEG reads.
    EXPECT_NE(jpegFacts.find("Quality: 90"), std::string::npos) << jpegFacts;
    EXPECT_NE(jpegFacts.find("Interlace: None"), std::string::npos);
    EXPECT_NE(jpegFacts.find("Geometry: 815x1055"), std::string::npos);

    TBMPFilter bitmap((Dir / "r.bmp").string());
    ExportSampleReport(bitmap, {10, "Riverside"});
    const std::string bitmapFacts = CommandOutput("identify -format '%m %wx%h %z-bit %k' '" +
                                                  (Dir / "IMG0001.bmp").string() + "'");
    // BMP3 is ImageMagick's name for the Windows version-3 bitmap, the one whose 40-byte info
    // header is checked above.
    EXPECT_EQ(bitmapFacts.substr(0, bitmapFacts.find(' ')), "BMP3") << bitmapFacts;
    EXPECT_NE(bitmapFacts.find("815x1055 8-bit"), std::string::npos) << bitmapFacts;
}

} // namespace
