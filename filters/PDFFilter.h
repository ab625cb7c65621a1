#pragma once
// Writes the report as one PDF 1.2 document built from the standard Type 1 fonts, one
// PDF page per report page that holds text. The file is written line by line with
// CR LF, counting the bytes so that every object's offset is known for the
// cross-reference table at the end; only those offsets and the page tree's object
// numbers are kept in memory.
#include "filters/ByteBuffer.h"
#include "filters/ExportFilter.h"
#include "filters/ExportOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TPDFFilter : public TExportFilter {
public:
    explicit TPDFFilter(const std::string& fileName, const TPDFFilterOptions& options = {});

    std::string Description() const override { return "Adobe PDF File"; }
    std::string DefaultExtension() const override { return "PDF"; }
    std::string DisplayName() const override { return "Adobe PDF File"; }

protected:
    // Writes s as one line: s, CR, LF, counted into the offset and the stream length.
    void WriteText(std::string_view s) override;
    void OpenOutput() override;
    void CloseOutput() override;
    void BeginPage() override;
    void EndPage() override;
    void WriteBand(const TReportBand& band) override;
    // Only right-aligned and centred texts: their left edge comes from their width.
    bool NeedsMeasures(TTextAlignment alignment) const override {
        return alignment != TTextAlignment::Left;
    }

private:
    struct TXrefEntry {
        int Object;
        std::int64_t Offset;
    };
    struct TPageNode {
        int Object;
        std::vector<int> Pages;
    };
    // A report font met so far, with the parts of a text object that depend on it alone:
    // the head from BT to the text position (at most 72 bytes: a colour and three ints),
    // the tail from the end of the string operand to ET (at most 33).
    struct TTextFont {
        TFontSpec Font;
        int Number; // of its base font's resource
        TShortBytes<80> Head;
        TShortBytes<48> Tail;
    };
    // The digits of an int.
    using TIntDigits = TShortBytes<12>;
    // The digits of a text's left edge in points.
    struct TEdgeDigits {
        std::int32_t Edge = 0;
        bool Known = false;
        TIntDigits Digits;
    };

    // Writes lines that end in CR LF already, counted like WriteText's.
    void WriteLines(std::string_view lines);
    int NextObject() { return FNextObject++; }
    // Notes where the object that opens with the next line starts.
    void Record(int object);
    // The resource number of the font's base font, registering it on first use.
    int FontNumber(const TFontSpec& font);
    // The position in FTextFonts of the report font, registering it on first use.
    std::size_t TextFontIndex(const TFontSpec& font);
    // Appends the lines of one text object, CR LF included, to the content stream.
    void AppendTextObject(const TReportItem& item, const TTextFont& font);
    // The operand of Tj for a text that needs conversion or escapes.
    const std::string& LiteralFor(const std::string& text);
    void WriteFonts();
    void WriteInformation();
    void WritePageTree();
    void WriteCrossReferenceAndTrailer();

    const TPDFFilterOptions FOptions;
    std::vector<std::string> FFontNames;        // position = resource number
    std::vector<int> FFontObjects;              // parallel to FFontNames
    std::vector<TTextFont> FTextFonts;          // the report fonts seen so far
    std::vector<std::size_t> FTextFontsOfTexts; // of the page being written, in arrival order
    TByteBuffer FContent;                       // its content stream
    // The last text that did not go into a literal as it is, its Windows-1252 bytes and
    // its literal.
    std::string FLiteralText;
    std::string FConverted;
    std::string FLiteral;
    // The texts of a page stand in a few columns: the digits of left edges are
    // remembered, each edge in the slot its value picks.
    std::array<TEdgeDigits, 16> FEdges;
    // The top of the text written last and the digits of its height on the page; none
    // at the start of a page.
    std::int32_t FLastTop = 0;
    TIntDigits FLastY;
    std::vector<TXrefEntry> FXref;
    int FNextObject = 4;
    std::int64_t FOffset = 0;
    std::vector<TPageNode> FPageNodes;
    int FPageCount = 0;
    std::int64_t FStreamLength = 0;
    int FPageWidth = 0;  // points
    int FPageHeight = 0; // points
    int FContentsObject = 0;
    int FLengthObject = 0;
    int FProcSetObject = 0;
};

// The standard Type 1 font that stands in for a report font: Courier, Helvetica for
// Arial, Times otherwise; only boldness is carried over.
std::string BaseFontFor(const TFontSpec& font);
// "r g b" for the colour, each channel as a fraction with three decimals and a "."
// whatever the locale, system colours resolved.
std::string PdfRgb(TColor color);
