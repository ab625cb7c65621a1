/*
 * Chooses how each page is saved from the chosen extension, compared without regard to letter
 * case.
 */
#include "BMPFilter.h"

#include <algorithm>

TBMPFilter::TBMPFilter(const std::string& fileName, const TBMPFilterOptions& options)
    : TImageFilter(fileName, options) {}

void TBMPFilter::SavePage(const std::string& imageFileName) {
    std::string extension = ChosenExtension();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (extension == ".BMP")
        SaveAsBitmap(imageFileName);
    else if (extension == ".JPG" || extension == ".JPEG")
        SaveAsJPEG(imageFileName);
}
