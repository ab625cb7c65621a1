/*
 * Wraps a rendered TReportDocument in a preview dialog. The constructor runs the report's
 * generator into a new document, which then feeds the view, the thumbnails and the find bar.
 * Printing and saving rerun Source(), which is the generator while one exists and the document
 * once a file has been opened. ShowPage is the central step: it clamps the number, hands the page
 * to the view, reapplies a fitting zoom and lets UpdateControls bring the labels, actions,
 * thumbnails, find bar and marks into line. Settings are read in the constructor and written in
 * done.
 */
#include "ReportPreview.h"

#include "PreviewSettings.h"
#include "QtReportProgress.h"
#include "ReportFindBar.h"
#include "ReportPagePainter.h"
#include "ReportPageView.h"
#include "ReportPreviewIcons.h"
#include "ReportPrinter.h"
#include "ReportScrollNavigator.h"
#include "ReportThumbnails.h"
#include "platform/RememberedFolders.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportSave.h"
#include "reportengine/ReportUnits.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

// Zoom stays between 10% and 800%. Each step multiplies or divides by 1.25, so from 100% one step
// in gives 125% and two give about 156%.
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8.0;
constexpr double ZoomStep = 1.25;

// An exception from Produce leaves through this call, and the partly filled document is discarded.
std::unique_ptr<TReportDocument> Render(TReportPageSource& source, QWidget* parent) {
    auto document = std::make_unique<TReportDocument>();
    TQtReportProgress progress(parent, "Generating");
    source.Produce(*document, &progress);
    return document;
}

} // namespace

TReportPreview::TReportPreview(TReport& report, QWidget* parent)
    : QDialog(parent), FGenerator(std::make_unique<TReportGenerator>(report)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    const TPreviewSettings settings = TPreviewSettings::Load();
    // A saved mode wins; the report's PreviewZoom is used only when nothing was saved.
    FZoomMode = settings.ZoomMode.value_or(report.PreviewZoom);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(16, 16));
    // The lambda reads FThumbnailsAction only when triggered, which is after this assignment has
    // run.
    FThumbnailsAction = AddAction("Thumbnails", "sidebar-show", {QKeySequence(Qt::Key_F9)},
                                  [this] { ShowThumbnails(FThumbnailsAction->isChecked()); });
    FThumbnailsAction->setCheckable(true);
    toolBar->addAction(FThumbnailsAction);
    toolBar->addSeparator();
    toolBar->addAction(AddAction("Fit Page", "zoom-fit-best", {QKeySequence(Qt::CTRL | Qt::Key_0)},
                                 [this] { ZoomToFit(); }));
    toolBar->addAction(AddAction("Fit Width", "zoom-fit-width", {}, [this] { ZoomToWidth(); }));
    toolBar->addAction(AddAction("100%", "zoom-original", {QKeySequence(Qt::CTRL | Qt::Key_1)},
                                 [this] { ZoomTo(1.0); }));
    toolBar->addAction(AddAction("Zoom In", "zoom-in",
                                 {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                                 [this] { ZoomIn(); }));
    toolBar->addAction(
        AddAction("Zoom Out", "zoom-out", {QKeySequence::ZoomOut}, [this] { ZoomOut(); }));
    FZoomLabel = new QLabel(toolBar);
    FZoomLabel->setMinimumWidth(fontMetrics().horizontalAdvance("8888%") + 12);
    FZoomLabel->setAlignment(Qt::AlignCenter);
    toolBar->addWidget(FZoomLabel);
    toolBar->addSeparator();
    FFirstAction = AddAction("First", "go-first",
                             {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)},
                             [this] { FirstPage(); });
    FPriorAction =
        AddAction("Prior", "go-previous", {QKeySequence(Qt::Key_PageUp)}, [this] { PriorPage(); });
    FNextAction =
        AddAction("Next", "go-next", {QKeySequence(Qt::Key_PageDown)}, [this] { NextPage(); });
    FLastAction = AddAction("Last", "go-last",
                            {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)},
                            [this] { LastPage(); });
    toolBar->addActions({FFirstAction, FPriorAction});
    FPageField = new QLineEdit(toolBar);
    FPageField->setToolTip("Page number: type one and press Enter to go there");
    FPageField->setAlignment(Qt::AlignRight);
    FPageField->setMaximumWidth(fontMetrics().horizontalAdvance("88888") + 12);
    // ShowPage clamps the number anyway, so a number past the end shows the last page.
    FPageField->setValidator(new QIntValidator(1, 999999, FPageField));
    connect(FPageField, &QLineEdit::returnPressed, this, [this] {
        ShowPage(FPageField->text().toInt());
        // Hands the keys back to the sheet after typing.
        FScroll->setFocus();
    });
    toolBar->addWidget(FPageField);
    toolBar->addActions({FNextAction, FLastAction});
    FPageLabel = new QLabel(toolBar);
    FPageLabel->setContentsMargins(8, 0, 8, 0);
    toolBar->addWidget(FPageLabel);
    toolBar->addSeparator();
    toolBar->addAction(
        AddAction("Find", "edit-find", {QKeySequence::Find}, [this] { FFindBar->Open(); }));
    // This action is not on the tool bar; AddAction adds it to the dialog, which keeps its key
    // working. While the find bar is hidden, F3 opens it instead of stepping.
    AddAction("Find Next", "go-down", {QKeySequence(Qt::Key_F3)},
              [this] { FFindBar->isHidden() ? FFindBar->Open() : FFindBar->FindNext(); });
    AddAction("Find Previous", "go-up", {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
              [this] { FFindBar->isHidden() ? FFindBar->Open() : FFindBar->FindPrevious(); });
    toolBar->addSeparator();
    toolBar->addAction(
        AddAction("Print...", "document-print", {QKeySequence::Print}, [this] { PrintReport(); }));
    toolBar->addAction(
        AddAction("Save...", "document-save-as", {QKeySequence::Save}, [this] { SaveReport(); }));
    toolBar->addAction(
        AddAction("Open...", "document-open", {QKeySequence::Open}, [this] { OpenReport(); }));
    toolBar->addSeparator();
    QAction* closeAction = AddAction("Close", "window-close", {}, [this] { reject(); });
    closeAction->setToolTip("Close (Esc)"); // the dialog's own key, not the action's
    toolBar->addAction(closeAction);

    FFindBar = new TReportFindBar(this);
    connect(FFindBar, &TReportFindBar::CurrentHitChanged, this, [this] { ShowCurrentHit(); });
    connect(FFindBar, &TReportFindBar::HitsChanged, this, [this] { UpdateHighlights(); });
    connect(FFindBar, &TReportFindBar::Closed, this, [this] { FScroll->setFocus(); });

    FThumbnails = new TReportThumbnails(this);
    FThumbnails->setVisible(settings.ThumbnailsShown);
    FThumbnailsAction->setChecked(settings.ThumbnailsShown);
    // Thumbnails count pages from 0, while ShowPage counts from 1.
    connect(FThumbnails, &TReportThumbnails::PageChosen, this,
            [this](int page) { ShowPage(page + 1); });

    FScroll = new QScrollArea(this);
    FScroll->setBackgroundRole(QPalette::Dark);
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setFocusPolicy(Qt::StrongFocus);
    FView = new TReportPageView;
    // The scroll area takes ownership of the view.
    FScroll->setWidget(FView);
    // A resize of the scroll area reaches eventFilter, which refits the zoom.
    FScroll->installEventFilter(this);
    // MovePage reports whether the page changed.
    new TReportScrollNavigator(FScroll,
                               {[this] { return MovePage(+1); }, [this] { return MovePage(-1); },
                                [this] { ZoomIn(); }, [this] { ZoomOut(); }});

    auto* pages = new QHBoxLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    pages->addWidget(FThumbnails);
    pages->addWidget(FScroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(FFindBar);
    layout->addLayout(pages, 1);

    // Rendered before the window gets its size, with the progress parented to the caller's widget.
    // The fitting zoom set now is redone when the scroll area is resized.
    ShowDocument(Render(*FGenerator, parent));
    if (!settings.Geometry.isEmpty() && restoreGeometry(settings.Geometry)) {
        // Where the user left it last time.
    } else if (const QScreen* screen =
                   parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // A sheet's shape, but wide enough for the whole tool bar, within the screen.
        const QRect available = screen->availableGeometry();
        // For an available area of 1000 by 1000: height 900, and width 765 or the tool bar's width
        // plus 8 if that is larger, never above 950.
        const int height = available.height() * 9 / 10;
        const int width = std::max(height * 17 / 20, toolBar->sizeHint().width() + 8);
        resize(std::min(available.width() * 19 / 20, width), height);
    }
    // The report's Zoom is a percentage, so 150 gives 1.5. It is used only when no saved mode
    // exists.
    if (FZoomMode == TPreviewZoom::Percent)
        ZoomTo(settings.ZoomMode ? settings.Zoom : report.Zoom / 100.0);
    FScroll->setFocus();
}

TReportPreview::~TReportPreview() = default;

QAction* TReportPreview::AddAction(const QString& text, const QString& icon,
                                   const QList<QKeySequence>& keys, std::function<void()> run) {
    auto* action = new QAction(PreviewIcon(icon), text, this);
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        // WindowShortcut makes the key work wherever the focus is within the dialog's window.
        action->setShortcutContext(Qt::WindowShortcut);
        QStringList names;
        for (const QKeySequence& key : keys)
            names << key.toString(QKeySequence::NativeText);
        action->setToolTip(text + " (" + names.join(", ") + ")");
    }
    connect(action, &QAction::triggered, this, std::move(run));
    // Adding the action to the dialog makes its shortcut work even when it is not on the tool bar.
    addAction(action);
    return action;
}

TReportPageSource& TReportPreview::Source() {
    // While the preview shows generated pages, print and save rerun the report over its data.
    // After OpenReport clears FGenerator, the loaded document is the source.
    if (FGenerator)
        return *FGenerator;
    return *FDocument;
}

void TReportPreview::ShowDocument(std::unique_ptr<TReportDocument> document) {
    FDocument = std::move(document);
    // The find bar and thumbnails are pointed at the new document's pages before the first page is
    // shown.
    FFindBar->SetPages(&FDocument->Pages());
    FThumbnails->SetDocument(FDocument.get());
    setWindowTitle(QString::fromStdString(FDocument->Info().Title));
    FCurrent = 0;
    ShowPage(1);
}

void TReportPreview::ShowPage(int number) {
    // A document without pages shows the empty desk at the paper's size, and FCurrent 0 means no
    // page.
    if (PageCount() == 0) {
        FCurrent = 0;
        FView->SetPage(nullptr, FDocument->Info().PaperWidth, FDocument->Info().PaperHeight);
    } else {
        // With 5 pages, 9 shows page 5 and 0 shows page 1.
        FCurrent = std::clamp(number, 1, PageCount());
        FView->SetPage(&FDocument->Pages()[FCurrent - 1], FDocument->Info().PaperWidth,
                       FDocument->Info().PaperHeight);
    }
    // A newly shown page opens at its top.
    FScroll->verticalScrollBar()->setValue(0);
    ApplyZoom();
    UpdateControls();
}

// Returns false when the page did not change: on page 1, MovePage(-1) clamps back to page 1.
bool TReportPreview::MovePage(int step) {
    const int before = FCurrent;
    ShowPage(FCurrent + step);
    return FCurrent != before;
}

void TReportPreview::FirstPage() {
    ShowPage(1);
}

void TReportPreview::PriorPage() {
    ShowPage(FCurrent - 1);
}

void TReportPreview::NextPage() {
    ShowPage(FCurrent + 1);
}

void TReportPreview::LastPage() {
    ShowPage(PageCount());
}

double TReportPreview::Zoom() const {
    return FView->Zoom();
}

QString TReportPreview::PageText() const {
    if (PageCount() == 0)
        return "No pages";
    return QString("Page %1 of %2").arg(FCurrent).arg(PageCount());
}

void TReportPreview::ZoomToFit() {
    FZoomMode = TPreviewZoom::FitPage;
    ApplyZoom();
}

void TReportPreview::ZoomToWidth() {
    FZoomMode = TPreviewZoom::FitWidth;
    ApplyZoom();
}

void TReportPreview::ZoomTo(double zoom) {
    FZoomMode = TPreviewZoom::Percent;
    // Any explicit zoom switches to Percent mode, so later resizes leave it alone.
    FView->SetZoom(std::clamp(zoom, MinZoom, MaxZoom));
    UpdateControls();
}

void TReportPreview::ZoomIn() {
    ZoomTo(Zoom() * ZoomStep);
}

void TReportPreview::ZoomOut() {
    ZoomTo(Zoom() / ZoomStep);
}

// The fitting zooms follow the window as it is resized.
void TReportPreview::ApplyZoom() {
    // Only the fitting modes follow the window. A sheet without a size leaves the zoom as it is.
    if (FZoomMode == TPreviewZoom::Percent)
        return;
    const TReportDocumentInfo& info = FDocument->Info();
    if (info.PaperWidth <= 0 || info.PaperHeight <= 0)
        return;
    const double pixelsPerUnit = PixelsPerInch / UnitsPerInch;
    // The room left in the viewport after the gap on both sides and 2 more pixels on each axis.
    const QSize room = FScroll->maximumViewportSize() -
                       QSize(2 * TReportPageView::Gap + 2, 2 * TReportPageView::Gap + 2);
    const double byWidth = room.width() / (info.PaperWidth * pixelsPerUnit);
    const double byHeight = room.height() / (info.PaperHeight * pixelsPerUnit);
    // Fit Page takes the smaller ratio. Room of 600 by 900 for an 800 by 1000 pixel sheet gives
    // 0.75 and 0.9, so the zoom is 0.75.
    double zoom = std::min(byWidth, byHeight);
    if (FZoomMode == TPreviewZoom::FitWidth) {
        // The sheet will be taller than the window, so leave room for the scroll bar.
        const int bar = FScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScroll);
        // Fit Width takes the larger of the height ratio and the width ratio less a scroll bar.
        // With a room width of 600, a 17-pixel bar and an 800-pixel sheet, 583 / 800 is about
        // 0.73, which beats a height ratio of 0.6.
        zoom = std::max(byHeight, (room.width() - bar) / (info.PaperWidth * pixelsPerUnit));
    }
    FView->SetZoom(std::clamp(zoom, MinZoom, MaxZoom));
    UpdateControls();
}

void TReportPreview::UpdateControls() {
    FPageLabel->setText(PageText());
    // The zoom label shows whole percent, so 1.5625 shows as 156%.
    FZoomLabel->setText(QString("%1%").arg(std::lround(Zoom() * 100)));
    FPageField->setText(FCurrent > 0 ? QString::number(FCurrent) : QString());
    // With no pages FCurrent is 0, so both get -1 for no page, and all four move actions stay
    // disabled.
    FThumbnails->SetCurrentPage(FCurrent - 1);
    FFindBar->SetShownPage(FCurrent - 1);
    UpdateHighlights();
    FFirstAction->setEnabled(FCurrent > 1);
    FPriorAction->setEnabled(FCurrent > 1);
    FNextAction->setEnabled(FCurrent < PageCount());
    FLastAction->setEnabled(FCurrent < PageCount());
}

void TReportPreview::UpdateHighlights() {
    std::vector<QRectF> found;
    int current = -1;
    // Only hits on the shown page are marked. current is the index of the find bar's current hit
    // among them, or -1 when that hit lies on another page.
    if (FCurrent > 0) {
        const TReportPage& page = FDocument->Pages()[FCurrent - 1];
        const std::optional<TSearchHit> at = FFindBar->CurrentHit();
        for (const TSearchHit& hit : FFindBar->HitsOnPage(FCurrent - 1)) {
            if (at && hit == *at)
                current = static_cast<int>(found.size());
            // TextSpanRect gives 96-dpi sheet coordinates, the units SetHighlights takes.
            found.push_back(TextSpanRect(page.Texts[hit.Text], hit.Start, hit.Length));
        }
    }
    FView->SetHighlights(std::move(found), current);
}

void TReportPreview::ShowCurrentHit() {
    const std::optional<TSearchHit> hit = FFindBar->CurrentHit();
    if (!hit)
        return;
    if (hit->Page != FCurrent - 1)
        ShowPage(hit->Page + 1);
    // ShowPage updates the marks itself when it switches pages; this call covers a hit on the page
    // already shown.
    UpdateHighlights();
    const TReportPage& page = FDocument->Pages()[hit->Page];
    const QRect shown =
        FView->ViewRect(TextSpanRect(page.Texts[hit->Text], hit->Start, hit->Length));
    // Margins of half the span plus 40 and 60 pixels keep the whole hit in view with some space
    // around it.
    FScroll->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 40,
                           shown.height() / 2 + 60);
}

void TReportPreview::ShowThumbnails(bool shown) {
    FThumbnails->setVisible(shown);
    FThumbnailsAction->setChecked(shown);
    if (shown)
        FThumbnails->SetCurrentPage(FCurrent - 1);
}

bool TReportPreview::ThumbnailsShown() const {
    return !FThumbnails->isHidden();
}

// Settings are written on each accept or reject before the dialog closes, and the zoom is saved in
// every mode.
void TReportPreview::done(int result) {
    TPreviewSettings settings;
    settings.Geometry = saveGeometry();
    settings.ZoomMode = FZoomMode;
    settings.Zoom = Zoom();
    settings.ThumbnailsShown = ThumbnailsShown();
    settings.Save();
    QDialog::done(result);
}

bool TReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FScroll && event->type() == QEvent::Resize)
        ApplyZoom();
    return QDialog::eventFilter(watched, event);
}

void TReportPreview::PrintReport() {
    const TReportDocumentInfo& info = FDocument->Info();
    TReportPrinter printer(info.Title, info.PaperWidth, info.PaperHeight);
    // A cancelled printer setup prints nothing.
    if (!printer.Setup(this))
        return;
    try {
        TQtReportProgress progress(this, "Printing");
        // Print runs Source(), so a generated report is produced again from its data for the
        // printer.
        printer.Print(Source(), &progress);
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    }
}

void TReportPreview::SaveReport() {
    TQtReportProgress progress(this, "Saving");
    SaveReportAs(Source(), &progress);
}

void TReportPreview::OpenReport() {
    TOpenFileRequest request;
    request.Title = "Open Report";
    request.Filters = {NativeReportDialogText};
    const std::optional<std::string> fileName = AskOpenFileIn("Open", request);
    if (!fileName)
        return;
    try {
        TNativeReportReader reader(*fileName);
        auto document = Render(reader, this);
        // The generator is dropped only after the file has rendered, so a file that fails leaves
        // the shown document and the source as they were.
        FGenerator.reset();
        ShowDocument(std::move(document));
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    }
}

void PreviewReport(TReport& report, QWidget* parent) {
    // Modal: returns once the preview is closed.
    TReportPreview preview(report, parent);
    preview.exec();
}

bool PrintReport(TReport& report, QWidget* parent) {
    TReportPrinter printer(report.Title, report.Page.PaperWidth(), report.Page.PaperHeight());
    // Prints straight from the data with no preview, returning false when the printer setup is
    // cancelled. An exception from the generation or the printer is not caught here.
    if (!printer.Setup(parent))
        return false;
    TQtReportProgress progress(parent, "Printing");
    TReportGenerator generator(report);
    printer.Print(generator, &progress);
    return true;
}
