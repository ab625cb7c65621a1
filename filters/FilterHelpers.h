#pragma once
// Small helpers shared by the format writers.
#include "platform/Fonts.h"
#include "platform/TextAlignment.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Replaces every occurrence of find, left to right without overlap, searching only the
// original text; an empty replacement deletes.
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement);

// The left edge of a box `width` wide that holds a text of that width whose anchor (its
// left edge, right edge or centre, by its alignment) lies at `anchor`. Formats that
// give a text a box of its own put the box where the text is seen, as the preview shows
// it: a box laid from the anchor would push a right-aligned or centred text off its place.
inline int AlignedLeft(int anchor, int width, TTextAlignment alignment) {
    if (alignment == TTextAlignment::Right)
        return anchor - width;
    if (alignment == TTextAlignment::Center)
        return anchor - width / 2;
    return anchor;
}

// "#RRGGBB" in upper-case hexadecimal, system colours resolved.
std::string HtmlColor(TColor color);
// The file name without directory and extension, n as four digits, then the extension;
// withPath puts the file name's directory in front.
std::string NumberedFileName(const std::string& fileName, int n, bool withPath);

// Texts that depend on a font alone (a style attribute, say), made once for each font:
// a report has a handful of fonts and hundreds of thousands of texts.
class TFontTexts {
public:
    // The text for the font, made by make(font) the first time. The reference holds until
    // the next call.
    template <typename TMake> const std::string& For(const TFontSpec& font, TMake make) {
        for (const auto& [known, text] : FTexts)
            if (known == font)
                return text;
        return FTexts.emplace_back(font, make(font)).second;
    }

private:
    std::vector<std::pair<TFontSpec, std::string>> FTexts;
};
