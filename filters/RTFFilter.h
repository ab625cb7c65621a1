#pragma once
// One rich-text document: every row of a page is a paragraph of exact height with its
// texts placed by tab stops, the white space between rows becomes empty paragraphs of
// exact height, and every page ends with a page break. The body is collected until the
// end, because the font and colour tables that precede it are complete only then.
#include "filters/ExportFilter.h"
#include "filters/FilterHelpers.h"
#include "platform/ByteWriter.h"

#include <string>
#include <vector>

class TRTFFilter : public TExportFilter {
public:
    using TExportFilter::TExportFilter;
    std::string Description() const override { return "RTF File"; }
    std::string DefaultExtension() const override { return "RTF"; }

protected:
    void OpenOutput() override;
    void CloseOutput() override;
    void BeginPage() override;
    void EndPage() override;
    void WriteBand(const TReportBand& band) override;

private:
    // The number of the font name in the font table, registering it when new.
    int RtfFontNumber(const std::string& name);
    // The number of the colour in the colour table, registering it when new.
    int RtfColorNumber(TColor color);
    // What a font puts before each of its texts, made once for each font.
    struct TFontControls {
        TFontSpec Font;
        std::string Name;         // "\\f" and the font's number, unless it is the default font
        int ColorNumber = 0;      // of the font's colour, once a text has registered it
        std::string Style;        // size, italic, bold and underline
        std::string NameAndStyle; // both, for the texts without colour controls
    };
    TFontControls& ControlsFor(const TFontSpec& font);
    // Appends a text with the control words of its font (whose controls are given) and
    // background to FTexts.
    void AppendItemText(const TReportItem& item, TFontControls& controls, bool tabbed);
    // The geometry of a row's text that its line spacing and tab stops depend on.
    struct TColumn {
        std::int32_t Left, Height;
        TTextAlignment Alignment;
        bool operator==(const TColumn&) const = default;
    };
    // Makes FFormat, FFormatSize, FFirstTabbed and FRowHeight for the band, unless the band
    // has the columns of the row they were made for: most rows repeat the one above.
    void PrepareRowFormat(const TReportBand& band);

    std::int32_t FPosition = 0; // twips from the page top to the bottom of the last row
    std::int32_t FMargin = 0;   // twips; all four page margins are the same
    std::vector<std::string> FFonts;
    std::vector<std::string> FColors; // keys "rrrgggbbb"; colour n is FColors[n - 1]
    std::vector<TFontControls> FFontControls;
    // The line spacing and tab stops of the row being written, FFormatSize bytes, then a
    // blank to end them with when the texts would run on.
    TByteWriter FFormat;
    std::size_t FFormatSize = 0;
    std::vector<TColumn> FColumns;  // of the row FFormat was made for
    std::int32_t FFormatMargin = 0; // and the margin it was made with
    std::size_t FFirstTabbed = 0;   // index of the first text after a tab; size() if none
    std::int32_t FRowHeight = 0;    // twips
    TByteWriter FTexts;             // the texts of the row being written
    TByteWriter FRow;               // the paragraphs of the row being written
};
