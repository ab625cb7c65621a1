#pragma once
#include <stdexcept>
#include <string>

// Every failure of the database engine: unknown aliases, unreadable configuration,
// statements that cannot be run, missing, locked or damaged table files. The message is
// written for the person who has to act on it.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};
