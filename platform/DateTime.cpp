/*
 * Converts between TDateTime day counts and calendar parts through std::chrono civil dates, and
 * formats values with pattern letters. The TDateTimeFormat constructor parses a pattern once into
 * pieces and stores all literal text together in FTexts. It also sets flags telling whether any
 * date or time part occurs. Format then decodes only the parts it needs, walks the pieces, and
 * reads the regional separators on each call. FormatDateTime builds a format for a single use.
 */
#include "DateTime.h"

#include "platform/RegionalSettings.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// Indexed by month minus 1 and by DayOfWeek minus 1.
const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

// Day 0, so 1.0 is 31 December 1899 and 2.0 is 1 January 1900.
std::chrono::sys_days Epoch() {
    return std::chrono::sys_days{std::chrono::year{1899} / std::chrono::December / 30};
}

// Appends value with leading zeros to at least width digits (value is not negative).
void AppendPadded(std::string& out, int value, int width) {
    // Every part but the year and the milliseconds has at most two digits; they are
    // formatted for every row of a report, so those are written directly.
    if (value >= 0 && value < 100 && width <= 2) {
        // Example: 5 with width 1 gives "5", with width 2 "05"; 10 with width 1 gives "10".
        if (value >= 10 || width == 2)
            out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
        return;
    }
    char digits[16];
    // Example: year 33 with width 4 gives "0033"; millisecond 7 with width 3 takes this path and
    // gives "007".
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (end - digits < width)
        out.append(static_cast<size_t>(width - (end - digits)), '0');
    out.append(digits, static_cast<size_t>(end - digits));
}

} // namespace

bool IsLeapYear(int year) {
    // 1900 is not a leap year; 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    // month must be 1 to 12.
    return days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // Short-circuiting makes DaysInMonth run only after month has been checked to be 1 to 12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // Example: 1 January 1900 lies two days after the epoch and gives 2.
    result = static_cast<TDateTime>((std::chrono::sys_days{ymd} - Epoch()).count());
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    // Computed in double, so large arguments cannot overflow int. Example: 18:00 gives 64800000 /
    // 86400000 = 0.75.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

TDateTime DateOf(TDateTime value) {
    // Floor takes negative values to the earlier day: -0.5 gives -1.
    return std::floor(value);
}

TDateParts DecodeDate(TDateTime value) {
    // Floored for the same reason as DateOf, so a negative value decodes to the earlier calendar
    // day.
    const auto days = static_cast<long>(std::floor(value));
    const std::chrono::year_month_day ymd{Epoch() + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TTimeParts DecodeTime(TDateTime value) {
    // Round to the millisecond so that 0.5 s stored as a binary fraction does not read 499 ms.
    const double fraction = value - std::floor(value);
    auto ms = static_cast<long long>(std::llround(fraction * 86400000.0));
    // A fraction that rounds up to a whole day is held at 23:59:59.999, because the date is
    // decoded separately and would not roll over with it.
    if (ms >= 86400000)
        ms = 86399999;
    TTimeParts t;
    // Example: 45296789 ms splits into 789 ms, then 56 s of 45296 s, then 34 min of 754 min, then
    // 12 h, giving 12:34:56.789.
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
    // days % 7 is negative for negative days, and the added 7 makes it non-negative. The extra 6
    // maps day 0 (Saturday) to 6. Example: day -1 gives 12 % 7 = 5, so 6, Friday.
    const long w = ((days % 7) + 7 + 6) % 7; // 0 Sunday
    return static_cast<int>(w) + 1;
}

TDateTimeFormat::TDateTimeFormat(std::string pattern) : FPattern(std::move(pattern)) {
    const std::string& format = FPattern;
    // Makes "m" after an hour mean minutes. Only d, m and y reset it, so the ":" in "hh:mm" keeps
    // it set.
    bool lastWasHour = false;
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        // OR-ing 0x20 lowercases ASCII letters, so "DDdd" counts as a run of 4.
        while (i + n < format.size() && (format[i + n] | 0x20) == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lower = static_cast<char>(c | 0x20);
        // Quoted text is copied without its quotes. An unclosed quote takes the rest of the
        // pattern.
        if (c == '"' || c == '\'') {
            const size_t end = format.find(c, i + 1);
            const size_t stop = end == std::string::npos ? format.size() : end;
            AddText(std::string_view(format).substr(i + 1, stop - i - 1));
            i = stop == format.size() ? stop : stop + 1;
            continue;
        }
        if (c == '/' || c == ':') {
            Add(c == '/' ? TPart::DateSeparator : TPart::TimeSeparator);
            ++i;
            continue;
        }
        if (lower == 'd') {
            const size_t n = run('d');
            // One or two letters give the day number with that width, three give the short name,
            // and four or more the long name.
            Add(n <= 2   ? TPart::Day
                : n == 3 ? TPart::ShortDayName
                         : TPart::LongDayName,
                static_cast<int>(n));
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lower == 'm') {
            const size_t n = run('m');
            // The hour test comes first but covers only runs of one or two, so "hh mmm" still
            // writes a month name.
            Add(lastWasHour && n <= 2 ? TPart::Minute
                : n <= 2              ? TPart::Month
                : n == 3              ? TPart::ShortMonthName
                                      : TPart::LongMonthName,
                static_cast<int>(n));
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lower == 'y') {
            const size_t n = run('y');
            // "yyy" and longer runs write four digits.
            Add(n <= 2 ? TPart::ShortYear : TPart::Year, n <= 2 ? 2 : 4);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lower == 'h' || lower == 'n' || lower == 's') {
            const size_t n = run(lower);
            Add(lower == 'h'   ? TPart::Hour
                : lower == 'n' ? TPart::Minute
                               : TPart::Second,
                n == 1 ? 1 : 2);
            i += n;
            lastWasHour = lower == 'h';
            continue;
        }
        if (lower == 'z') {
            const size_t n = run('z');
            // "zz" pads to 3 like "zzz".
            Add(TPart::Millisecond, n == 1 ? 1 : 3);
            i += n;
            continue;
        }
        // Every other character, digits and spaces included, is copied as it stands.
        AddText(std::string_view(&format[i], 1));
        ++i;
    }
}

void TDateTimeFormat::Add(TPart part, int width) {
    // Start and Size are used only by text pieces.
    FPieces.push_back({part, width, 0, 0});
    switch (part) {
    case TPart::Day:
    case TPart::Month:
    case TPart::ShortMonthName:
    case TPart::LongMonthName:
    case TPart::ShortYear:
    case TPart::Year:
        // These flags let Format skip DecodeDate or DecodeTime. Day names are left out because
        // Format takes them from DayOfWeek of the value.
        FNeedsDate = true;
        break;
    case TPart::Hour:
    case TPart::Minute:
    case TPart::Second:
    case TPart::Millisecond:
        FNeedsTime = true;
        break;
    default:
        break;
    }
}

void TDateTimeFormat::AddText(std::string_view text) {
    // Neighbouring texts are written as one.
    if (!FPieces.empty() && FPieces.back().Part == TPart::Text)
        FPieces.back().Size += text.size();
    else
        FPieces.push_back({TPart::Text, 0, FTexts.size(), text.size()});
    // Pieces refer to offsets into FTexts, not pointers, so the string can grow safely.
    FTexts += text;
}

std::string TDateTimeFormat::Format(TDateTime value) const {
    // Parts that the pattern does not use are left zero.
    const TDateParts date = FNeedsDate ? DecodeDate(value) : TDateParts{};
    const TTimeParts time = FNeedsTime ? DecodeTime(value) : TTimeParts{};
    const TRegionalSettings& regional = Regional();
    std::string out;
    for (const TPiece& piece : FPieces) {
        switch (piece.Part) {
        case TPart::Text:
            out.append(FTexts, piece.Start, piece.Size);
            break;
        case TPart::DateSeparator:
            out += regional.DateSeparator;
            break;
        case TPart::TimeSeparator:
            out += regional.TimeSeparator;
            break;
        case TPart::Day:
            AppendPadded(out, date.Day, piece.Width);
            break;
        case TPart::ShortDayName:
            out += ShortDayNames[DayOfWeek(value) - 1];
            break;
        case TPart::LongDayName:
            out += LongDayNames[DayOfWeek(value) - 1];
            break;
        case TPart::Month:
            AppendPadded(out, date.Month, piece.Width);
            break;
        case TPart::ShortMonthName:
            out += ShortMonthNames[date.Month - 1];
            break;
        case TPart::LongMonthName:
            out += LongMonthNames[date.Month - 1];
            break;
        case TPart::ShortYear:
            // Example: 2024 gives "24"; 2005 gives "05".
            AppendPadded(out, date.Year % 100, piece.Width);
            break;
        case TPart::Year:
            AppendPadded(out, date.Year, piece.Width);
            break;
        case TPart::Hour:
            AppendPadded(out, time.Hour, piece.Width);
            break;
        case TPart::Minute:
            AppendPadded(out, time.Minute, piece.Width);
            break;
        case TPart::Second:
            AppendPadded(out, time.Second, piece.Width);
            break;
        case TPart::Millisecond:
            AppendPadded(out, time.Millisecond, piece.Width);
            break;
        }
    }
    return out;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    // Parses the pattern on every call; a TDateTimeFormat kept by the caller parses it only once.
    return TDateTimeFormat(format).Format(value);
}
