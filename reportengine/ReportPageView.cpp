/*
 * Shows one page in a widget sized to the sheet at the zoom, plus Gap on every side. A paint draws
 * the desk, a shadow, the white sheet and its border, then the page through PaintReportPage, then
 * the search marks scaled by the zoom.
 */
#include "ReportPageView.h"

#include "ReportPagePainter.h"
#include "reportengine/ReportUnits.h"

#include <QPainter>
#include <cmath>

TReportPageView::TReportPageView(QWidget* parent) : QWidget(parent) {
    // Each paint fills the whole widget first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReportPageView::SetPage(const TReportPage* page, int paperWidth, int paperHeight) {
    FPage = page;
    FPaperWidth = paperWidth;
    FPaperHeight = paperHeight;
    Resize();
    update();
}

void TReportPageView::SetHighlights(std::vector<QRectF> found, int current) {
    FHighlights = std::move(found);
    FCurrentHighlight = current;
    update();
}

QRect TReportPageView::ViewRect(const QRectF& sheetRect) const {
    const QRectF zoomed(sheetRect.topLeft() * FZoom, sheetRect.size() * FZoom);
    // At zoom 2, a rect at (10, 20) sized 30 by 8 becomes (20, 40) sized 60 by 16, then (32, 52)
    // after the gap; toAlignedRect rounds outward.
    return zoomed.translated(Gap, Gap).toAlignedRect();
}

void TReportPageView::SetZoom(double zoom) {
    FZoom = zoom;
    Resize();
    update();
}

QSize TReportPageView::SheetSize() const {
    const double scale = FZoom * PixelsPerInch / UnitsPerInch;
    return {static_cast<int>(std::lround(FPaperWidth * scale)),
            static_cast<int>(std::lround(FPaperHeight * scale))};
}

void TReportPageView::Resize() {
    resize(SheetSize() + QSize(2 * Gap, 2 * Gap));
}

void TReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!FPage)
        return;
    const QRect sheet(QPoint(Gap, Gap), SheetSize());
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90)); // shadow
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(sheet.adjusted(-1, -1, 0, 0));
    // Keeps text that overflows the paper off the desk.
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    // PaintReportPage restores the painter on return, leaving the sheet's origin and clip in place
    // for the marks.
    PaintReportPage(painter, *FPage, FZoom * PixelsPerInch / UnitsPerInch);
    // Marks over the text, translucent so the text stays readable beneath them.
    painter.scale(FZoom, FZoom);
    for (size_t index = 0; index < FHighlights.size(); ++index) {
        const bool current = static_cast<int>(index) == FCurrentHighlight;
        painter.fillRect(FHighlights[index],
                         current ? QColor(255, 120, 0, 130) : QColor(255, 220, 0, 110));
        if (current) {
            // Dividing by the zoom keeps the outline 1.5 widget pixels wide.
            painter.setPen(QPen(QColor(200, 80, 0), 1.5 / FZoom));
            painter.drawRect(FHighlights[index]);
        }
    }
}
