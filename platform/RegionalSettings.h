#pragma once
#include <string>

// The few regional settings the tool honours. Only the separators come from the system
// locale; the order of day, month and year is the program's own short date format.
struct TRegionalSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    // Pattern letters as FormatDateTime reads them; "/" stands for DateSeparator.
    std::string ShortDateFormat = "M/d/yyyy";
};

TRegionalSettings& Regional();

// Reads the date and time separators of the system locale once, and fixes the short
// date format to month/day/year, as the program does at start.
void LoadRegionalSettings();
