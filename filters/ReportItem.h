#pragma once
#include "platform/Fonts.h"
#include "platform/TextAlignment.h"
#include "reportengine/ReportExportFilter.h"

#include <cstdint>
#include <string>
#include <vector>

// One text line of the page being exported; all geometry in whole micrometres.
struct TReportItem {
    std::int32_t Row = 0;
    std::int32_t Top = 0;
    std::int32_t Left = 0; // the anchor x: left edge, right edge or centre by Alignment
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t TextLeft = 0; // left edge of the text once its alignment is applied
    std::string Text;          // as the engine passed it, CR LF pairs included
    TTextAlignment Alignment = TTextAlignment::Left;
    TColor BackgroundColor = clWhite;
    const TFontSpec* Font = nullptr; // the engine's font; not owned
    std::int32_t Sequence = 0;       // arrival number within the page, from 1
    TReportTextInfo Info;            // what the engine said of the text before placing it
};

// One row of a page, or the whole page; refers to items it does not own.
using TReportBand = std::vector<const TReportItem*>;
