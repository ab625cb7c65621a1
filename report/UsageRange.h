#pragma once
// The six named date ranges of the usage report, shared by the entry dialog and the
// headless report command so that both mean the same days by the same name.
#include "platform/DateTime.h"

#include <string>

enum TRangeItem { riToday, riThisWeek, riThisMonth, riYesterday, riLastWeek, riLastMonth };
inline constexpr int RangeItemCount = 6;

// The names in item order: "Today", "This Week", "This Month", "Yesterday", "Last Week",
// "Last Month".
extern const char* const RangeCaptions[RangeItemCount];

struct TUsageRange {
    TDateTime From = 0;
    TDateTime To = 0;
};

// The from- and to-date of the item on the given day (a date without time). The report's
// upper bound is the to-date's midnight, so "Today" runs to tomorrow and "Yesterday" to
// today, to take in the whole named day.
TUsageRange RangeDates(TRangeItem item, TDateTime today);

// The item with that name (letter case aside), or -1.
int RangeItemByName(const std::string& name);

// The date line under the report's titles and in the command's summary:
// "For 12/08/26 through 12/09/26".
std::string AttendanceDateLine(TDateTime fromDate, TDateTime toDate);
