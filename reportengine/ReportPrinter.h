#pragma once
// Printing: Qt's print dialog (CUPS printers, or printing to a PDF file), or a CUPS queue
// named without a dialog, then every page painted on the printer as the preview paints
// it. The sheet is set explicitly from the report's paper, since the printer's own
// default may be another size.
#include "reportengine/ReportPageSink.h"

#include <QPageLayout>
#include <QPrinter>
#include <string>

class QWidget;

class TReportPrinter {
public:
    // The sheet in engine units, orientation applied; the title names the print job.
    TReportPrinter(const std::string& title, double paperWidth, double paperHeight);

    // The print dialog, starting from all pages, one copy, no duplex, on the report's
    // paper whichever printer is chosen, unless the user picks another paper there;
    // false when the user cancelled it.
    bool Setup(QWidget* parent);
    // Generates the source's pages onto the printer (a page range chosen in the dialog is
    // honoured). An error from the source aborts the job and leaves this call.
    void Print(TReportPageSource& source, TReportProgress* progress = nullptr);
    // Prints every page of the source on the CUPS queue (see FindPrintQueue), one copy,
    // one-sided, on the report's paper, without a dialog; returns the queue's job id.
    // A failure of the source or of the print system raises its error and prints nothing.
    int PrintOnQueue(const std::string& queue, TReportPageSource& source,
                     TReportProgress* progress = nullptr);

    QPrinter& Printer() { return FPrinter; }

private:
    void KeepReportPaper();

    QPrinter FPrinter;
    const QPageLayout FReportLayout;
};
