/*
 * Interns fonts, so equal fonts share one address that stays put, checking the last hit first.
 */
#include "ReportFontTable.h"

const TFontSpec* TReportFontTable::Intern(const TFontSpec& font) {
    if (FLast && *FLast == font)
        return FLast;
    for (const TFontSpec& known : FFonts)
        if (known == font)
            return FLast = &known;
    return FLast = &FFonts.emplace_back(font);
}
