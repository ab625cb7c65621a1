#pragma once
#include <stdexcept>
#include <string>

// Raised by an export filter; the message is shown to the user as it stands.
class EExportError : public std::runtime_error {
public:
    explicit EExportError(const std::string& message) : std::runtime_error(message) {}
};
