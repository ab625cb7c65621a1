#pragma once
// The modal preview: the report's pages in a window of their own, with zoom, paging,
// Print, Save (the report file or any registered export filter), Open (a saved report
// file) and Close. The pages shown are kept; printing and saving generate the report
// once more, so each of them is a full pass that re-runs the report's hooks.
#include "reportengine/Report.h"
#include "reportengine/ReportDocument.h"
#include "reportengine/ReportGenerator.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QAction;
class TReportFindBar;
class TReportPageView;
class TReportThumbnails;

class TReportPreview : public QDialog {
    Q_OBJECT
public:
    // Generates the report's pages for display: one pass over its data set. An error of
    // the generation leaves the constructor.
    explicit TReportPreview(TReport& report, QWidget* parent = nullptr);
    ~TReportPreview() override;

    int PageCount() const { return FDocument->PageCount(); }
    // 1 for the first page; 0 when the report has none.
    int CurrentPage() const { return FCurrent; }
    const TReportDocument& Document() const { return *FDocument; }
    // 1.0 shows the sheet at its real size (96 pixels per inch).
    double Zoom() const;
    QString PageText() const;

    void ShowPage(int number);
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void ZoomToFit();
    void ZoomToWidth();
    void ZoomTo(double zoom);
    void ZoomIn();
    void ZoomOut();
    void PrintReport();
    void SaveReport();
    void OpenReport();
    void ShowThumbnails(bool shown);
    bool ThumbnailsShown() const;

    // Remembers the window, zoom and panels for the user's next preview.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TReportPageSource& Source();
    void ShowDocument(std::unique_ptr<TReportDocument> document);
    void ApplyZoom();
    void UpdateControls();
    // Marks the find bar's hits on the page shown.
    void UpdateHighlights();
    void ShowCurrentHit();
    // Shows the page step pages on; false when there is none.
    bool MovePage(int step);
    // An action of the window (so its keys work wherever the focus is) running run, with
    // the icon theme's icon of that name and a tool tip naming its keys.
    QAction* AddAction(const QString& text, const QString& icon, const QList<QKeySequence>& keys,
                       std::function<void()> run);

    // Null once a report file was opened in its place.
    std::unique_ptr<TReportGenerator> FGenerator;
    std::unique_ptr<TReportDocument> FDocument;
    TPreviewZoom FZoomMode = TPreviewZoom::FitPage;
    int FCurrent = 0;
    QScrollArea* FScroll = nullptr;
    TReportPageView* FView = nullptr;
    TReportFindBar* FFindBar = nullptr;
    TReportThumbnails* FThumbnails = nullptr;
    QLineEdit* FPageField = nullptr;
    QLabel* FPageLabel = nullptr;
    QLabel* FZoomLabel = nullptr;
    QAction* FFirstAction = nullptr;
    QAction* FPriorAction = nullptr;
    QAction* FNextAction = nullptr;
    QAction* FLastAction = nullptr;
    QAction* FThumbnailsAction = nullptr;
};

// Runs the modal preview of the report until the user closes it.
void PreviewReport(TReport& report, QWidget* parent = nullptr);
// The print dialog, then the report printed in one more pass; false when the user
// cancelled the dialog (nothing is printed then).
bool PrintReport(TReport& report, QWidget* parent = nullptr);
