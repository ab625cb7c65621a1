#pragma once
// Date conversion and the week and month arithmetic behind the report's date ranges.
#include "platform/DateTime.h"

#include <string>

// Reads a date typed in the order and with the separator of the regional short date
// format. Two-digit years fall in 1950..2049; a missing year is the current year. The
// result is at midnight, or 0 when the text is not a date.
TDateTime ParseDate(const std::string& text);
// Reads an ISO 8601 calendar date, 2026-11-30: four-digit year, two-digit month and day.
// A script writes dates this way whatever the machine's regional settings. The result is
// at midnight, or 0 when the text is not such a date.
TDateTime ParseIsoDate(const std::string& text);

// Weeks run Monday to Sunday; both keep the time of day.
TDateTime StartOfWeek(TDateTime date);
TDateTime EndOfWeek(TDateTime date);

// At midnight.
TDateTime StartOfMonth(TDateTime date);
TDateTime EndOfMonth(TDateTime date);
// The same day number a month earlier, or that month's last day when it is shorter.
TDateTime SameDayLastMonth(TDateTime date);
