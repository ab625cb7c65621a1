#pragma once
#include "filters/ImageFilter.h"

// Saves every page as a JPEG image, whatever the chosen file's extension.
class TJPEGFilter : public TImageFilter {
public:
    explicit TJPEGFilter(const std::string& fileName, const TJPEGFilterOptions& options = {});
    std::string Description() const override { return "JPEG File"; }
    std::string DefaultExtension() const override { return "JPG"; }

protected:
    void SavePage(const std::string& imageFileName) override { SaveAsJPEG(imageFileName); }
};
