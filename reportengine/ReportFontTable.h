#pragma once
#include "platform/Fonts.h"

#include <deque>

// The distinct fonts of one document. Pages point into it, so a font stays where it is
// for as long as the table lives; a report uses a handful, so a plain search will do.
class TReportFontTable {
public:
    const TFontSpec* Intern(const TFontSpec& font);
    const std::deque<TFontSpec>& Fonts() const { return FFonts; }

private:
    std::deque<TFontSpec> FFonts;
    // The font found last: neighbouring items mostly share theirs (a row's columns), and
    // comparing with it first spares a search for every item.
    const TFontSpec* FLast = nullptr;
};
