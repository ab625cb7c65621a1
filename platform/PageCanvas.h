#pragma once
// A page image to draw report text into. It starts white, is drawn in full colour, and
// takes its colour depth when it is saved or handed out, so every page comes out in the
// depth asked for whatever the texts' colours.
#include "platform/Fonts.h"
#include "platform/TextAlignment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QImage>

class QPainter;

// Pixel edges: Left and Top inside, Right and Bottom just outside.
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TPageCanvas {
public:
    // bitsPerPixel 1, 4 and 8 keep the page with a palette; anything deeper is full colour.
    TPageCanvas(int width, int height, int bitsPerPixel);
    ~TPageCanvas();
    TPageCanvas(const TPageCanvas&) = delete;
    TPageCanvas& operator=(const TPageCanvas&) = delete;

    int Width() const;
    int Height() const;

    // White again, for the next page; the texts drawn so far stay remembered.
    void Clear();

    // Draws the text as one line in its font and colour, line breaks taking no room (as
    // in the measurement), tabs expanded and "&" as itself, at the top of the rectangle, aligned in
    // it and clipped to it. A background colour other than white is laid under the text.
    void DrawText(const TPixelRect& rect, const TFontSpec& font, std::string_view utf8Text,
                  TTextAlignment alignment, TColor backgroundColor);

    // The page as the bytes of a Windows bitmap file at its colour depth (1, 4 or 8 bits
    // with a palette, 24 bits otherwise); none when it cannot be encoded.
    std::string BitmapBytes() const;

    // The page at its colour depth as 24-bit RGB: three bytes per pixel, rows from the top,
    // no padding.
    std::vector<std::uint8_t> RgbPixels() const;

private:
    struct TFontLook;
    const TFontLook& LookOf(const TFontSpec& font);
    QImage AtDepth() const;
    // Ends the painting before the page is read.
    void EndPainting() const;

    std::unique_ptr<QImage> FImage;
    int FBitsPerPixel;
    // One painter for all the texts of the page (starting one costs more than drawing a
    // short text), and each font made once.
    mutable std::unique_ptr<QPainter> FPainter;
    std::vector<TFontLook> FFontLooks;
    // Texts as they came out on white, by font, alignment, size and text: a report draws
    // the same names and dates again and again, and a copy costs far less than drawing.
    std::unordered_map<std::string, QImage> FDrawn;
    std::size_t FDrawnBytes = 0;
};
