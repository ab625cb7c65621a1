#pragma once
#include "reportengine/ReportPage.h"

#include <QWidget>

// One sheet on a grey desk, at a zoom: 1.0 shows it at 96 pixels per inch.
class TReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit TReportPageView(QWidget* parent = nullptr);

    // page may be nullptr (a report without pages); it must outlive its display.
    void SetPage(const TReportPage* page, int paperWidth, int paperHeight);
    void SetZoom(double zoom);
    double Zoom() const { return FZoom; }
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
};
