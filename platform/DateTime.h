#pragma once
// Dates are day counts with the time of day as the fraction; day 0 is 30 December 1899.
#include <string>
#include <string_view>
#include <vector>

using TDateTime = double;

struct TDateParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

struct TTimeParts {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// False when the year, month or day do not make a real date (years 1 to 9999).
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
// 1 Sunday, 2 Monday, ..., 7 Saturday.
int DayOfWeek(TDateTime value);
// The whole day of value, time of day dropped (toward the earlier day).
TDateTime DateOf(TDateTime value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Formats with the familiar pattern letters: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz; "m"/"mm" right after an hour means minutes. "/" writes the
// regional date separator and ":" the regional time separator; text in quotes is
// copied as it stands.
std::string FormatDateTime(const std::string& format, TDateTime value);

// A FormatDateTime pattern read once, for formatting many values with it: a report
// formats the date and the time of every row with the same two patterns. The regional
// separators are read when a value is formatted, as FormatDateTime reads them.
class TDateTimeFormat {
public:
    explicit TDateTimeFormat(std::string pattern);
    const std::string& Pattern() const { return FPattern; }
    // Whether the pattern shows any part of the date, or of the time of day.
    bool NeedsDate() const { return FNeedsDate; }
    bool NeedsTime() const { return FNeedsTime; }
    std::string Format(TDateTime value) const;

private:
    enum class TPart : unsigned char {
        Text,
        DateSeparator,
        TimeSeparator,
        Day,
        ShortDayName,
        LongDayName,
        Month,
        ShortMonthName,
        LongMonthName,
        ShortYear,
        Year,
        Hour,
        Minute,
        Second,
        Millisecond
    };
    struct TPiece {
        TPart Part;
        int Width;    // the least number of digits of a number
        size_t Start; // a text's place in FTexts
        size_t Size;
    };
    void Add(TPart part, int width = 0);
    void AddText(std::string_view text);

    std::string FPattern;
    std::string FTexts; // the pattern's literal texts, one after the other
    std::vector<TPiece> FPieces;
    bool FNeedsDate = false;
    bool FNeedsTime = false;
};
