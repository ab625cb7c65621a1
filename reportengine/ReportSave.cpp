/*
 * Offers the native report format and every registered export filter in one save dialog, then
 * writes the source's pages in the chosen format. The dialog's filter index picks the path: 0 is
 * the native file, and each higher index is the registry entry one below it, taken from the copy
 * made before the dialog opened. Errors from saving become an error box and a false result.
 */
#include "ReportSave.h"

#include "NativeReportFile.h"
#include "ReportExport.h"
#include "ReportFilterRegistry.h"
#include "platform/RememberedFolders.h"

#include <QFileInfo>
#include <exception>

namespace {

// Appends the lowercased extension only when the name has none: "report" with "PDF" gives
// "report.pdf", while "report.txt" stays as typed.
std::string WithExtension(const std::string& fileName, const std::string& extension) {
    if (extension.empty() || !QFileInfo(QString::fromStdString(fileName)).suffix().isEmpty())
        return fileName;
    return fileName + "." + QString::fromStdString(extension).toLower().toStdString();
}

} // namespace

std::vector<std::string> SaveDialogFilters() {
    std::vector<std::string> filters{NativeReportDialogText};
    for (const TReportFilterEntry& entry : ReportFilterRegistry().Entries())
        filters.push_back(entry.DialogText());
    return filters;
}

bool SaveReportAs(TReportPageSource& source, TReportProgress* progress) {
    // The entries as listed, whatever registers or unregisters while the dialog is open.
    const std::vector<TReportFilterEntry> entries = ReportFilterRegistry().Entries();
    TSaveFileRequest request;
    request.Title = "Save Report";
    request.Filters = SaveDialogFilters();
    const std::optional<TSaveFileAnswer> answer = AskSaveFileIn("Save", request);
    // A cancelled dialog, an empty name or an index outside 0 to the entry count saves nothing.
    if (!answer || answer->FileName.empty() || answer->FilterIndex < 0 ||
        answer->FilterIndex > static_cast<int>(entries.size()))
        return false;
    try {
        if (answer->FilterIndex == 0) {
            SaveNativeReport(source, WithExtension(answer->FileName, NativeReportExtension),
                             progress);
        } else {
            const TReportFilterEntry& entry = entries[answer->FilterIndex - 1];
            const auto filter =
                entry.FilterClass(WithExtension(answer->FileName, entry.DefaultExtension));
            ExportReport(source, *filter, progress);
        }
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
        return false;
    }
    return true;
}
