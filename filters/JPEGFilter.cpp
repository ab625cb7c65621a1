/*
 * Passes the file name and options on to the shared page-image filter.
 */
#include "JPEGFilter.h"

TJPEGFilter::TJPEGFilter(const std::string& fileName, const TJPEGFilterOptions& options)
    : TImageFilter(fileName, options) {}
