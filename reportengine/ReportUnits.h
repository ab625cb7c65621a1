#pragma once
// The engine measures in tenths of a millimetre (1/254 inch), from the top-left corner of
// the sheet, y growing downwards. Layouts are usually drawn in screen pixels at 96 per
// inch, paper sizes in millimetres or inches; these turn them into engine units.

constexpr double UnitsPerInch = 254.0;
constexpr double PixelsPerInch = 96.0;

constexpr double PixelsToUnits(double pixels) {
    return pixels * UnitsPerInch / PixelsPerInch;
}
constexpr double UnitsToPixels(double units) {
    return units * PixelsPerInch / UnitsPerInch;
}
constexpr double MillimetresToUnits(double millimetres) {
    return millimetres * 10.0;
}
constexpr double InchesToUnits(double inches) {
    return inches * UnitsPerInch;
}
