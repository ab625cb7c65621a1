#pragma once
// The engine's side of exporting: the abstract filter the engine drives page by page
// while it generates a report once more, and the registry of filter classes from which
// the preview's Save dialog builds its list of formats.
//
// Call sequence of one export: construction with the chosen file name; BeginExport with
// the paper size in engine units (tenths of a millimetre); for every page ClosePage (for
// the previous page; the first call finds nothing to close), OpenPage, then PlaceText
// once per line of every printed text element, in printing order, each after a
// DescribeText of it; after the last page ClosePage and EndExport; destruction. An exception
// leaving any call ends the export.
#include "platform/DateTime.h"
#include "platform/Fonts.h"
#include "platform/TextAlignment.h"

#include <memory>
#include <string>

// A non-text element of a page (the engine's lines and frames); the filters of this
// program accept and ignore them.
struct TReportGraphic {
    double Left = 0;   // engine units
    double Top = 0;    // engine units
    double Width = 0;  // engine units
    double Height = 0; // engine units
    TColor Color = clBlack;

    bool operator==(const TReportGraphic&) const = default;
};

// Which part of the report a text belongs to, for formats that rebuild the report as one
// table rather than as printed pages.
enum class TReportTextRole : unsigned char {
    Unknown,      // pages read back from a report file, which keeps no roles
    PageHeader,   // the titles at the top of every page
    PageInfo,     // the page number and the print date, which are about the print-out
    ColumnHeader, // the headings over the detail lines, on every page
    Detail,       // one line per row of the data
    Summary       // what follows the last row: the totals
};

// What a text shows when it is a date, a time of day or both, formatted from a value.
enum class TReportValueKind : unsigned char { None, Date, Time, DateTime };

// What the engine knows of a text beyond its look and place.
struct TReportTextInfo {
    TReportTextRole Role = TReportTextRole::Unknown;
    TReportValueKind ValueKind = TReportValueKind::None;
    TDateTime Value = 0; // the whole value the text was formatted from, unless None

    bool operator==(const TReportTextInfo&) const = default;
};

class TReportExportFilter {
public:
    explicit TReportExportFilter(std::string fileName) : FFileName(std::move(fileName)) {}
    virtual ~TReportExportFilter() = default;
    TReportExportFilter(const TReportExportFilter&) = delete;
    TReportExportFilter& operator=(const TReportExportFilter&) = delete;

    virtual std::string Description() const { return "Report export filter"; }
    virtual std::string DefaultExtension() const { return ""; }
    virtual std::string DisplayName() const { return Description(); }
    virtual std::string MakerName() const { return "Vitalstep"; }
    // Whether the filter wants the page's graphics as well as its texts.
    virtual bool WantsGraphics() const { return false; }

    // Paper size in whole engine units; the report's base font.
    virtual void BeginExport(int paperWidth, int paperHeight, const TFontSpec& font) = 0;
    virtual void ClosePage() = 0;
    virtual void EndExport() = 0;
    virtual void OpenPage() = 0;
    virtual void PlaceGraphic(const TReportGraphic& graphic, double y, double x) = 0;
    virtual void PlaceBandGraphic(const TReportGraphic& graphic, double top, double left,
                                  double width) = 0;
    // x is the anchor of the line (its left edge, right edge or centre as alignment
    // says), y its top, both in engine units. The font must stay
    // alive and unchanged until the page is closed. text is one line.
    virtual void PlaceText(double x, double y, const TFontSpec& font, TColor backgroundColor,
                           TTextAlignment alignment, const std::string& text) = 0;
    // Called just before the PlaceText of the text it describes. Formats that only place
    // texts on pages need none of it.
    virtual void DescribeText(const TReportTextInfo&) {}

    const std::string& FileName() const { return FFileName; }
    bool Active() const { return FActive; }

protected:
    std::string FFileName;
    bool FActive = false;
};

// The settings of a format, which its filter class hands every filter it constructs.
class TReportExportFilterOptions {
public:
    virtual ~TReportExportFilterOptions() = default;
};

// A filter class: constructs an instance for a file name, with the class's options.
class TReportExportFilterClass {
public:
    using TConstruct = std::unique_ptr<TReportExportFilter> (*)(
        const std::string& fileName, const TReportExportFilterOptions* options);

    TReportExportFilterClass() = default;
    explicit TReportExportFilterClass(TConstruct construct,
                                      const TReportExportFilterOptions* options = nullptr)
        : FConstruct(construct), FOptions(options) {}

    std::unique_ptr<TReportExportFilter> operator()(const std::string& fileName) const {
        return FConstruct(fileName, FOptions);
    }
    explicit operator bool() const { return FConstruct != nullptr; }
    bool operator==(const TReportExportFilterClass&) const = default;

private:
    TConstruct FConstruct = nullptr;
    const TReportExportFilterOptions* FOptions = nullptr;
};

// Constructs a TFilter, which takes no options.
template <typename TFilter>
std::unique_ptr<TReportExportFilter> ConstructFilter(const std::string& fileName,
                                                     const TReportExportFilterOptions*) {
    return std::make_unique<TFilter>(fileName);
}

// Constructs a TFilter with options of its own type TOptions.
template <typename TFilter, typename TOptions>
std::unique_ptr<TReportExportFilter>
ConstructFilterWith(const std::string& fileName, const TReportExportFilterOptions* options) {
    return std::make_unique<TFilter>(fileName, static_cast<const TOptions&>(*options));
}

// The class of TFilter, as the registry knows it.
template <typename TFilter> TReportExportFilterClass FilterClassOf() {
    return TReportExportFilterClass(&ConstructFilter<TFilter>);
}

// The class of TFilter whose filters take these options; they must outlive the class.
template <typename TFilter, typename TOptions>
TReportExportFilterClass FilterClassOf(const TOptions& options) {
    return TReportExportFilterClass(&ConstructFilterWith<TFilter, TOptions>, &options);
}
