#pragma once
#include "reportengine/ReportPage.h"

#include <QRectF>
#include <QWidget>
#include <vector>

// One sheet on a grey desk, at a zoom: 1.0 shows it at 96 pixels per inch.
class TReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit TReportPageView(QWidget* parent = nullptr);

    // page may be nullptr (a report without pages); it must outlive its display.
    void SetPage(const TReportPage* page, int paperWidth, int paperHeight);
    void SetZoom(double zoom);
    double Zoom() const { return FZoom; }
    // Found texts to mark on the sheet, in 96-dpi pixels from its top-left corner; the
    // one at current (-1: none) is the hit the user is at, marked apart.
    void SetHighlights(std::vector<QRectF> found, int current);
    const std::vector<QRectF>& Highlights() const { return FHighlights; }
    int CurrentHighlight() const { return FCurrentHighlight; }
    // Where a rectangle given in 96-dpi sheet pixels lies in this widget at the zoom.
    QRect ViewRect(const QRectF& sheetRect) const;
    // The space around the sheet, in pixels.
    static constexpr int Gap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Resize();
    QSize SheetSize() const;

    const TReportPage* FPage = nullptr;
    int FPaperWidth = 0;
    int FPaperHeight = 0;
    double FZoom = 1.0;
    std::vector<QRectF> FHighlights;
    int FCurrentHighlight = -1;
};
