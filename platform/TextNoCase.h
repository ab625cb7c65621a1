#pragma once
// Names in the settings files (sections, keys) are compared the way Windows compares
// them: without regard to letter case, in any script.
#include <string_view>

bool SameTextNoCase(std::string_view a, std::string_view b);
