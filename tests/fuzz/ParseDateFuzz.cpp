// ParseDate reads whatever the user types, under any regional settings: the result is 0
// or a real date at midnight, and a date it reads comes back the same when written in
// the settings' own order with a four-digit year.
#include "FuzzInput.h"
#include "FuzzTargets.h"
#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <cmath>

namespace {

struct TScopedRegional {
    TScopedRegional() : Saved(Regional()) {}
    ~TScopedRegional() {
        Regional() = Saved;
        Clock::SetFixed(std::nullopt);
    }
    TRegionalSettings Saved;
};

} // namespace

void FuzzParseDate(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    const TScopedRegional restore;
    static const char* const formats[] = {"M/d/yyyy", "d/M/yyyy", "yyyy/M/d",
                                          "MM/dd/yy", "dd.MM.yy", "y/M/d"};
    const std::uint8_t choice = in.Byte();
    const char separators[] = {'/', '-', '.'};
    Regional().DateSeparator = separators[choice % 3];
    // Mostly a real format; sometimes any text, which the helpers must survive too.
    Regional().ShortDateFormat = choice & 0x80 ? in.Text(12) : formats[(choice >> 2) % 6];
    TDateTime today = 0;
    TryEncodeDate(static_cast<int>(in.Int(1, 9999)), 1 + in.Byte() % 12, 1 + in.Byte() % 28, today);
    Clock::SetFixed(today);
    const std::string text = in.Rest();

    const TDateTime date = ParseDate(text);
    if (date == 0)
        return;
    FuzzCheck(date == std::floor(date), "a date was read with a time of day: " + text);
    const TDateParts parts = DecodeDate(date);
    TDateTime again = 0;
    FuzzCheck(TryEncodeDate(parts.Year, parts.Month, parts.Day, again) && again == date,
              "a date was read that does not exist: " + text);

    const std::string& format = Regional().ShortDateFormat;
    const size_t lead = format.find_first_of("dDmMyY");
    const char order =
        lead == std::string::npos ? 'M' : static_cast<char>(std::toupper(format[lead]));
    const std::string written = FormatDateTime(order == 'D'   ? "d/m/yyyy"
                                               : order == 'Y' ? "yyyy/m/d"
                                                              : "m/d/yyyy",
                                               date);
    if (std::toupper(static_cast<unsigned char>(format.empty() ? 0 : format[0])) == order)
        FuzzCheck(ParseDate(written) == date, "\"" + text + "\" was read as a date that \"" +
                                                  written + "\" does not give again");
}
