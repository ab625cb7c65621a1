#include "ExportOptions.h"

#include "filters/BMPFilter.h"
#include "filters/JPEGFilter.h"
#include "reportengine/ReportFilterRegistry.h"

namespace {
std::unique_ptr<TExportOptions>& Instance() {
    static std::unique_ptr<TExportOptions> instance;
    return instance;
}

// The order in which the Save dialog lists the formats.
std::vector<TExportFilterOptions*> InRegistrationOrder(TExportOptions& o) {
    return {&o.WK1Options, &o.WQ1Options, &o.XLSOptions,  &o.BMPOptions, &o.JPEGOptions,
            &o.RTFOptions, &o.HTMLOptions, &o.CSS2Options, &o.PDFOptions};
}
} // namespace

void TExportFilterOptions::SetEnabled(bool enabled) {
    FEnabled = enabled;
    if (!FFilterClass)
        return;
    if (enabled)
        ReportFilterRegistry().AddFilter(FFilterClass);
    else
        ReportFilterRegistry().RemoveFilter(FFilterClass);
}

TExportOptions::TExportOptions()
    : HTMLOptions(nullptr),
      CSS2Options(nullptr),
      RTFOptions(nullptr),
      WK1Options(nullptr),
      WQ1Options(nullptr),
      XLSOptions(nullptr),
      BMPOptions(FilterClassOf<TBMPFilter>()),
      JPEGOptions(FilterClassOf<TJPEGFilter>()),
      PDFOptions(nullptr) {}

TExportOptions& ExportOptions() {
    if (!Instance())
        Instance() = std::make_unique<TExportOptions>();
    return *Instance();
}

void RegisterExportFilters() {
    for (TExportFilterOptions* options : InRegistrationOrder(ExportOptions()))
        options->SetEnabled(true);
}

void UnregisterExportFilters() {
    if (!Instance())
        return;
    for (TExportFilterOptions* options : InRegistrationOrder(*Instance()))
        options->SetEnabled(false);
    Instance().reset();
}
