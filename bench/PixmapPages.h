#pragma once
// A filter that saves the page images the JPEG filter would compress as binary PPM files,
// IMG0001.ppm, IMG0002.ppm, ... beside the given file name. Apart from the report
// engine's headers, since the page canvas has an alignment type of its own.
#include "reportengine/ReportExportFilter.h"

#include <memory>
#include <string>

std::unique_ptr<TReportExportFilter> MakePixmapFilter(const std::string& fileName);
