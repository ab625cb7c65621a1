#pragma once
// A rendered page: the display list that the preview paints, the printer prints and the
// export filters receive. Everything is in engine units from the sheet's top-left corner.
#include "BandItem.h"
#include "ReportExportFilter.h"

#include <string>
#include <vector>

// One line of a printed text element (an element holding line breaks gives one per line,
// each at its own top). Empty texts are kept: a blank field still fills its column.
struct TReportText {
    double X = 0; // the anchor: left edge, right edge or centre as Alignment says
    double Y = 0; // top of the line
    // Owned by whoever produced the page; it stays alive and unchanged for the whole pass.
    const TFontSpec* Font = nullptr;
    TColor Background = clWhite; // white means none
    TTextAlignment Alignment = TTextAlignment::Left;
    // The width of a fixed item's box, which cuts the text where it would overflow; 0 for
    // an item that grows with its text.
    double BoxWidth = 0;
    std::string Text;
    // Not compared, and not kept by a report file: a page reads the same without it.
    TReportTextInfo Info;

    bool operator==(const TReportText& other) const;
};

struct TReportPage {
    int Number = 0;                       // 1 for the first page
    std::vector<TReportGraphic> Graphics; // band backgrounds and rules, beneath the texts
    std::vector<TReportText> Texts;       // in printing order

    void Clear();
};

// What holds for the whole document.
struct TReportDocumentInfo {
    std::string Title;
    int PaperWidth = 0;  // whole engine units, orientation applied
    int PaperHeight = 0; // whole engine units
    TFontSpec Font;      // the report's base font

    bool operator==(const TReportDocumentInfo&) const = default;
};
