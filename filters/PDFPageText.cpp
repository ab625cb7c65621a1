#include "PDFPageText.h"

#include "filters/Units.h"
#include "platform/Cp1252.h"

namespace {

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A channel of 0 to 255 as a fraction of 255 with three decimals, rounded. Integer
// arithmetic keeps the "." and the digits free of the locale; no channel falls
// exactly halfway between two thousandths.
std::string Fraction(unsigned channel) {
    const unsigned thousandths = (channel * 2000 + 255) / 510;
    char text[8];
    text[0] = static_cast<char>('0' + thousandths / 1000);
    text[1] = '.';
    text[2] = static_cast<char>('0' + thousandths / 100 % 10);
    text[3] = static_cast<char>('0' + thousandths / 10 % 10);
    text[4] = static_cast<char>('0' + thousandths % 10);
    return std::string(text, 5);
}

// The operand of Tj: escaped as any literal string, and each line break starts a new
// text line (T*), so that a text of several lines keeps them.
const TAsciiEscapes TextEscapes = {
    {'\\', "\\\\"}, {'(', "\\("}, {')', "\\)"}, {'\r', ") Tj T* ("}, {'\n', ""}};

} // namespace

const TAsciiEscapes PdfLiteralEscapes = {{'\\', "\\\\"}, {'(', "\\("}, {')', "\\)"}};

std::string BaseFontFor(const TFontSpec& font) {
    const std::string name = UpperAscii(font.Name);
    std::string base = "Times-Roman";
    if (name.find("COURIER") != std::string::npos)
        base = font.Bold ? "Courier-Bold" : "Courier";
    if (name.find("ARIAL") != std::string::npos)
        base = font.Bold ? "Helvetica-Bold" : "Helvetica";
    if (name.find("TIMES") != std::string::npos)
        base = font.Bold ? "Times-Bold" : "Times-Roman";
    return base;
}

std::string PdfRgb(TColor color) {
    const TColor rgb = ResolveColor(color);
    return Fraction(rgb & 0xFF) + " " + Fraction((rgb >> 8) & 0xFF) + " " +
           Fraction((rgb >> 16) & 0xFF);
}

void TPDFPageText::Clear() {
    FBaseFonts.clear();
    FTextFonts.clear();
}

int TPDFPageText::BaseFontNumber(const TFontSpec& font, TPDFObjectWriter& objects) {
    const std::string base = BaseFontFor(font);
    const std::string key = UpperAscii(base);
    for (size_t i = 0; i < FBaseFonts.size(); ++i)
        if (UpperAscii(FBaseFonts[i].Name) == key)
            return static_cast<int>(i);
    FBaseFonts.push_back({base, objects.NextObject()});
    return static_cast<int>(FBaseFonts.size() - 1);
}

std::size_t TPDFPageText::TextFontIndex(const TFontSpec& font, TPDFObjectWriter& objects) {
    // Every text asks; what a font once gave does not change.
    for (size_t i = 0; i < FTextFonts.size(); ++i)
        if (FTextFonts[i].Font == font)
            return i;
    const int number = BaseFontNumber(font, objects);
    TByteWriter head;
    head.Text("BT\r\n");
    if (font.Color != 0)
        head.Text(PdfRgb(font.Color)).Text(" rg\r\n");
    head.Text("/F").Decimal(number).Byte(' ').Decimal(font.Size).Text(" Tf\r\n");
    head.Decimal(font.Size + 2).Text(" TL\r\n");
    TByteWriter tail;
    tail.Text(") Tj \r\n");
    if (font.Color != 0)
        tail.Text(PdfRgb(clBlack)).Text(" rg\r\n");
    tail.Text("ET\r\n");
    FTextFonts.push_back({font, TShortBytes<80>(head.View()), TShortBytes<48>(tail.View())});
    return FTextFonts.size() - 1;
}

void TPDFPageText::AddFonts(const TReportBand& band, TPDFObjectWriter& objects) {
    // A page's fonts stay unchanged while it is written, so a text in the same font
    // object as the one before takes its entry.
    std::vector<std::size_t>& textFonts = FTextFontsOfTexts;
    textFonts.clear();
    const TFontSpec* previous = nullptr;
    for (const TReportItem* item : band) {
        textFonts.push_back(item->Font == previous ? textFonts.back()
                                                   : TextFontIndex(*item->Font, objects));
        previous = item->Font;
    }
}

std::string_view TPDFPageText::Content(const TReportBand& band, int pageHeight) {
    FLastY = TIntDigits();
    FContent.Clear();
    for (size_t i = 0; i < band.size(); ++i)
        AppendTextObject(*band[i], FTextFonts[FTextFontsOfTexts[i]], pageHeight);
    return FContent.View();
}

void TPDFPageText::AppendTextObject(const TReportItem& item, const TTextFont& font,
                                    int pageHeight) {
    TEdgeDigits& x = FEdges[static_cast<std::uint32_t>(item.TextLeft) % FEdges.size()];
    if (!x.Known || x.Edge != item.TextLeft) {
        x.Edge = item.TextLeft;
        x.Known = true;
        x.Digits = TIntDigits::Decimal(ToPoints(item.TextLeft), " ");
    }
    // The top of the text, not its baseline, decides the height on the page. The texts of
    // a row share their top, and so the digits of their height.
    if (FLastY.size() == 0 || item.Top != FLastTop) {
        FLastTop = item.Top;
        FLastY = TIntDigits::Decimal(pageHeight - ToPoints(item.Top) + 2, " Td (");
    }
    FContent.Short(font.Head).Short(x.Digits).Short(FLastY);
    FContent.Escaped(item.Text, TextEscapes, Cp1252Byte).Short(font.Tail);
}
