/*
 * Paints the dialog's button icons in code. Glyph gives each drawing a transparent 16 x 16 pixmap
 * and wraps the result in a QIcon. DrawPage draws the sheet of paper with lines of text that both
 * the preview and export icons start from.
 */
#include "ButtonGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

const QColor Outline(64, 64, 64);
const QColor Paper(255, 255, 255);
const QColor Ink(128, 128, 128);

QIcon Glyph(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(16, 16);
    // A new QPixmap's content is undefined, so it is filled with transparency first; otherwise
    // unpainted pixels would show stray colours.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    // The painter is ended before the pixmap goes into the icon, so the icon gets the finished
    // drawing.
    painter.end();
    return QIcon(pixmap);
}

// A sheet of paper with a few lines of text on it.
void DrawPage(QPainter& p, const QRect& sheet) {
    p.setPen(Outline);
    p.setBrush(Paper);
    p.drawRect(sheet);
    p.setPen(Ink);
    // Draws a line on every second pixel, starting three pixels below the top. For QRect(1, 0, 9,
    // 13) the bottom is 12, so y runs 3, 5, 7, 9, and each line spans x 3 to 7.
    for (int y = sheet.top() + 3; y < sheet.bottom() - 1; y += 2)
        p.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
}

} // namespace

QIcon PreviewGlyph() {
    return Glyph([](QPainter& p) {
        DrawPage(p, QRect(1, 0, 9, 13));
        // Antialiasing is switched on only after the page is drawn. The page's lines stay sharp on
        // whole pixels, while the lens and its handle are smoothed.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.setBrush(QColor(200, 230, 255, 200));
        p.drawEllipse(QPointF(9.5, 8.5), 3.5, 3.5);
        p.setPen(QPen(QColor(128, 64, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.2, 11.2), QPointF(14.8, 13.8));
    });
}

QIcon PrintGlyph() {
    return Glyph([](QPainter& p) {
        p.setPen(Outline);
        p.setBrush(Paper);
        p.drawRect(4, 1, 7, 6); // paper going in
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(1, 6, 13, 6); // the printer
        p.setBrush(Paper);
        p.drawRect(4, 10, 7, 4); // paper coming out
        p.setPen(Ink);
        p.drawLine(6, 12, 9, 12);
        p.setPen(QColor(0, 160, 0));
        p.drawPoint(12, 8);
    });
}

QIcon ExportGlyph() {
    return Glyph([](QPainter& p) {
        DrawPage(p, QRect(0, 1, 9, 13));
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        // The shaft starts inside the page at x 6, and the point reaches x 15.5, past the page's
        // right edge at 8.
        arrow.moveTo(6, 7);
        arrow.lineTo(11, 7);
        arrow.lineTo(11, 4);
        arrow.lineTo(15.5, 8.5);
        arrow.lineTo(11, 13);
        arrow.lineTo(11, 10);
        arrow.lineTo(6, 10);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(0, 96, 0), 1));
        p.setBrush(QColor(0, 176, 0));
        p.drawPath(arrow);
    });
}
