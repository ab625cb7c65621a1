/*
 * Keeps one lazily created set of every format's settings and registers a filter class for each
 * with the engine's registry, every class built from its options' construct function and a pointer
 * back to those options. Registration and removal walk the same fixed list, and removal comes
 * before the options are freed.
 */
#include "ExportOptions.h"

#include "filters/BMPFilter.h"
#include "filters/CSS2Filter.h"
#include "filters/HTMLFilter.h"
#include "filters/JPEGFilter.h"
#include "filters/PDFFilter.h"
#include "filters/RTFFilter.h"
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/XLSFilter.h"
#include "filters/XLSXFilter.h"
#include "reportengine/ReportFilterRegistry.h"

namespace {
std::unique_ptr<TExportOptions>& Instance() {
    static std::unique_ptr<TExportOptions> instance;
    return instance;
}

// The order in which the Save dialog lists the formats; the workbook came after the
// nine, which keep their places.
std::vector<TExportFilterOptions*> InRegistrationOrder(TExportOptions& o) {
    return {&o.WK1Options, &o.WQ1Options,  &o.XLSOptions,  &o.BMPOptions, &o.JPEGOptions,
            &o.RTFOptions, &o.HTMLOptions, &o.CSS2Options, &o.PDFOptions, &o.XLSXOptions};
}
} // namespace

void TExportFilterOptions::SetEnabled(bool enabled) {
    FEnabled = enabled;
    if (enabled)
        ReportFilterRegistry().AddFilter(FilterClass());
    else
        ReportFilterRegistry().RemoveFilter(FilterClass());
}

// Formats with settings of their own use ConstructFilterWith, which also names their options type;
// the rest use ConstructFilter.
TExportOptions::TExportOptions()
    : HTMLOptions(ConstructFilterWith<THTMLFilter, THTMLFilterOptions>),
      CSS2Options(ConstructFilterWith<TCSS2Filter, TCSS2FilterOptions>),
      RTFOptions(ConstructFilter<TRTFFilter>), WK1Options(ConstructFilter<TWK1Filter>),
      WQ1Options(ConstructFilter<TWQ1Filter>), XLSOptions(ConstructFilter<TXLSFilter>),
      BMPOptions(ConstructFilterWith<TBMPFilter, TBMPFilterOptions>),
      JPEGOptions(ConstructFilterWith<TJPEGFilter, TJPEGFilterOptions>),
      PDFOptions(ConstructFilterWith<TPDFFilter, TPDFFilterOptions>),
      XLSXOptions(ConstructFilter<TXLSXFilter>) {}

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
    // With no holder there are no options to unregister, so calling this twice does nothing the
    // second time.
    if (!Instance())
        return;
    for (TExportFilterOptions* options : InRegistrationOrder(*Instance()))
        options->SetEnabled(false);
    // Released only after every class is removed, as each class points at its options; a later
    // ExportOptions() builds a fresh holder with the defaults.
    Instance().reset();
}
