/*
 * Writes each report row as a table of the page's width: BeginBand opens it, WriteBand adds a
 * spacer row for the gap above and a spacer cell plus a text cell for each item, and EndBand pads
 * the row to the page width and closes the table. FRowBottom carries over between bands and is
 * reset at each page, so each gap is measured from the lowest point reached so far.
 */
#include "HTMLFilter.h"

#include "filters/FilterHelpers.h"
#include "filters/Units.h"
#include "platform/Cp1252.h"

namespace {

// The font the page's style sheet gives every cell; other fonts need a STYLE attribute.
const std::string DefaultFontName = "Arial";
constexpr int DefaultFontSize = 10;

std::string StyleAttribute(const TFontSpec& font) {
    // The default font gives no attribute, so EncodedStyleAttribute yields only the ">" that
    // closes the cell's tag.
    if (font.Name == DefaultFontName && font.Color == clBlack && font.Size == DefaultFontSize &&
        !font.Italic && !font.Bold && !font.Underline)
        return "";
    std::string style = " STYLE=\"font-size: " + std::to_string(font.Size) + "pt;" +
                        " font-family: " + font.Name + ";" + " color: " + HtmlColor(font.Color) +
                        ";";
    if (font.Italic)
        style += " font-style: italic;";
    if (font.Bold)
        style += " font-weight: bold;";
    if (font.Underline)
        style += " text-decoration: underline;";
    return style + "\"";
}

// The font's STYLE attribute in Windows-1252, closing the cell's opening tag.
std::string EncodedStyleAttribute(const TFontSpec& font) {
    return ToCp1252(StyleAttribute(font) + ">");
}

} // namespace

THTMLFilter::THTMLFilter(const std::string& fileName, const THTMLFilterOptions& options)
    : TWebPageFilter(fileName, {options.PreviousCaption, options.NextCaption, options.Title,
                                options.UseFileName}) {}

void THTMLFilter::BeginPage() {
    FRowBottom = 0;
    TWebPageFilter::BeginPage();
}

void THTMLFilter::WritePageHead() {
    WriteStyleSheet();
    WriteText("<BODY LEFTMARGIN=0 TOPMARGIN=0>\r\n");
}

void THTMLFilter::BeginBand() {
    TWebPageFilter::BeginBand();
    FRowWidthUsed = 0;
    FPageWidth = ToPixels(PaperWidth);
    PageText()
        .Text("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=")
        .Decimal(FPageWidth)
        .Text(">\r\n");
}

void THTMLFilter::WriteBand(const TReportBand& band) {
    std::int32_t previousRight = 0;
    // The texts of a row mostly share their font: its style is looked up once for a run.
    const TFontSpec* font = nullptr;
    const std::string* style = nullptr;
    for (const TReportItem* item : band) {
        // Fonts are compared by pointer here; equal fonts behind different pointers still get the
        // same text, as For compares by value.
        if (item->Font != font) {
            font = item->Font;
            style = &FStyles.For(*font, EncodedStyleAttribute);
        }
        const std::int32_t top = ToPixels(item->Top);
        const std::int32_t height = ToPixels(item->Height);
        const std::int32_t width = ToPixels(item->Width);
        const std::int32_t left = AlignedLeft(ToPixels(item->Left), width, item->Alignment);
        TByteWriter& cells = PageText();
        // A row that starts where the rows above have ended opens a table row of its
        // own; one overlapping them joins the cells already there.
        if (top >= FRowBottom) {
            // With FRowBottom 25 and a text at top 40 and height 12, a 15-pixel spacer row comes
            // first and FRowBottom becomes 52.
            if (top - FRowBottom > 0)
                cells.Text("<TR><TD HEIGHT=").Decimal(top - FRowBottom).Text("></TD>\r\n");
            cells.Text("<TR VALIGN=TOP>");
            FRowBottom = top + height;
        }
        // A text that joins an open row but reaches lower pushes FRowBottom down.
        if (top + height > FRowBottom)
            FRowBottom = top + height;
        // The spacer runs from the previous text's right edge, 0 at the row's start: left 120
        // after a right edge of 80 gives a 40-pixel cell.
        const std::int32_t spacer = left - previousRight;
        cells.Text("<TD WIDTH=").Decimal(spacer).Text("></TD><TD WIDTH=").Decimal(width);
        cells.Text(" HEIGHT=").Decimal(height);
        FRowWidthUsed += spacer + width;
        if (item->BackgroundColor != clWhite)
            cells.Text(" BGCOLOR= ").Text(HtmlColor(item->BackgroundColor));
        if (item->Alignment == TTextAlignment::Right)
            cells.Text(" ALIGN=RIGHT");
        else if (item->Alignment == TTextAlignment::Center)
            cells.Text(" ALIGN=CENTER");
        cells.Text(*style);
        AppendReportText(cells, item->Text);
        cells.Text("</TD>");
        previousRight = left + width;
    }
}

void THTMLFilter::EndBand() {
    TByteWriter& page = PageText();
    // With a page 794 pixels wide and 600 used, a final 194-pixel cell fills the row.
    if (FPageWidth - FRowWidthUsed > 0)
        page.Text("<TD WIDTH=").Decimal(FPageWidth - FRowWidthUsed).Text("></TD>");
    page.Text("\r\n</TABLE>\r\n");
    TWebPageFilter::EndBand();
}
