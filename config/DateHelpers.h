#pragma once
// Date conversion and the week and month arithmetic behind the report's date ranges.
#include "platform/DateTime.h"

#include <string>

// Reads a date typed in the order and with the separator of the regional short date
// format. Two-digit years fall in 1950..2049; a missing year is the current year. The
// result is at midnight, or 0 when the text is not a date.
TDateTime ParseDate(const std::string& text);

// Weeks run Monday to Sunday; both keep the time of day.
TDateTime StartOfWeek(TDateTime date);
TDateTime EndOfWeek(TDateTime date);

// At midnight.
TDateTime StartOfMonth(TDateTime date);
TDateTime EndOfMonth(TDateTime date);
// The same day number a month earlier, or that month's last day when it is shorter.
TDateTime SameDayLastMonth(TDateTime date);
