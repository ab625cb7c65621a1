#pragma once
// The common part of the page-image filters: every page that holds text is drawn into a
// page-sized image at 96 pixels per inch and saved as an image file of its own, named
// after the page number. The chosen file only marks the place and the name: it is
// created empty and deleted at the end.
#include "filters/ExportFilter.h"
#include "filters/ExportOptions.h"
#include "platform/PageCanvas.h"

#include <memory>

class TImageFilter : public TExportFilter {
protected:
    TImageFilter(const std::string& fileName, const TImageFilterOptions& options);

    void OpenOutput() override;
    void CloseOutput() override;
    void BeginPage() override;
    void WriteBand(const TReportBand& band) override;
    void EndPage() override;

    // Saves the finished page under imageFileName, in the filter's format.
    virtual void SavePage(const std::string& imageFileName) = 0;
    void SaveAsBitmap(const std::string& imageFileName);
    void SaveAsJPEG(const std::string& imageFileName);

    // The chosen file's extension with its dot, as the user typed it.
    std::string ChosenExtension() const;
    // The page being drawn, between BeginPage and EndPage.
    const TPageCanvas& Page() const { return *FPage; }

private:
    std::string PageFileName() const;
    // Writes an encoded image (none when encoding failed) as one of the export's files.
    void StageImage(const std::string& imageFileName, std::string_view bytes);

    const TImageFilterOptions FOptions;
    // The page being drawn, made white again for the next one: one page image is held
    // however long the report, and the texts it has drawn stay at hand for later pages.
    std::unique_ptr<TPageCanvas> FPage;
    TReplacingFiles FImages;
};
