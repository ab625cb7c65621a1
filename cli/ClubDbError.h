#pragma once
#include <stdexcept>
#include <string>

// A clubdb command that cannot be carried out; the message says what to do about it.
class EClubDbError : public std::runtime_error {
public:
    explicit EClubDbError(const std::string& message) : std::runtime_error(message) {}
};
