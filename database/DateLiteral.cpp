/*
 * Parses date literals with a small cursor over the text. TryParseDateLiteral reads month, day and
 * a four-digit year sharing one separator, and checks that the date exists with TryEncodeDate. It
 * then hands any rest to ReadTime and fails unless only blanks follow. The result is written only
 * when the whole text parses.
 */
#include "DateLiteral.h"

#include "database/NoCase.h"

namespace {

class TReader {
public:
    explicit TReader(std::string_view text) : FText(text) {}

    bool AtEnd() const { return FPos == FText.size(); }
    // Returning '\0' at the end lets every digit and separator test fail there without a bounds
    // check.
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
    void Skip() { ++FPos; }
    void SkipBlanks() {
        while (Peek() == ' ' || Peek() == '\t')
            ++FPos;
    }

    // Reads minDigits to maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value) {
        int digits = 0;
        value = 0;
        while (digits < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (Peek() - '0');
            ++FPos;
            ++digits;
        }
        // A digit left over fails the read rather than starting the next field, so "123" in a
        // two-digit field is refused.
        return digits >= minDigits && !(Peek() >= '0' && Peek() <= '9');
    }

    bool Word(std::string_view word) {
        // substr stops at the end of the text, so a remainder shorter than the word simply fails
        // to match.
        if (!SameNoCase(FText.substr(FPos, word.size()), word))
            return false;
        FPos += word.size();
        return true;
    }

private:
    std::string_view FText;
    size_t FPos = 0;
};

bool ReadTime(TReader& in, TDateTime& time) {
    int hour = 0, minute = 0, second = 0;
    if (!in.Number(1, 2, hour))
        return false;
    const char separator = in.Peek();
    if (separator != ':' && separator != '.')
        return false;
    in.Skip();
    if (!in.Number(2, 2, minute))
        return false;
    // Seconds must use the minutes' separator: "9.05.30" reads, while "9:05.30" leaves ".30"
    // unread and fails.
    if (in.Peek() == separator) {
        in.Skip();
        if (!in.Number(2, 2, second))
            return false;
    }
    in.SkipBlanks();
    const bool morning = in.Word("AM");
    const bool afternoon = !morning && in.Word("PM");
    if (morning || afternoon) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    time = EncodeTime(hour, minute, second);
    return true;
}

} // namespace

bool TryParseDateLiteral(std::string_view text, TDateTime& value) {
    TReader in(text);
    in.SkipBlanks();
    int month = 0, day = 0, year = 0;
    if (!in.Number(1, 2, month))
        return false;
    const char separator = in.Peek();
    if (separator != '/' && separator != '-' && separator != '.')
        return false;
    in.Skip();
    if (!in.Number(1, 2, day) || in.Peek() != separator)
        return false;
    in.Skip();
    if (!in.Number(4, 4, year))
        return false;
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        return false;
    in.SkipBlanks();
    TDateTime time = 0;
    // A date with nothing after it keeps time at 0, midnight.
    if (!in.AtEnd() && !ReadTime(in, time))
        return false;
    in.SkipBlanks();
    if (!in.AtEnd())
        return false;
    value = date + time;
    return true;
}
