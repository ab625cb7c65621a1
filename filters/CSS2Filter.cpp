#include "CSS2Filter.h"

#include "filters/FilterHelpers.h"
#include "filters/Units.h"
#include "platform/Cp1252.h"

#include <algorithm>

namespace {

// The end of a block's style that comes from its font.
std::string FontStyle(const TFontSpec& font) {
    std::string style = "font-size: " + std::to_string(font.Size) + "pt;";
    style += "font-family: " + font.Name + ";";
    style += "color: " + HtmlColor(font.Color) + ";";
    if (font.Italic)
        style += "font-style: italic;";
    if (font.Bold)
        style += "font-weight: bold;";
    if (font.Underline)
        style += "text-decoration: underline;";
    return style;
}

// The font's part of the style in Windows-1252, closing the block's opening tag.
std::string EncodedFontStyle(const TFontSpec& font) {
    return ToCp1252(FontStyle(font) + "\">");
}

} // namespace

TCSS2Filter::TCSS2Filter(const std::string& fileName, const TCSS2FilterOptions& options)
    : TWebPageFilter(fileName, {options.PreviousCaption, options.NextCaption, options.Title,
                                options.UseFileName}) {}

// The blocks sit inside one cell as high as the paper, so the navigation line comes
// below the page. They take the cell's white space from the style sheet.
void TCSS2Filter::WritePageHead() {
    WriteStyleSheet();
    WriteText("<BODY LEFTMARGIN=0 TOPMARGIN=0>\r\n");
    WriteText("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=" +
              std::to_string(ToPixels(PaperWidth)) + ">" + "\r\n");
    WriteText("<TR><TD HEIGHT=" + std::to_string(ToPixels(PaperHeight)) + ">");
}

void TCSS2Filter::EndPage() {
    WriteText("</TD></TABLE>\r\n");
    TWebPageFilter::EndPage();
}

void TCSS2Filter::WriteBand(const TReportBand& band) {
    // In the order the engine sent them, so the stacking follows the printing order. A
    // row mostly arrives in that order already.
    const auto bySequence = [](const TReportItem* a, const TReportItem* b) {
        return a->Sequence < b->Sequence;
    };
    FOrdered.assign(band.begin(), band.end());
    if (!std::is_sorted(FOrdered.begin(), FOrdered.end(), bySequence))
        std::stable_sort(FOrdered.begin(), FOrdered.end(), bySequence);
    // The texts of a row mostly share their font: its style is looked up once for a run.
    const TFontSpec* font = nullptr;
    const std::string* fontStyle = nullptr;
    for (const TReportItem* item : FOrdered) {
        if (item->Font != font) {
            font = item->Font;
            fontStyle = &FFontStyles.For(*font, EncodedFontStyle);
        }
        TByteWriter& block = PageText();
        const std::int32_t width = ToPixels(item->Width);
        block.Text("<DIV STYLE=\"position: absolute;left: ")
            .Decimal(AlignedLeft(ToPixels(item->Left), width, item->Alignment))
            .Text("px;top: ")
            .Decimal(ToPixels(item->Top))
            .Text("px;width: ")
            .Decimal(width)
            .Text("px;height: ")
            .Decimal(ToPixels(item->Height))
            .Text("px;z-index: ")
            .Decimal(item->Sequence)
            .Byte(';');
        if (item->BackgroundColor != clWhite)
            block.Text("background-color: ").Text(HtmlColor(item->BackgroundColor)).Byte(';');
        if (item->Alignment == TTextAlignment::Right)
            block.Text("text-align: right;");
        else if (item->Alignment == TTextAlignment::Center)
            block.Text("text-align: center;");
        block.Text(*fontStyle);
        AppendReportText(block, item->Text);
        block.Text("</DIV>\r\n");
    }
}
