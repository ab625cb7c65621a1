#include "RTFFilter.h"

#include "filters/FilterHelpers.h"
#include "filters/Units.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

const std::string DefaultFontName = "Times New Roman";
constexpr int DefaultFontSize = 12;
// The page margins, micrometres.
constexpr std::int32_t PageMargin = 2500;
// US Letter, which readers assume when the document gives no paper size.
constexpr std::int32_t DefaultPaperWidth = 12240, DefaultPaperHeight = 15840;

// A member's name may hold a backslash or a brace; written bare, it would start a control
// word or a group and corrupt the rest of the document, so those three are escaped.
const TAsciiEscapes RtfEscapes = {{'\\', "\\\\"}, {'{', "\\{"}, {'}', "\\}"}};

std::string RtfColorKey(TColor color) {
    const TColor rgb = ResolveColor(color);
    char key[16];
    std::snprintf(key, sizeof key, "%03u%03u%03u", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return key;
}

bool SameFontName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Num(std::int32_t n) {
    return std::to_string(n);
}

} // namespace

int TRTFFilter::RtfFontNumber(const std::string& name) {
    const auto found = std::find_if(FFonts.begin(), FFonts.end(),
                                    [&](const std::string& f) { return SameFontName(f, name); });
    if (found != FFonts.end())
        return static_cast<int>(found - FFonts.begin());
    FFonts.push_back(name);
    return static_cast<int>(FFonts.size()) - 1;
}

int TRTFFilter::RtfColorNumber(TColor color) {
    const std::string key = RtfColorKey(color);
    const auto found = std::find(FColors.begin(), FColors.end(), key);
    if (found != FColors.end())
        return static_cast<int>(found - FColors.begin()) + 1;
    FColors.push_back(key);
    return static_cast<int>(FColors.size());
}

void TRTFFilter::OpenOutput() {
    TExportFilter::OpenOutput();
    FFonts.clear();
    FColors.clear();
    FFontControls.clear();
    FColumns.clear();
    RtfFontNumber(DefaultFontName);
    RtfColorNumber(clBlack);
    WriteText("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720");
}

void TRTFFilter::BeginPage() {
    TExportFilter::BeginPage();
    FMargin = ToTwips(PageMargin);
    FPosition = FMargin;
}

TRTFFilter::TFontControls& TRTFFilter::ControlsFor(const TFontSpec& font) {
    for (TFontControls& known : FFontControls)
        if (known.Font == font)
            return known;
    TFontControls controls;
    controls.Font = font;
    if (font.Name != DefaultFontName)
        controls.Name = "\\f" + Num(RtfFontNumber(font.Name)) + " ";
    if (font.Size != DefaultFontSize)
        controls.Style += "\\fs" + Num(font.Size * 2) + " ";
    if (font.Italic)
        controls.Style += "\\i ";
    if (font.Bold)
        controls.Style += "\\b ";
    if (font.Underline)
        controls.Style += "\\ul ";
    controls.NameAndStyle = controls.Name + controls.Style;
    return FFontControls.emplace_back(std::move(controls));
}

void TRTFFilter::AppendItemText(const TReportItem& item, TFontControls& controls, bool tabbed) {
    const TFontSpec& font = *item.Font;
    // The colours enter the table in the order the texts first use them: a text's
    // background before its font's colour.
    const int background =
        item.BackgroundColor != clWhite ? RtfColorNumber(item.BackgroundColor) : 0;
    int color = 0;
    if (font.Color != clBlack && font.Color != clWhite) {
        if (controls.ColorNumber == 0)
            controls.ColorNumber = RtfColorNumber(font.Color);
        color = controls.ColorNumber;
    }

    if (tabbed)
        FTexts.Text("\\tab ");
    const std::size_t start = FTexts.Size();
    if (background == 0 && color == 0) {
        // Most texts: the font's controls in one copy.
        FTexts.Text(controls.NameAndStyle);
    } else {
        FTexts.Text(controls.Name);
        if (background != 0)
            FTexts.Text("\\cb").Decimal(background).Byte(' ');
        if (color != 0)
            FTexts.Text("\\cf").Decimal(color).Byte(' ');
        FTexts.Text(controls.Style);
    }
    const bool plain = FTexts.Size() == start;
    FTexts.Escaped(item.Text, RtfEscapes, Cp1252Byte);
    if (!plain)
        FTexts.Text("\\plain ");
}

void TRTFFilter::PrepareRowFormat(const TReportBand& band) {
    const bool same =
        FFormatMargin == FMargin && FColumns.size() == band.size() &&
        std::equal(band.begin(), band.end(), FColumns.begin(),
                   [](const TReportItem* item, const TColumn& column) {
                       return column == TColumn{item->Left, item->Height, item->Alignment};
                   });
    if (same)
        return;
    FColumns.clear();
    for (const TReportItem* item : band)
        FColumns.push_back({item->Left, item->Height, item->Alignment});
    FFormatMargin = FMargin;

    std::int32_t height = 0;
    for (const TReportItem* item : band)
        height = std::max(height, ToTwips(item->Height));
    FRowHeight = height;

    // The line spacing, then the tab stops, each a control word and a number.
    FFormat.Clear();
    if (height > 0)
        FFormat.Text("\\sl-").Decimal(height);
    FFirstTabbed = band.size();
    for (std::size_t i = 0; i < band.size(); ++i) {
        const TReportItem* item = band[i];
        // The stop sits at the text's anchor, and its kind aligns the text there as the
        // preview does: a right-aligned text ends at it, a centred one is centred on it.
        const std::int32_t pos = ToTwips(item->Left) - FMargin;
        const bool right = item->Alignment == TTextAlignment::Right;
        const bool centred = item->Alignment == TTextAlignment::Center;
        if (pos <= 0 && !right && !centred)
            continue;
        if (FFirstTabbed == band.size())
            FFirstTabbed = i;
        FFormat.Text(right ? "\\tqr\\tx" : centred ? "\\tqc\\tx" : "\\tx").Decimal(pos);
    }
    FFormatSize = FFormat.Size();
    FFormat.Byte(' ');
}

void TRTFFilter::WriteBand(const TReportBand& band) {
    PrepareRowFormat(band);
    FTexts.Clear();
    bool tabbed = false;
    // The texts of a row mostly share their font: its controls are looked up once for a
    // run.
    const TFontSpec* font = nullptr;
    TFontControls* controls = nullptr;
    for (std::size_t i = 0; i < band.size(); ++i) {
        const TReportItem* item = band[i];
        tabbed = tabbed || i == FFirstTabbed;
        if (item->Font != font) {
            font = item->Font;
            controls = &ControlsFor(*font);
        }
        AppendItemText(*item, *controls, tabbed);
    }
    const std::string_view texts = FTexts.View();

    // Both the line spacing and the last tab stop end in a number; a text that followed
    // it directly and began with a digit would be read as part of it, and a leading
    // blank would be taken for the delimiter.
    const bool formatted = FFormatSize > 0;
    const bool delimited = formatted && !texts.empty() && texts.front() != '\\';

    // The row's paragraphs are put together first and added to the body in one piece.
    constexpr std::string_view SpaceStart = "\\pard\\sl-", SpaceEnd = "\\par \r\n";
    constexpr std::string_view RowEnd = "\\par \\pard \r\n";
    FRow.Clear();
    // The white space above the row; a row overlapping the one above adds none.
    const std::int32_t top = ToTwips(band.front()->Top);
    if (top >= FPosition) {
        if (top - FPosition > 0)
            FRow.Text(SpaceStart).Decimal(top - FPosition).Text(SpaceEnd);
        FPosition = top + FRowHeight;
    }
    FRow.Text(FFormat.View().substr(0, FFormatSize + (delimited ? 1 : 0))).Text(texts);
    if (FRowHeight > 0)
        FRow.Text(RowEnd);
    BufferText(FRow.View());
}

void TRTFFilter::EndPage() {
    BufferText("\\pard ");
    BufferText("\\page \r\n");
    TExportFilter::EndPage();
}

void TRTFFilter::CloseOutput() {
    TByteWriter head;
    head.Text("{\\fonttbl");
    for (size_t i = 0; i < FFonts.size(); ++i)
        head.Text("{\\f")
            .Decimal(static_cast<long long>(i))
            .Text("\\fnil ")
            .InCodePage(FFonts[i], Cp1252Byte)
            .Text(";}");
    head.Text("}{\\colortbl;");
    for (const std::string_view key : FColors)
        head.Text("\\red")
            .Text(key.substr(0, 3))
            .Text("\\green")
            .Text(key.substr(3, 3))
            .Text("\\blue")
            .Text(key.substr(6, 3))
            .Byte(';');
    head.Byte('}');
    const std::int32_t w = ToTwips(PaperWidth), h = ToTwips(PaperHeight);
    if (w != DefaultPaperWidth)
        head.Text("\\paperw").Decimal(w);
    if (h != DefaultPaperHeight)
        head.Text("\\paperh").Decimal(h);
    head.Text("\\margl").Decimal(FMargin).Text("\\margr").Decimal(FMargin);
    head.Text("\\margt").Decimal(FMargin).Text("\\margb").Decimal(FMargin).Text("\r\n");
    WriteText(head.View());
    WriteBody();
    WriteText("}\r\n");
    FFonts.clear();
    FColors.clear();
    TExportFilter::CloseOutput();
}
