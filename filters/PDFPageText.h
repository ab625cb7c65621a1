#pragma once
// The text of PDF pages: every report text becomes a text object in the page's content
// stream, in one of the standard Type 1 fonts, which the document names as resources
// /F0, /F1 ... in the order the texts first use them.
#include "filters/PDFObjectWriter.h"
#include "filters/ReportItem.h"
#include "platform/ByteWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TPDFPageText {
public:
    // A base font the texts use, and the object that describes it.
    struct TBaseFont {
        std::string Name;
        int Object;
    };

    // Forgets the fonts of an earlier document.
    void Clear();
    // Registers the fonts of the page's texts that are new, in the order the texts use
    // them, each with a new object of the writer.
    void AddFonts(const TReportBand& band, TPDFObjectWriter& objects);
    // The base fonts registered so far; position = resource number.
    const std::vector<TBaseFont>& BaseFonts() const { return FBaseFonts; }
    // The content stream of a page pageHeight points high holding the band's texts, CR LF
    // included, once AddFonts has registered the band's fonts. The view holds until the
    // next call.
    std::string_view Content(const TReportBand& band, int pageHeight);

private:
    // A report font met so far, with the parts of a text object that depend on it alone:
    // the head from BT to the text position (at most 72 bytes: a colour and three ints),
    // the tail from the end of the string operand to ET (at most 33).
    struct TTextFont {
        TFontSpec Font;
        TShortBytes<80> Head;
        TShortBytes<48> Tail;
    };
    // The digits of an int (at most 11) and the few bytes after them.
    using TIntDigits = TShortBytes<16>;
    // The digits of a text's left edge in points and the blank after them.
    struct TEdgeDigits {
        std::int32_t Edge = 0;
        bool Known = false;
        TIntDigits Digits;
    };

    // The resource number of the font's base font, registering it on first use.
    int BaseFontNumber(const TFontSpec& font, TPDFObjectWriter& objects);
    // The position in FTextFonts of the report font, registering it on first use.
    std::size_t TextFontIndex(const TFontSpec& font, TPDFObjectWriter& objects);
    void AppendTextObject(const TReportItem& item, const TTextFont& font, int pageHeight);

    std::vector<TBaseFont> FBaseFonts;
    std::vector<TTextFont> FTextFonts;          // the report fonts seen so far
    std::vector<std::size_t> FTextFontsOfTexts; // of the page's texts, in arrival order
    TByteWriter FContent;                       // the page's content stream
    // The texts of a page stand in a few columns: the digits of left edges are
    // remembered, each edge in the slot its value picks.
    std::array<TEdgeDigits, 16> FEdges;
    // The top of the text written last and the digits of its height on the page with the
    // operator that moves there; none at the start of a page.
    std::int32_t FLastTop = 0;
    TIntDigits FLastY;
};

// The standard Type 1 font that stands in for a report font: Courier, Helvetica for
// Arial, Times otherwise; only boldness is carried over.
std::string BaseFontFor(const TFontSpec& font);
// "r g b" for the colour, each channel as a fraction with three decimals and a "."
// whatever the locale, system colours resolved.
std::string PdfRgb(TColor color);
// The escapes of a literal string: the delimiters and the escape character, so that no
// text can end the string early or swallow the next character.
extern const TAsciiEscapes PdfLiteralEscapes;
