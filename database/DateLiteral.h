#pragma once
#include "platform/DateTime.h"

#include <string_view>

// Reads a date written month/day/year with a four-digit year, the separator being any of
// "/", "-" and "." (whatever the regional settings use), optionally followed by a time of
// day h:mm[:ss] with AM or PM when wanted. A date alone stands for 00:00:00 of that day.
// False for anything else, including dates that do not exist (2/30/2026).
bool TryParseDateLiteral(std::string_view text, TDateTime& value);
