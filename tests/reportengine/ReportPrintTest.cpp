// Printing through the print dialog on a real CUPS queue: the default printer is a
// cups-pdf queue whose own paper is A4, as on an office machine with Debian's default
// paper, and the PDF it writes is what would have come out of the printer.
#include "MemoryDataSet.h"
#include "VisitListReport.h"
#include "reportengine/ReportGenerator.h"
#include "reportengine/ReportPrinter.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PdfPrinter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct TDialogPrintFixture : ::testing::Test {
    void SetUp() override {
        if (const std::string why = PdfPrinter::Unavailable(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(PdfPrinter::DefaultQueue(), PdfPrinter::Queue)
            << "the printing tests print on the default printer, which scripts/setup-printer sets";
        AddVisits(Data, 120); // three pages
        Sample.Report.DataSet = &Data;
    }
    // Runs the print dialog, with chooseInProperties working the dialog's printer
    // properties first when given, then accepts it as the Print button does.
    void RunDialog(const std::function<void(QDialog&)>& chooseInProperties = {}) {
        WhenModal([&](QWidget& dialog) {
            if (chooseInProperties) {
                WhenModal([&](QWidget& properties) {
                    chooseInProperties(static_cast<QDialog&>(properties));
                    static_cast<QDialog&>(properties).accept();
                });
                dialog.findChild<QPushButton*>("properties")->click();
            }
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
        ASSERT_TRUE(Printer.Setup(nullptr));
    }

    TVisitListReport Sample;
    TMemoryDataSet Data = MakeVisitDataSet();
    TReportPrinter Printer{Sample.Report.Title, Sample.Report.Page.PaperWidth(),
                           Sample.Report.Page.PaperHeight()};
};

TEST_F(TDialogPrintFixture, PrintsEveryPageOnLetterPaperThroughTheDialog) {
    // A title of its own picks this job out among others on the queue.
    const QString title =
        QString("Transaction Detail Report %1").arg(QCoreApplication::applicationPid());
    Printer.Printer().setDocName(title);
    RunDialog();
    EXPECT_EQ(Printer.Printer().printerName().toStdString(), PdfPrinter::Queue);
    EXPECT_EQ(Printer.Printer().copyCount(), 1);
    EXPECT_EQ(Printer.Printer().pageLayout().pageSize().id(), QPageSize::Letter);
    TReportGenerator generator(Sample.Report);
    Printer.Print(generator);
    EXPECT_EQ(Sample.Passes, 1);

    const int job = PdfPrinter::JobTitled(title.toStdString());
    ASSERT_NE(job, 0) << "the queue has no job titled " << title.toStdString();
    const std::filesystem::path pdf = PdfPrinter::WaitForFile(job);
    ASSERT_FALSE(pdf.empty());
    const QString details = PdfPrinter::Details(pdf);
    EXPECT_TRUE(details.contains(QRegularExpression("Pages:\\s+3\\n"))) << details.toStdString();
    EXPECT_TRUE(details.contains("612 x 792 pts (letter)")) << details.toStdString();
    const QString lastPage = PdfPrinter::PageText(pdf, 3);
    EXPECT_TRUE(lastPage.contains("Page 3")) << lastPage.toStdString();
    EXPECT_TRUE(lastPage.contains("10120")) << lastPage.toStdString();
    EXPECT_TRUE(lastPage.contains(QRegularExpression("Total Visits\\s+120")))
        << lastPage.toStdString();
}

TEST_F(TDialogPrintFixture, KeepsAPaperTheUserChoseInThePrinterProperties) {
    RunDialog([](QDialog& properties) {
        auto* paper = properties.findChild<QComboBox*>("pageSizeCombo");
        ASSERT_NE(paper, nullptr);
        paper->setCurrentIndex(paper->findText("US Legal"));
    });
    EXPECT_EQ(Printer.Printer().pageLayout().pageSize().id(), QPageSize::Legal);
}

} // namespace
