#include "ReportPage.h"

bool TReportText::operator==(const TReportText& other) const {
    // Fonts compare by value: two producers keep their own copies.
    const bool sameFont = Font == other.Font || (Font && other.Font && *Font == *other.Font);
    return sameFont && X == other.X && Y == other.Y && Background == other.Background &&
           Alignment == other.Alignment && BoxWidth == other.BoxWidth && Text == other.Text;
}

void TReportPage::Clear() {
    Number = 0;
    Graphics.clear();
    Texts.clear();
}
