#include "CSS2Filter.h"

#include "filters/ExportOptions.h"
#include "filters/FilterHelpers.h"
#include "filters/Units.h"

#include <algorithm>

namespace {

TWebPageSettings CSS2Settings() {
    const TCSS2FilterOptions& o = ExportOptions().CSS2Options;
    return {o.PreviousCaption, o.NextCaption, o.Title, o.UseFileName};
}

std::string Pixels(std::int32_t micrometres) {
    return std::to_string(ToPixels(micrometres)) + "px;";
}

} // namespace

TCSS2Filter::TCSS2Filter(const std::string& fileName) : TWebPageFilter(fileName, CSS2Settings()) {}

// The blocks sit inside one cell as high as the paper, so the navigation line comes
// below the page.
void TCSS2Filter::WritePageHead() {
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
    // In the order the engine sent them, so the stacking follows the printing order.
    TReportBand items = band;
    std::stable_sort(items.begin(), items.end(), [](const TReportItem* a, const TReportItem* b) {
        return a->Sequence < b->Sequence;
    });
    for (const TReportItem* item : items) {
        const TFontSpec& font = *item->Font;
        std::string line = "<DIV STYLE=\"position: absolute;";
        line += "left: " + Pixels(item->Left);
        line += "top: " + Pixels(item->Top);
        line += "width: " + Pixels(item->Width);
        line += "height: " + Pixels(item->Height);
        line += "z-index: " + std::to_string(item->Sequence) + ";";
        if (item->BackgroundColor != clWhite)
            line += "background-color: " + HtmlColor(item->BackgroundColor) + ";";
        if (item->Alignment == 1)
            line += "text-align: right;";
        else if (item->Alignment == 2)
            line += "text-align: center;";
        line += "font-size: " + std::to_string(font.Size) + "pt;";
        line += "font-family: " + font.Name + ";";
        line += "color: " + HtmlColor(font.Color) + ";";
        if (font.Italic)
            line += "font-style: italic;";
        if (font.Bold)
            line += "font-weight: bold;";
        if (font.Underline)
            line += "text-decoration: underline;";
        line += "\">" + item->Text + "</DIV>" + "\r\n";
        WriteText(line);
    }
}
