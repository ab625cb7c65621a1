#pragma once
// Where a text stands against the x it is placed at: its left edge, its right edge or its
// centre. One type from the report's items through the export filters to the page
// canvas; the values are also the byte the report file stores.
#include <cstdint>

enum class TTextAlignment : std::uint8_t { Left = 0, Right = 1, Center = 2 };
