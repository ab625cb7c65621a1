#include "ReportPrinter.h"

#include "ReportPagePainter.h"
#include "reportengine/ReportError.h"
#include "reportengine/ReportUnits.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <algorithm>

namespace {

class TPrinterSink final : public TReportPageSink {
public:
    explicit TPrinterSink(QPrinter& printer) : FPrinter(printer) {
        if (printer.printRange() == QPrinter::PageRange) {
            FFirst = printer.fromPage();
            FLast = printer.toPage();
        }
    }

    void BeginDocument(const TReportDocumentInfo&) override {}

    void AddPage(const TReportPage& page) override {
        ++FPageIndex;
        if (FPageIndex < FFirst || (FLast > 0 && FPageIndex > FLast))
            return;
        // Begun at the first printed page, so a report without pages prints no blank sheet.
        if (!FPainter.isActive()) {
            if (!FPainter.begin(&FPrinter))
                throw EReportError("The printer could not be started.");
        } else if (!FPrinter.newPage()) {
            throw EReportError("The printer did not take the next page.");
        }
        PaintReportPage(FPainter, page, FPrinter.resolution() / UnitsPerInch);
    }

    void EndDocument() override {
        if (FPainter.isActive())
            FPainter.end();
    }

    void Abort() {
        if (FPainter.isActive()) {
            FPrinter.abort();
            FPainter.end();
        }
    }

private:
    QPrinter& FPrinter;
    QPainter FPainter;
    int FPageIndex = 0;
    int FFirst = 0;
    int FLast = 0;
};

} // namespace

TReportPrinter::TReportPrinter(const std::string& title, double paperWidth, double paperHeight)
    : FPrinter(QPrinter::HighResolution) {
    FPrinter.setDocName(QString::fromStdString(title));
    FPrinter.setFullPage(true); // the report places everything from the sheet's corner
    const double shortSide = std::min(paperWidth, paperHeight) / 10;
    const double longSide = std::max(paperWidth, paperHeight) / 10;
    const QPageSize size(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    FPrinter.setPageLayout(
        QPageLayout(size, paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
    FPrinter.setCopyCount(1);
    FPrinter.setDuplex(QPrinter::DuplexNone);
    FPrinter.setPrintRange(QPrinter::AllPages);
}

bool TReportPrinter::Setup(QWidget* parent) {
    QPrintDialog dialog(&FPrinter, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

void TReportPrinter::Print(TReportPageSource& source, TReportProgress* progress) {
    TPrinterSink sink(FPrinter);
    try {
        source.Produce(sink, progress);
    } catch (...) {
        sink.Abort();
        throw;
    }
}
