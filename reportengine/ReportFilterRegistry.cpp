/*
 * Keeps the export filter classes in one static registry; each entry stores the name and extension
 * read once from a throwaway instance, so listing the formats builds no filters.
 */
#include "ReportFilterRegistry.h"

#include <algorithm>

std::string TReportFilterEntry::DialogText() const {
    // For example, display name "Text" with extension "txt" gives "Text (*.txt)".
    return DisplayName + " (*." + DefaultExtension + ")";
}

void TReportFilterRegistry::AddFilter(TReportExportFilterClass filterClass) {
    const bool known = std::any_of(FEntries.begin(), FEntries.end(), [&](const auto& entry) {
        return entry.FilterClass == filterClass;
    });
    if (known)
        return;
    const std::unique_ptr<TReportExportFilter> sample = filterClass("");
    FEntries.push_back({filterClass, sample->DisplayName(), sample->DefaultExtension()});
}

void TReportFilterRegistry::RemoveFilter(TReportExportFilterClass filterClass) {
    // An instance is built only to learn the name, and the match is by name rather than by class,
    // so the first entry carrying that name goes.
    const std::string name = filterClass("")->DisplayName();
    const auto entry = std::find_if(FEntries.begin(), FEntries.end(),
                                    [&](const auto& e) { return e.DisplayName == name; });
    if (entry != FEntries.end())
        FEntries.erase(entry);
}

TReportFilterRegistry& ReportFilterRegistry() {
    static TReportFilterRegistry registry;
    return registry;
}
