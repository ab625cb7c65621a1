#include "PageCanvas.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

QColor ToQColor(TColor color) {
    const TColor rgb = ResolveColor(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The sixteen colours of the standard 4-bit palette.
QList<QRgb> SixteenColours() {
    return {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
            0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
            0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
}

// Laid out like the measurement: one line, tabs expanded to the measurement's own tab
// stops (a lone tab advances to the first), and without mnemonics, so an ampersand is
// an ordinary character.
QTextOption LineLayout(qreal tabStop, TTextAlignment alignment) {
    const Qt::Alignment horizontal = alignment == TTextAlignment::Right    ? Qt::AlignRight
                                     : alignment == TTextAlignment::Center ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
    QTextOption option(horizontal | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabStop);
    return option;
}

// Whether the image holds at most 256 colours; it then keeps every one of them exactly
// in an 8-bit palette. A page is mostly white rows and runs of one colour, which are
// passed over at once.
bool AtMost256Colours(const QImage& image) {
    constexpr unsigned Slots = 1024; // open addressing, at most a quarter full
    std::array<QRgb, Slots> seen;
    std::array<bool, Slots> used{};
    int colours = 0;
    const auto add = [&](QRgb pixel) {
        unsigned slot = (pixel * 2654435761u) >> 22;
        while (used[slot] && seen[slot] != pixel)
            slot = (slot + 1) % Slots;
        if (!used[slot]) {
            used[slot] = true;
            seen[slot] = pixel;
            ++colours;
        }
        return colours <= 256;
    };
    const auto* first = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    const size_t rowBytes = static_cast<size_t>(image.width()) * sizeof(QRgb);
    std::vector<QRgb> plain(static_cast<size_t>(image.width()), first[0]);
    if (!add(first[0] | 0xFF000000u))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::memcmp(pixel, plain.data(), rowBytes) == 0)
            continue;
        const QRgb* const end = pixel + image.width();
        while (pixel < end) {
            const QRgb colour = *pixel;
            while (++pixel < end && *pixel == colour) {
            }
            if (!add(colour | 0xFF000000u))
                return false;
        }
    }
    return true;
}

// Past this many bytes of remembered texts, the memory starts afresh.
constexpr std::size_t DrawnBytesLimit = 8 << 20;

// Whether every pixel of the area (inside the image) is white.
bool AllWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x)
            if ((pixel[x] & 0xFFFFFFu) != 0xFFFFFFu)
                return false;
    }
    return true;
}

} // namespace

struct TPageCanvas::TFontLook {
    TFontSpec Font;
    QFont QtFont;
    qreal TabStop;
};

const TPageCanvas::TFontLook& TPageCanvas::LookOf(const TFontSpec& font) {
    for (const TFontLook& look : FFontLooks)
        if (look.Font == font)
            return look;
    QFont qfont = MakeQFont(font);
    // Coloured fringes would turn grey text into hundreds of colours in a palette page.
    qfont.setStyleStrategy(
        QFont::StyleStrategy(qfont.styleStrategy() | QFont::NoSubpixelAntialias));
    const qreal tabStop = QFontMetricsF(qfont).horizontalAdvance(QStringLiteral("\t"));
    return FFontLooks.emplace_back(TFontLook{font, qfont, tabStop});
}

void TPageCanvas::EndPainting() const {
    FPainter.reset();
}

TPageCanvas::TPageCanvas(int width, int height, int bitsPerPixel)
    : FImage(std::make_unique<QImage>(width, height, QImage::Format_RGB32)),
      FBitsPerPixel(bitsPerPixel) {
    FImage->fill(Qt::white);
}

TPageCanvas::~TPageCanvas() {
    EndPainting();
}

void TPageCanvas::Clear() {
    EndPainting();
    FImage->fill(Qt::white);
}

int TPageCanvas::Width() const {
    return FImage->width();
}

int TPageCanvas::Height() const {
    return FImage->height();
}

void TPageCanvas::DrawText(const TPixelRect& rect, const TFontSpec& font, std::string_view utf8Text,
                           TTextAlignment alignment, TColor backgroundColor) {
    const QRect area(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
    if (area.isEmpty())
        return;
    const TFontLook& look = LookOf(font);
    // A text drawn on white comes out the same wherever it stands: the rectangle's
    // corners are whole pixels. So a text met before on white is copied, not drawn.
    const bool onWhite = ResolveColor(backgroundColor) == clWhite &&
                         FImage->rect().contains(area) && AllWhite(*FImage, area);
    std::string key;
    if (onWhite) {
        const int numbers[] = {static_cast<int>(&look - FFontLooks.data()),
                               static_cast<int>(alignment), area.width(), area.height()};
        key.assign(reinterpret_cast<const char*>(numbers), sizeof numbers).append(utf8Text);
        const auto drawn = FDrawn.find(key);
        if (drawn != FDrawn.end()) {
            if (!FPainter)
                FPainter = std::make_unique<QPainter>(FImage.get());
            FPainter->setClipRect(area);
            FPainter->drawImage(area.topLeft(), drawn->second);
            return;
        }
    }
    QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    // The measurement gives line breaks no width; drawn as spaces they would push the
    // rest of the line out of its measured rectangle.
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QTextOption layout = LineLayout(look.TabStop, alignment);

    if (!FPainter)
        FPainter = std::make_unique<QPainter>(FImage.get());
    QPainter& painter = *FPainter;
    painter.setClipRect(area);
    painter.setFont(look.QtFont);
    if (ResolveColor(backgroundColor) != clWhite)
        painter.fillRect(painter.boundingRect(QRectF(area), text, layout) & QRectF(area),
                         ToQColor(backgroundColor));
    painter.setPen(ToQColor(font.Color));
    painter.drawText(QRectF(area), text, layout);
    if (onWhite) {
        if (FDrawnBytes > DrawnBytesLimit) {
            FDrawn.clear();
            FDrawnBytes = 0;
        }
        const QImage& drawn = FDrawn.emplace(std::move(key), FImage->copy(area)).first->second;
        FDrawnBytes += static_cast<std::size_t>(drawn.sizeInBytes());
    }
}

QImage TPageCanvas::AtDepth() const {
    EndPainting();
    switch (FBitsPerPixel) {
    case 1:
        return FImage->convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    case 4:
        return FImage->convertToFormat(QImage::Format_Indexed8, SixteenColours());
    case 8: {
        QImage indexed = FImage->convertToFormat(QImage::Format_Indexed8);
        // A full palette, as the 8-bit bitmaps of other programs carry.
        indexed.setColorCount(256);
        return indexed;
    }
    default:
        return FImage->convertToFormat(QImage::Format_RGB888);
    }
}

std::string TPageCanvas::BitmapBytes() const {
    QImage image = AtDepth();
    // The file stores every row to a multiple of four bytes, taken from the image's rows;
    // the bytes past the last pixel would carry whatever the memory held before.
    const qsizetype used = (static_cast<qsizetype>(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        std::fill(image.scanLine(y) + used, image.scanLine(y) + image.bytesPerLine(), 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return {};
    return bytes.toStdString();
}

std::vector<std::uint8_t> TPageCanvas::RgbPixels() const {
    EndPainting();
    // A page of text mostly has a few dozen greys: its 8-bit palette would give back
    // every colour as it was, so the way through the palette is left out.
    const bool unchangedByPalette = FBitsPerPixel == 8 && AtMost256Colours(*FImage);
    const size_t rowBytes = static_cast<size_t>(FImage->width()) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(FImage->height()));
    if (unchangedByPalette || FBitsPerPixel > 8) {
        // The page's own 0xffRRGGBB pixels, three bytes each.
        std::uint8_t* out = pixels.data();
        for (int y = 0; y < FImage->height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(FImage->constScanLine(y));
            for (int x = 0; x < FImage->width(); ++x) {
                *out++ = static_cast<std::uint8_t>(qRed(line[x]));
                *out++ = static_cast<std::uint8_t>(qGreen(line[x]));
                *out++ = static_cast<std::uint8_t>(qBlue(line[x]));
            }
        }
        return pixels;
    }
    const QImage rgb = AtDepth().convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rowBytes, pixels.data() + rowBytes * y);
    return pixels;
}
