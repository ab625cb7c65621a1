#pragma once
// Printing: Qt's print dialog (CUPS printers, or printing to a PDF file), then every page
// painted on the printer as the preview paints it. The sheet is set explicitly from the
// report's paper, since the printer's own default may be another size.
#include "reportengine/ReportPageSink.h"

#include <QPrinter>
#include <string>

class QWidget;

class TReportPrinter {
public:
    // The sheet in engine units, orientation applied; the title names the print job.
    TReportPrinter(const std::string& title, double paperWidth, double paperHeight);

    // The print dialog, starting from all pages, one copy, no duplex; false when the
    // user cancelled it.
    bool Setup(QWidget* parent);
    // Generates the source's pages onto the printer (a page range chosen in the dialog is
    // honoured). An error from the source aborts the job and leaves this call.
    void Print(TReportPageSource& source, TReportProgress* progress = nullptr);

    QPrinter& Printer() { return FPrinter; }

private:
    QPrinter FPrinter;
};
