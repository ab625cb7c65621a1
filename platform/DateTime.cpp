#include "DateTime.h"

#include "platform/RegionalSettings.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace {

const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

std::chrono::sys_days Epoch() {
    return std::chrono::sys_days{std::chrono::year{1899} / std::chrono::December / 30};
}

// Appends value with leading zeros to at least width digits (value is not negative).
void AppendPadded(std::string& out, int value, int width) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (end - digits < width)
        out.append(static_cast<size_t>(width - (end - digits)), '0');
    out.append(digits, static_cast<size_t>(end - digits));
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    result = static_cast<TDateTime>((std::chrono::sys_days{ymd} - Epoch()).count());
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

TDateTime DateOf(TDateTime value) {
    return std::floor(value);
}

TDateParts DecodeDate(TDateTime value) {
    const auto days = static_cast<long>(std::floor(value));
    const std::chrono::year_month_day ymd{Epoch() + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TTimeParts DecodeTime(TDateTime value) {
    // Round to the millisecond so that 0.5 s stored as a binary fraction does not read 499 ms.
    const double fraction = value - std::floor(value);
    auto ms = static_cast<long long>(std::llround(fraction * 86400000.0));
    if (ms >= 86400000)
        ms = 86399999;
    TTimeParts t;
    t.Millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.Second = static_cast<int>(ms % 60);
    ms /= 60;
    t.Minute = static_cast<int>(ms % 60);
    t.Hour = static_cast<int>(ms / 60);
    return t;
}

int DayOfWeek(TDateTime value) {
    // Day 0 (30 December 1899) was a Saturday.
    const long days = static_cast<long>(std::floor(value));
    const long w = ((days % 7) + 7 + 6) % 7; // 0 Sunday
    return static_cast<int>(w) + 1;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    // Decoded when first needed: most patterns want only the date or only the time.
    TDateParts date;
    TTimeParts time;
    bool dateKnown = false;
    bool timeKnown = false;
    auto datePart = [&]() -> const TDateParts& {
        if (!dateKnown) {
            date = DecodeDate(value);
            dateKnown = true;
        }
        return date;
    };
    auto timePart = [&]() -> const TTimeParts& {
        if (!timeKnown) {
            time = DecodeTime(value);
            timeKnown = true;
        }
        return time;
    };
    const TRegionalSettings& regional = Regional();
    std::string out;
    bool lastWasHour = false;
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < format.size() && (format[i + n] | 0x20) == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lower = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            const size_t end = format.find(c, i + 1);
            const size_t stop = end == std::string::npos ? format.size() : end;
            out.append(format, i + 1, stop - i - 1);
            i = stop == format.size() ? stop : stop + 1;
            continue;
        }
        if (c == '/') {
            out += regional.DateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += regional.TimeSeparator;
            ++i;
            continue;
        }
        if (lower == 'd') {
            const size_t n = run('d');
            if (n <= 2)
                AppendPadded(out, datePart().Day, static_cast<int>(n));
            else if (n == 3)
                out += ShortDayNames[DayOfWeek(value) - 1];
            else
                out += LongDayNames[DayOfWeek(value) - 1];
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lower == 'm') {
            const size_t n = run('m');
            if (lastWasHour && n <= 2)
                AppendPadded(out, timePart().Minute, static_cast<int>(n));
            else if (n <= 2)
                AppendPadded(out, datePart().Month, static_cast<int>(n));
            else if (n == 3)
                out += ShortMonthNames[datePart().Month - 1];
            else
                out += LongMonthNames[datePart().Month - 1];
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lower == 'y') {
            const size_t n = run('y');
            if (n <= 2)
                AppendPadded(out, datePart().Year % 100, 2);
            else
                AppendPadded(out, datePart().Year, 4);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lower == 'h' || lower == 'n' || lower == 's') {
            const size_t n = run(lower);
            const TTimeParts& t = timePart();
            const int v = lower == 'h' ? t.Hour : lower == 'n' ? t.Minute : t.Second;
            AppendPadded(out, v, n == 1 ? 1 : 2);
            i += n;
            lastWasHour = lower == 'h';
            continue;
        }
        if (lower == 'z') {
            const size_t n = run('z');
            AppendPadded(out, timePart().Millisecond, n == 1 ? 1 : 3);
            i += n;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}
