/*
 * Maps each named range item to its from- and to-dates on a given day, finds an item by its
 * caption, and formats the report's date line.
 */
#include "UsageRange.h"

#include "config/DateHelpers.h"
#include "platform/TextNoCase.h"

const char* const RangeCaptions[RangeItemCount] = {"Today",     "This Week", "This Month",
                                                   "Yesterday", "Last Week", "Last Month"};

TUsageRange RangeDates(TRangeItem item, TDateTime today) {
    switch (item) {
    case riToday:
        return {today, today + 1};
    case riThisWeek:
        return {StartOfWeek(today), EndOfWeek(today)};
    case riThisMonth:
        return {StartOfMonth(today), EndOfMonth(today)};
    case riYesterday:
        return {today - 1, today};
    case riLastWeek:
        return {StartOfWeek(today - 7), EndOfWeek(today - 7)};
    case riLastMonth:
        // The month is found from the same day a month back, so both bounds fall in the previous
        // calendar month.
        return {StartOfMonth(SameDayLastMonth(today)), EndOfMonth(SameDayLastMonth(today))};
    }
    // Reached only for a value outside the enumeration; both dates are then today.
    return {today, today};
}

int RangeItemByName(const std::string& name) {
    for (int i = 0; i < RangeItemCount; ++i)
        if (SameTextNoCase(name, RangeCaptions[i]))
            return i;
    return -1;
}

std::string AttendanceDateLine(TDateTime fromDate, TDateTime toDate) {
    return "For " + FormatDateTime("mm/dd/yy", fromDate) + " through " +
           FormatDateTime("mm/dd/yy", toDate);
}
