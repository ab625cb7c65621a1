#pragma once
#include "platform/DateTime.h"

#include <gtest/gtest.h>

// A calendar date as the day count the code works with; a date that does not exist
// fails the test that asked for it.
inline TDateTime Date(int year, int month, int day) {
    TDateTime result = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, result));
    return result;
}
