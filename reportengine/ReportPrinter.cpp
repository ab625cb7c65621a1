#include "ReportPrinter.h"

#include "PrintQueue.h"
#include "ReportPagePainter.h"
#include "reportengine/ReportError.h"
#include "reportengine/ReportUnits.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>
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

// The report's sheet, in engine units, as one layout without margins.
QPageLayout ReportLayout(double paperWidth, double paperHeight) {
    const double shortSide = std::min(paperWidth, paperHeight) / 10;
    const double longSide = std::max(paperWidth, paperHeight) / 10;
    const QPageSize size(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size,
                       paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

TReportPrinter::TReportPrinter(const std::string& title, double paperWidth, double paperHeight)
    : FPrinter(QPrinter::HighResolution), FReportLayout(ReportLayout(paperWidth, paperHeight)) {
    FPrinter.setDocName(QString::fromStdString(title));
    FPrinter.setFullPage(true); // the report places everything from the sheet's corner
    FPrinter.setPageLayout(FReportLayout);
    FPrinter.setCopyCount(1);
    FPrinter.setDuplex(QPrinter::DuplexNone);
    FPrinter.setPrintRange(QPrinter::AllPages);
}

bool TReportPrinter::Setup(QWidget* parent) {
    QPrintDialog dialog(&FPrinter, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    KeepReportPaper();
    return true;
}

// Choosing a printer in the dialog gives the job that printer's default paper in place
// of the report's, and a Letter report would come out on A4 sheets. A paper other than
// the printer's default was picked by the user in the dialog's properties and stays;
// so does any paper when printing to a file, where the dialog keeps the report's.
void TReportPrinter::KeepReportPaper() {
    const QPageSize chosen = FPrinter.pageLayout().pageSize();
    const QPageSize printerDefault = QPrinterInfo(FPrinter).defaultPageSize();
    if (printerDefault.isValid() && chosen.isEquivalentTo(printerDefault) &&
        !chosen.isEquivalentTo(FReportLayout.pageSize()))
        FPrinter.setPageLayout(FReportLayout);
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

int TReportPrinter::PrintOnQueue(const std::string& queue, TReportPageSource& source,
                                 TReportProgress* progress) {
    // The pages go to a PDF document first and then to the queue as one job, so the job's
    // id comes back from the print system itself.
    const QTemporaryDir directory;
    if (!directory.isValid())
        throw EReportError("No temporary folder for the print job: " +
                           directory.errorString().toStdString());
    const QString document = directory.filePath("job.pdf");
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(document);
    FPrinter.setPageLayout(FReportLayout);
    FPrinter.setPrintRange(QPrinter::AllPages);
    Print(source, progress);
    return SubmitPrintJob(queue, document.toStdString(), FPrinter.docName().toStdString(),
                          FReportLayout.pageSize());
}
