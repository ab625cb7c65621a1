#pragma once
#include "filters/ImageFilter.h"

// Saves every page as a Windows bitmap or a JPEG image, as the chosen file's extension
// says (.bmp, or .jpg / .jpeg); any other extension saves nothing.
class TBMPFilter : public TImageFilter {
public:
    explicit TBMPFilter(const std::string& fileName, const TBMPFilterOptions& options = {});
    std::string Description() const override { return "Bitmap File"; }
    std::string DefaultExtension() const override { return "BMP"; }

protected:
    void SavePage(const std::string& imageFileName) override;
};
