#pragma once
// Writes the report as one PDF 1.2 document built from the standard Type 1 fonts, one
// PDF page per report page that holds text: the objects and the cross-reference table
// through TPDFObjectWriter, the pages' content streams through TPDFPageText. The pages
// are grouped ten to a node of the page tree.
#include "filters/ExportFilter.h"
#include "filters/ExportOptions.h"
#include "filters/PDFObjectWriter.h"
#include "filters/PDFPageText.h"

#include <string>
#include <vector>

class TPDFFilter : public TExportFilter {
public:
    explicit TPDFFilter(const std::string& fileName, const TPDFFilterOptions& options = {});

    std::string Description() const override { return "Adobe PDF File"; }
    std::string DefaultExtension() const override { return "PDF"; }
    std::string DisplayName() const override { return "Adobe PDF File"; }

protected:
    void OpenOutput() override;
    void CloseOutput() override;
    void BeginPage() override;
    void EndPage() override;
    void WriteBand(const TReportBand& band) override;
    // Only right-aligned and centred texts: their left edge comes from their width.
    bool NeedsMeasures(TTextAlignment alignment) const override {
        return alignment != TTextAlignment::Left;
    }

private:
    struct TPageNode {
        int Object;
        std::vector<int> Pages;
    };

    void WriteFonts();
    void WriteInformation();
    void WritePageTree();

    const TPDFFilterOptions FOptions;
    TPDFObjectWriter FObjects;
    TPDFPageText FText;
    std::vector<TPageNode> FPageNodes;
    int FPageCount = 0;
    int FPageWidth = 0;  // points
    int FPageHeight = 0; // points
    int FContentsObject = 0;
    int FLengthObject = 0;
    int FProcSetObject = 0;
};
