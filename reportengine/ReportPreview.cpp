#include "ReportPreview.h"

#include "QtReportProgress.h"
#include "ReportPageView.h"
#include "ReportPrinter.h"
#include "platform/UserInterface.h"
#include "reportengine/NativeReportFile.h"
#include "reportengine/ReportSave.h"
#include "reportengine/ReportUnits.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8.0;
constexpr double ZoomStep = 1.25;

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
    switch (report.PreviewZoom) {
    case TPreviewZoom::FitPage:
        FZoomMode = TZoomMode::FitPage;
        break;
    case TPreviewZoom::FitWidth:
        FZoomMode = TZoomMode::FitWidth;
        break;
    case TPreviewZoom::Percent:
        FZoomMode = TZoomMode::Fixed;
        break;
    }

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(AddAction("Fit Page", QKeySequence(), [this] { ZoomToFit(); }));
    toolBar->addAction(AddAction("Fit Width", QKeySequence(), [this] { ZoomToWidth(); }));
    toolBar->addAction(
        AddAction("100%", QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomTo(1.0); }));
    toolBar->addAction(AddAction("Zoom In", QKeySequence::ZoomIn, [this] { ZoomIn(); }));
    toolBar->addAction(AddAction("Zoom Out", QKeySequence::ZoomOut, [this] { ZoomOut(); }));
    FZoomLabel = new QLabel(toolBar);
    FZoomLabel->setMinimumWidth(fontMetrics().horizontalAdvance("8888%") + 12);
    FZoomLabel->setAlignment(Qt::AlignCenter);
    toolBar->addWidget(FZoomLabel);
    toolBar->addSeparator();
    FFirstAction = AddAction("First", QKeySequence(Qt::Key_Home), [this] { FirstPage(); });
    FPriorAction = AddAction("Prior", QKeySequence(Qt::Key_PageUp), [this] { PriorPage(); });
    FNextAction = AddAction("Next", QKeySequence(Qt::Key_PageDown), [this] { NextPage(); });
    FLastAction = AddAction("Last", QKeySequence(Qt::Key_End), [this] { LastPage(); });
    toolBar->addActions({FFirstAction, FPriorAction, FNextAction, FLastAction});
    FPageLabel = new QLabel(toolBar);
    FPageLabel->setContentsMargins(8, 0, 8, 0);
    toolBar->addWidget(FPageLabel);
    toolBar->addSeparator();
    toolBar->addAction(AddAction("Print...", QKeySequence::Print, [this] { PrintReport(); }));
    toolBar->addAction(AddAction("Save...", QKeySequence::Save, [this] { SaveReport(); }));
    toolBar->addAction(AddAction("Open...", QKeySequence::Open, [this] { OpenReport(); }));
    toolBar->addSeparator();
    toolBar->addAction(AddAction("Close", QKeySequence(), [this] { reject(); }));

    FScroll = new QScrollArea(this);
    FScroll->setBackgroundRole(QPalette::Dark);
    FScroll->setAlignment(Qt::AlignCenter);
    FView = new TReportPageView;
    FScroll->setWidget(FView);
    FScroll->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(FScroll, 1);

    ShowDocument(Render(*FGenerator, parent));
    // A sheet's shape, but wide enough for the whole tool bar, within the screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const int height = available.height() * 9 / 10;
        const int width = std::max(height * 17 / 20, toolBar->sizeHint().width() + 8);
        resize(std::min(available.width() * 19 / 20, width), height);
    }
    if (FZoomMode == TZoomMode::Fixed)
        ZoomTo(report.Zoom / 100.0);
}

TReportPreview::~TReportPreview() = default;

QAction* TReportPreview::AddAction(const QString& text, const QKeySequence& key,
                                   std::function<void()> run) {
    auto* action = new QAction(text, this);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(text + " (" + key.toString(QKeySequence::NativeText) + ")");
    }
    connect(action, &QAction::triggered, this, std::move(run));
    addAction(action);
    return action;
}

TReportPageSource& TReportPreview::Source() {
    if (FGenerator)
        return *FGenerator;
    return *FDocument;
}

void TReportPreview::ShowDocument(std::unique_ptr<TReportDocument> document) {
    FDocument = std::move(document);
    setWindowTitle(QString::fromStdString(FDocument->Info().Title));
    FCurrent = 0;
    ShowPage(1);
}

void TReportPreview::ShowPage(int number) {
    if (PageCount() == 0) {
        FCurrent = 0;
        FView->SetPage(nullptr, FDocument->Info().PaperWidth, FDocument->Info().PaperHeight);
    } else {
        FCurrent = std::clamp(number, 1, PageCount());
        FView->SetPage(&FDocument->Pages()[FCurrent - 1], FDocument->Info().PaperWidth,
                       FDocument->Info().PaperHeight);
    }
    FScroll->verticalScrollBar()->setValue(0);
    ApplyZoom();
    UpdateControls();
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
    FZoomMode = TZoomMode::FitPage;
    ApplyZoom();
}

void TReportPreview::ZoomToWidth() {
    FZoomMode = TZoomMode::FitWidth;
    ApplyZoom();
}

void TReportPreview::ZoomTo(double zoom) {
    FZoomMode = TZoomMode::Fixed;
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
    if (FZoomMode == TZoomMode::Fixed)
        return;
    const TReportDocumentInfo& info = FDocument->Info();
    if (info.PaperWidth <= 0 || info.PaperHeight <= 0)
        return;
    const double pixelsPerUnit = PixelsPerInch / UnitsPerInch;
    const QSize room = FScroll->maximumViewportSize() -
                       QSize(2 * TReportPageView::Gap + 2, 2 * TReportPageView::Gap + 2);
    const double byWidth = room.width() / (info.PaperWidth * pixelsPerUnit);
    const double byHeight = room.height() / (info.PaperHeight * pixelsPerUnit);
    double zoom = std::min(byWidth, byHeight);
    if (FZoomMode == TZoomMode::FitWidth) {
        // The sheet will be taller than the window, so leave room for the scroll bar.
        const int bar = FScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScroll);
        zoom = std::max(byHeight, (room.width() - bar) / (info.PaperWidth * pixelsPerUnit));
    }
    FView->SetZoom(std::clamp(zoom, MinZoom, MaxZoom));
    UpdateControls();
}

void TReportPreview::UpdateControls() {
    FPageLabel->setText(PageText());
    FZoomLabel->setText(QString("%1%").arg(std::lround(Zoom() * 100)));
    FFirstAction->setEnabled(FCurrent > 1);
    FPriorAction->setEnabled(FCurrent > 1);
    FNextAction->setEnabled(FCurrent < PageCount());
    FLastAction->setEnabled(FCurrent < PageCount());
}

bool TReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FScroll && event->type() == QEvent::Resize)
        ApplyZoom();
    return QDialog::eventFilter(watched, event);
}

void TReportPreview::PrintReport() {
    const TReportDocumentInfo& info = FDocument->Info();
    TReportPrinter printer(info.Title, info.PaperWidth, info.PaperHeight);
    if (!printer.Setup(this))
        return;
    try {
        TQtReportProgress progress(this, "Printing");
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
    const std::optional<std::string> fileName =
        UI().AskOpenFileName({"Open Report", {NativeReportDialogText}});
    if (!fileName)
        return;
    try {
        TNativeReportReader reader(*fileName);
        auto document = Render(reader, this);
        FGenerator.reset();
        ShowDocument(std::move(document));
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    }
}

void PreviewReport(TReport& report, QWidget* parent) {
    TReportPreview preview(report, parent);
    preview.exec();
}

bool PrintReport(TReport& report, QWidget* parent) {
    TReportPrinter printer(report.Title, report.Page.PaperWidth(), report.Page.PaperHeight());
    if (!printer.Setup(parent))
        return false;
    TQtReportProgress progress(parent, "Printing");
    TReportGenerator generator(report);
    printer.Print(generator, &progress);
    return true;
}
