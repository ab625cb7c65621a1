#include "JPEGFilter.h"

TJPEGFilter::TJPEGFilter(const std::string& fileName)
    : TImageFilter(fileName, ExportOptions().JPEGOptions) {}
