#pragma once
#include <string>

// The suite's warning box: caption "Warning", the warning icon and one OK button.
// Returns when the user has closed it.
void ShowWarning(const std::string& message);
