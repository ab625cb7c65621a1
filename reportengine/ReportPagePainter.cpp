/*
 * Draws a rendered page's display list with QPainter: band graphics first, then each text line
 * over them, with the painter scaled so that one logical unit is one 96-dpi pixel. Fonts are
 * cached per paint, keyed by TFontSpec pointer. TextSpanRect uses the same anchoring and box
 * geometry (LeftOf, TextBox), so a highlighted span lands on the drawn characters.
 */
#include "ReportPagePainter.h"

#include "reportengine/ReportUnits.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <vector>

namespace {

QColor ToQColor(TColor color) {
    const TColor rgb = ResolveColor(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

struct TPaintFont {
    const TFontSpec* Source;
    QFont Font;
    QFontMetricsF Metrics;
    QColor Color;
};

// A page uses a handful of fonts; building a QFont per text would dominate the paint.
const TPaintFont& PaintFont(std::vector<TPaintFont>& fonts, const TFontSpec* source) {
    // Matches by pointer, not by font value. The returned reference lasts only until a later call
    // adds a font, because emplace_back may move the vector.
    for (const TPaintFont& font : fonts)
        if (font.Source == source)
            return font;
    const QFont qfont = MakeQFont(*source);
    return fonts.emplace_back(
        TPaintFont{source, qfont, QFontMetricsF(qfont), ToQColor(source->Color)});
}

// The left edge of a box of the given width anchored at x.
double LeftOf(double x, double width, TTextAlignment alignment) {
    // For x = 100 and width = 40: Right gives 60, Center gives 80 and Left gives 100.
    switch (alignment) {
    case TTextAlignment::Right:
        return x - width;
    case TTextAlignment::Center:
        return x - width / 2;
    case TTextAlignment::Left:
        break;
    }
    return x;
}

// The box a text line fills: its fixed box, or as wide as the text.
QRectF TextBox(const TReportText& text, const QFontMetricsF& metrics, double width) {
    const double x = UnitsToPixels(text.X);
    const double top = UnitsToPixels(text.Y);
    const double boxWidth = UnitsToPixels(text.BoxWidth);
    return text.BoxWidth > 0
               ? QRectF(LeftOf(x, boxWidth, text.Alignment), top, boxWidth, metrics.height())
               : QRectF(LeftOf(x, width, text.Alignment), top, width, metrics.height());
}

} // namespace

void PaintReportPage(QPainter& painter, const TReportPage& page, double scale) {
    painter.save();
    // From here on one logical unit is one pixel at 96 dpi, the unit fonts are sized in.
    const double pixelScale = scale * UnitsPerInch / PixelsPerInch;
    // pixelScale is device pixels per unit times UnitsPerInch, divided by PixelsPerInch, which
    // gives device pixels per 96-dpi pixel.
    painter.scale(pixelScale, pixelScale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TReportGraphic& graphic : page.Graphics)
        painter.fillRect(QRectF(UnitsToPixels(graphic.Left), UnitsToPixels(graphic.Top),
                                UnitsToPixels(graphic.Width), UnitsToPixels(graphic.Height)),
                         ToQColor(graphic.Color));

    std::vector<TPaintFont> fonts;
    for (const TReportText& text : page.Texts) {
        const TPaintFont& font = PaintFont(fonts, text.Font);
        const QString line = QString::fromStdString(text.Text);
        const double x = UnitsToPixels(text.X);
        const double top = UnitsToPixels(text.Y);
        const double width = font.Metrics.horizontalAdvance(line);
        const QRectF box = TextBox(text, font.Metrics, width);
        if (text.Background != clWhite)
            painter.fillRect(box, ToQColor(text.Background));
        // Only an overflowing fixed box needs a clip. IntersectClip keeps the caller's clip, and
        // the inner save/restore drops this one before the next text.
        const bool cut = text.BoxWidth > 0 && width > box.width();
        if (cut) {
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
        }
        painter.setFont(font.Font);
        painter.setPen(font.Color);
        // Placed by the text's own width, so with Left or Right alignment the text shares the
        // box's anchored edge, and an overflow spills out and is cut on the far side.
        painter.drawText(QPointF(LeftOf(x, width, text.Alignment), top + font.Metrics.ascent()),
                         line);
        if (cut)
            painter.restore();
    }
    painter.restore();
}

// Builds a fresh font on each call, outside the paint cache. The span begins after the advance of
// the first start units.
QRectF TextSpanRect(const TReportText& text, int start, int length) {
    const QFontMetricsF metrics(MakeQFont(*text.Font));
    const QString line = QString::fromStdString(text.Text);
    const double width = metrics.horizontalAdvance(line);
    const double left = LeftOf(UnitsToPixels(text.X), width, text.Alignment);
    const QRectF span(left + metrics.horizontalAdvance(line.left(start)), UnitsToPixels(text.Y),
                      metrics.horizontalAdvance(line.mid(start, length)), metrics.height());
    return text.BoxWidth > 0 ? span.intersected(TextBox(text, metrics, width)) : span;
}
