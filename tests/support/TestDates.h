#pragma once
#include "platform/Clock.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

// A calendar date as the day count the code works with; a date that does not exist
// fails the test that asked for it.
inline TDateTime Date(int year, int month, int day) {
    TDateTime result = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, result));
    return result;
}

// The clock fixed at a moment for the length of a scope.
class TFixedClock {
public:
    explicit TFixedClock(TDateTime now) { Clock::SetFixed(now); }
    ~TFixedClock() { Clock::SetFixed(std::nullopt); }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;
};
