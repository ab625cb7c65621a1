#include "PageCanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextOption>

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
QTextOption LineLayout(const QFont& font, TTextAlignment alignment) {
    const Qt::Alignment horizontal = alignment == TTextAlignment::Right    ? Qt::AlignRight
                                     : alignment == TTextAlignment::Center ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
    QTextOption option(horizontal | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QStringLiteral("\t")));
    return option;
}

} // namespace

TPageCanvas::TPageCanvas(int width, int height, int bitsPerPixel)
    : FImage(std::make_unique<QImage>(width, height, QImage::Format_RGB32)),
      FBitsPerPixel(bitsPerPixel) {
    FImage->fill(Qt::white);
}

TPageCanvas::~TPageCanvas() = default;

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
    QFont qfont = MakeQFont(font);
    // Coloured fringes would turn grey text into hundreds of colours in a palette page.
    qfont.setStyleStrategy(
        QFont::StyleStrategy(qfont.styleStrategy() | QFont::NoSubpixelAntialias));
    QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    // The measurement gives line breaks no width; drawn as spaces they would push the
    // rest of the line out of its measured rectangle.
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QTextOption layout = LineLayout(qfont, alignment);

    QPainter painter(FImage.get());
    painter.setClipRect(area);
    painter.setFont(qfont);
    if (ResolveColor(backgroundColor) != clWhite)
        painter.fillRect(painter.boundingRect(QRectF(area), text, layout) & QRectF(area),
                         ToQColor(backgroundColor));
    painter.setPen(ToQColor(font.Color));
    painter.drawText(QRectF(area), text, layout);
}

QImage TPageCanvas::AtDepth() const {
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

bool TPageCanvas::SaveBitmap(const std::string& fileName) const {
    return AtDepth().save(QString::fromStdString(fileName), "BMP");
}

std::vector<std::uint8_t> TPageCanvas::RgbPixels() const {
    const QImage rgb = AtDepth().convertToFormat(QImage::Format_RGB888);
    const size_t rowBytes = static_cast<size_t>(rgb.width()) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rowBytes, pixels.data() + rowBytes * y);
    return pixels;
}
