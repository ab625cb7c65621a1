#pragma once
// Fonts and text measurement at 96 dpi, shared by the report layout, the preview and
// the export filters so that what is previewed is what is exported.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFont;

// Colours: low byte red, then green, then blue; a set high byte names a system colour.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

struct TFontSpec {
    std::string Name = "Arial";
    int Size = 10; // whole points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;

    // Field by field, the name last: fonts are looked up for every text of a report, and
    // most of a report's fonts share their name.
    bool operator==(const TFontSpec& other) const {
        return Size == other.Size && Bold == other.Bold && Italic == other.Italic &&
               Underline == other.Underline && StrikeOut == other.StrikeOut &&
               Color == other.Color && Name == other.Name;
    }
};

struct TTextSize {
    int Width = 0;  // pixels at 96 dpi
    int Height = 0; // pixels at 96 dpi (the font's cell height)
};

class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    // The whole text as one line, line breaks included.
    virtual TTextSize Measure(const TFontSpec& font, std::string_view utf8Text) = 0;
};

// Measures with Qt's font engine (needs a QGuiApplication). Shaping a text costs a few
// microseconds and a long report measures the same names, dates and headings over and
// over, so every font keeps the widths of the texts it measured, up to cacheCapacity of
// them (then it starts afresh, so memory stays bounded however long the report).
class TQtTextMeasurer final : public TTextMeasurer {
public:
    static constexpr std::size_t DefaultCacheCapacity = 1 << 16;

    explicit TQtTextMeasurer(std::size_t cacheCapacity = DefaultCacheCapacity);
    ~TQtTextMeasurer() override;
    TQtTextMeasurer& operator=(const TQtTextMeasurer&) = delete;
    TQtTextMeasurer(const TQtTextMeasurer&) = delete;

    TTextSize Measure(const TFontSpec& font, std::string_view utf8Text) override;

private:
    struct TFontMeasures;
    TFontMeasures& MeasuresFor(const TFontSpec& font);
    TFontMeasures& FindMeasures(const TFontSpec& font);

    std::size_t FCacheCapacity;
    std::vector<std::unique_ptr<TFontMeasures>> FFonts;
    TFontMeasures* FLastFont = nullptr;
};

// Fixed metrics for byte-exact tests: every character is CharWidth pixels wide and
// every line LineHeight pixels high, whatever the font.
class TFixedTextMeasurer final : public TTextMeasurer {
public:
    TFixedTextMeasurer(int charWidth, int lineHeight)
        : CharWidth(charWidth), LineHeight(lineHeight) {}
    TTextSize Measure(const TFontSpec& font, std::string_view utf8Text) override;
    int CharWidth;
    int LineHeight;
};

// The measurer in use: Qt's unless one was installed (not owned; nullptr restores Qt's).
TTextMeasurer& TextMeasurer();
void SetTextMeasurer(TTextMeasurer* measurer);

// A QFont for the font description at 96 dpi: whole-pixel size, no kerning, full hinting, and the
// Windows face names mapped to their metric-compatible Linux faces.
QFont MakeQFont(const TFontSpec& font);

// Resolves a system colour (high byte set) to RGB; plain colours come back unchanged.
TColor ResolveColor(TColor color);
