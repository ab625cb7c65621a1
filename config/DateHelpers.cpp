#include "DateHelpers.h"

#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

namespace {

enum class TDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of the date's parts is that of the first of the letters D, M and Y in the
// short date format; month/day/year when it holds none.
TDateOrder DateOrderOf(const std::string& format) {
    for (const char c : format) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'D':
            return TDateOrder::DayMonthYear;
        case 'M':
            return TDateOrder::MonthDayYear;
        case 'Y':
            return TDateOrder::YearMonthDay;
        }
    }
    return TDateOrder::MonthDayYear;
}

int CurrentYear() {
    return DecodeDate(Clock::Today()).Year;
}

int WindowedYear(int twoDigits) {
    return twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits;
}

struct TNumber {
    int Value = 0;
    int Digits = 0;
};

// Two or three numbers separated by the date separator, blanks allowed around them.
std::optional<std::vector<TNumber>> ScanNumbers(const std::string& text, char separator) {
    std::vector<TNumber> numbers;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    while (true) {
        skipBlanks();
        TNumber number;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Cap the value: anything this long is no date part anyway.
            if (number.Value < 100000)
                number.Value = number.Value * 10 + (text[i] - '0');
            ++number.Digits;
            ++i;
        }
        if (number.Digits == 0)
            return std::nullopt;
        numbers.push_back(number);
        skipBlanks();
        if (i == text.size())
            break;
        if (text[i] != separator || numbers.size() == 3)
            return std::nullopt;
        ++i;
    }
    if (numbers.size() < 2)
        return std::nullopt;
    return numbers;
}

// The locale-aware conversion: the parts in the format's order, the current year when
// the text has only month and day.
std::optional<TDateParts> ConvertShortDate(const std::string& text) {
    const TRegionalSettings& regional = Regional();
    const auto numbers = ScanNumbers(text, regional.DateSeparator);
    if (!numbers)
        return std::nullopt;
    const TDateOrder order = DateOrderOf(regional.ShortDateFormat);
    TDateParts parts;
    if (numbers->size() == 2) {
        parts.Year = CurrentYear();
        const bool dayFirst = order == TDateOrder::DayMonthYear;
        parts.Day = (*numbers)[dayFirst ? 0 : 1].Value;
        parts.Month = (*numbers)[dayFirst ? 1 : 0].Value;
    } else {
        TNumber year;
        switch (order) {
        case TDateOrder::DayMonthYear:
            parts.Day = (*numbers)[0].Value;
            parts.Month = (*numbers)[1].Value;
            year = (*numbers)[2];
            break;
        case TDateOrder::MonthDayYear:
            parts.Month = (*numbers)[0].Value;
            parts.Day = (*numbers)[1].Value;
            year = (*numbers)[2];
            break;
        case TDateOrder::YearMonthDay:
            year = (*numbers)[0];
            parts.Month = (*numbers)[1].Value;
            parts.Day = (*numbers)[2].Value;
            break;
        }
        parts.Year = year.Digits <= 2 ? WindowedYear(year.Value) : year.Value;
    }
    TDateTime check = 0;
    if (!TryEncodeDate(parts.Year, parts.Month, parts.Day, check))
        return std::nullopt;
    return parts;
}

std::string TrimControlAndBlanks(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

// The year as the text itself writes it, found by the separators' positions; the
// current year when the text leaves it out, empty when the format's order is unknown.
std::string YearPartOf(const std::string& text) {
    const TRegionalSettings& regional = Regional();
    const char separator = regional.DateSeparator;
    const char lead = regional.ShortDateFormat.empty()
                          ? '\0'
                          : static_cast<char>(std::toupper(
                                static_cast<unsigned char>(regional.ShortDateFormat[0])));
    const size_t first = text.find(separator);
    const size_t second = first == std::string::npos ? first : text.find(separator, first + 1);
    if (lead == 'D' || lead == 'M') {
        if (second == std::string::npos)
            return std::to_string(CurrentYear());
        return TrimControlAndBlanks(text.substr(second + 1, 4));
    }
    if (lead == 'Y') {
        if (second == std::string::npos)
            return std::to_string(CurrentYear());
        return TrimControlAndBlanks(text.substr(0, first));
    }
    return {};
}

std::optional<int> DigitsValue(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

TDateTime ParseDate(const std::string& text) {
    std::optional<TDateParts> parts = ConvertShortDate(text);
    if (!parts)
        return 0;
    // The conversion's own century rule is not the suite's: a year written with one or
    // two digits is placed by the suite's fixed window instead.
    const std::string yearPart = YearPartOf(text);
    if (yearPart.size() <= 2) {
        const std::optional<int> n = DigitsValue(yearPart);
        if (!n)
            return 0;
        parts->Year = WindowedYear(*n);
    }
    TDateTime result = 0;
    if (!TryEncodeDate(parts->Year, parts->Month, parts->Day, result))
        return 0;
    return result;
}

TDateTime ParseIsoDate(const std::string& text) {
    constexpr std::string_view shape = "dddd-dd-dd";
    if (text.size() != shape.size())
        return 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i]));
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return 0;
    }
    TDateTime result = 0;
    if (!TryEncodeDate(*DigitsValue(text.substr(0, 4)), *DigitsValue(text.substr(5, 2)),
                       *DigitsValue(text.substr(8, 2)), result))
        return 0;
    return result;
}

TDateTime StartOfWeek(TDateTime date) {
    const int weekday = DayOfWeek(date);
    return weekday == 1 ? date - 6 : date - (weekday - 2);
}

TDateTime EndOfWeek(TDateTime date) {
    const int weekday = DayOfWeek(date);
    return weekday == 1 ? date : date + (8 - weekday);
}

TDateTime StartOfMonth(TDateTime date) {
    const TDateParts parts = DecodeDate(date);
    TDateTime result = 0;
    TryEncodeDate(parts.Year, parts.Month, 1, result);
    return result;
}

TDateTime EndOfMonth(TDateTime date) {
    const TDateParts parts = DecodeDate(date);
    TDateTime result = 0;
    TryEncodeDate(parts.Year, parts.Month, DaysInMonth(parts.Year, parts.Month), result);
    return result;
}

TDateTime SameDayLastMonth(TDateTime date) {
    const TDateParts parts = DecodeDate(date);
    const int year = parts.Month == 1 ? parts.Year - 1 : parts.Year;
    const int month = parts.Month == 1 ? 12 : parts.Month - 1;
    // A day the shorter month lacks moves back to that month's last day.
    const int day = std::min(parts.Day, DaysInMonth(year, month));
    TDateTime result = 0;
    TryEncodeDate(year, month, day, result);
    return result;
}
