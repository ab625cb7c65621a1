#pragma once
// Web pages laid out with tables: every row of a report page becomes a borderless table
// of the page's width, with spacer rows and cells standing for the white space.
#include "filters/ExportOptions.h"
#include "filters/FilterHelpers.h"
#include "filters/WebPageFilter.h"

class THTMLFilter : public TWebPageFilter {
public:
    explicit THTMLFilter(const std::string& fileName, const THTMLFilterOptions& options = {});
    std::string Description() const override { return "HTML File"; }
    std::string DefaultExtension() const override { return "HTM"; }

protected:
    void BeginPage() override;
    void BeginBand() override;
    void WriteBand(const TReportBand& band) override;
    void EndBand() override;
    void WritePageHead() override;

private:
    std::int32_t FPageWidth = 0;    // pixels
    std::int32_t FRowBottom = 0;    // lowest pixel the rows so far reach; carries over
    std::int32_t FRowWidthUsed = 0; // pixels of the current table row already filled
    TFontTexts FStyles;             // each font's STYLE attribute
};
