#pragma once
#include "ReportExportFilter.h"

#include <string>
#include <vector>

struct TReportFilterEntry {
    TReportExportFilterClass FilterClass;
    std::string DisplayName;
    std::string DefaultExtension;
    // "Display Name (*.EXT)", as the Save dialog lists it.
    std::string DialogText() const;
};

// The one registry of export filter classes for the whole run.
class TReportFilterRegistry {
public:
    // Keeps the class with its display name and extension, read from a temporary instance
    // made with an empty file name; a class already registered is not added again.
    void AddFilter(TReportExportFilterClass filterClass);
    // Removes the entry whose name equals the class's display name.
    void RemoveFilter(TReportExportFilterClass filterClass);
    const std::vector<TReportFilterEntry>& Entries() const { return FEntries; }

private:
    std::vector<TReportFilterEntry> FEntries;
};

TReportFilterRegistry& ReportFilterRegistry();
