#pragma once
#include "DateTime.h"

#include <optional>

// The one source of "today" and "now", replaceable so that date ranges, directory names
// and printed dates can be tested.
namespace Clock {
TDateTime Now();
TDateTime Today();
// Fixes the clock at a moment (tests); std::nullopt returns to the system clock.
void SetFixed(std::optional<TDateTime> moment);
} // namespace Clock
