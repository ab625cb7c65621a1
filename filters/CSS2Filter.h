#pragma once
// Web pages with every text in an absolutely positioned block at its exact pixel
// position.
#include "filters/ExportOptions.h"
#include "filters/FilterHelpers.h"
#include "filters/WebPageFilter.h"

class TCSS2Filter : public TWebPageFilter {
public:
    explicit TCSS2Filter(const std::string& fileName, const TCSS2FilterOptions& options = {});
    std::string Description() const override { return "CSS2 File"; }
    std::string DefaultExtension() const override { return "HTM"; }

protected:
    void WriteBand(const TReportBand& band) override;
    void EndPage() override;
    void WritePageHead() override;

private:
    TFontTexts FFontStyles;                   // each font's part of a block's style
    std::vector<const TReportItem*> FOrdered; // a row's items in printing order
};
