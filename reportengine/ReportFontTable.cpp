#include "ReportFontTable.h"

const TFontSpec* TReportFontTable::Intern(const TFontSpec& font) {
    for (const TFontSpec& known : FFonts)
        if (known == font)
            return &known;
    return &FFonts.emplace_back(font);
}
