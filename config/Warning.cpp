/*
 * Shows the suite's warning through the platform's box and waits for it.
 */
#include "Warning.h"

#include "platform/UserInterface.h"

void ShowWarning(const std::string& message) {
    UI().ShowBox(TBoxKind::Warning, "Warning", message);
}
