// Opens the preview on the sample visit list, to look at it as a user would:
//   reportengine_preview_demo [rows [page [zoom-percent]]]
#include "MemoryDataSet.h"
#include "VisitListReport.h"
#include "reportengine/ReportPreview.h"

#include <QApplication>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::stoi(argv[1]) : 120;
    TVisitListReport sample;
    TMemoryDataSet data = MakeVisitDataSet();
    AddVisits(data, rows);
    sample.Report.DataSet = &data;
    TReportPreview preview(sample.Report);
    if (argc > 2)
        preview.ShowPage(std::stoi(argv[2]));
    if (argc > 3)
        preview.ZoomTo(std::stoi(argv[3]) / 100.0);
    preview.exec();
    return 0;
}
