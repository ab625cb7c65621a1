#pragma once
// The filters' settings, one holder for the whole run, and the registration of the
// filter classes with the report engine: each class hands its filters their format's
// settings when it constructs them. Nothing changes an option after registration.
#include "reportengine/ReportExportFilter.h"

#include <memory>
#include <string>

class TExportFilterOptions : public TReportExportFilterOptions {
public:
    // Options of no filter class, which a filter may be given directly.
    TExportFilterOptions() = default;
    // Options of the filter class that constructs with construct.
    explicit TExportFilterOptions(TReportExportFilterClass::TConstruct construct)
        : FConstruct(construct) {}
    bool Enabled() const { return FEnabled; }
    // True adds the filter's class to the engine's registry, false removes it.
    virtual void SetEnabled(bool enabled);
    // The filter class whose filters take these options.
    TReportExportFilterClass FilterClass() const {
        return TReportExportFilterClass(FConstruct, this);
    }

private:
    TReportExportFilterClass::TConstruct FConstruct = nullptr;
    bool FEnabled = false;
};

class THTMLFilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
    std::string PreviousCaption = "&lt&lt";
    std::string NextCaption = "&gt&gt";
    bool UseFileName = false;
    std::string Title;
};

class TCSS2FilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
    std::string PreviousCaption = "&lt&lt";
    std::string NextCaption = "&gt&gt";
    std::string Title;
    bool UseFileName = false;
};

enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class TImageFilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
    TPixelFormat PixelFormat = TPixelFormat::pf8bit;
    bool UseFileName = false;
};
class TBMPFilterOptions : public TImageFilterOptions {
public:
    using TImageFilterOptions::TImageFilterOptions;
};
class TJPEGFilterOptions : public TImageFilterOptions {
public:
    using TImageFilterOptions::TImageFilterOptions;
};

class TPDFFilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
    std::string Creator = "TExportFilter";
    std::string Title;
    std::string Author = "TExportFilter";
    std::string Keywords;
    std::string Subject;
};

class TRTFFilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
};
class TWK1FilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
};
class TWQ1FilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
};
class TXLSFilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
};
class TXLSXFilterOptions : public TExportFilterOptions {
public:
    using TExportFilterOptions::TExportFilterOptions;
};

class TExportOptions {
public:
    TExportOptions();
    THTMLFilterOptions HTMLOptions;
    TCSS2FilterOptions CSS2Options;
    TRTFFilterOptions RTFOptions;
    TWK1FilterOptions WK1Options;
    TWQ1FilterOptions WQ1Options;
    TXLSFilterOptions XLSOptions;
    TBMPFilterOptions BMPOptions;
    TJPEGFilterOptions JPEGOptions;
    TPDFFilterOptions PDFOptions;
    TXLSXFilterOptions XLSXOptions;
};

// The one options holder, created with the defaults on first use.
TExportOptions& ExportOptions();

// Adds the filter classes to the engine's registry in their fixed order (program start).
void RegisterExportFilters();
// Removes them in the same order, then releases the options (program end).
void UnregisterExportFilters();
