/*
 * Gives the current local moment as a TDateTime, or a moment fixed through SetFixed. Now and Today
 * both read the function-local static in Fixed.
 */
#include "Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {
// A function-local static, so the fixed moment exists on first use from any caller.
std::optional<TDateTime>& Fixed() {
    static std::optional<TDateTime> fixed;
    return fixed;
}
} // namespace

namespace Clock {

TDateTime Now() {
    if (Fixed())
        return *Fixed();
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The milliseconds within the current second, 0 to 999.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    TDateTime date = 0;
    // The local calendar date as a day count; the time of day is added to it as a fraction.
    TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    return date + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms.count()));
}

TDateTime Today() {
    // Floors Now, so a fixed moment also fixes the day.
    return std::floor(Now());
}

void SetFixed(std::optional<TDateTime> moment) {
    Fixed() = moment;
}

} // namespace Clock
