#pragma once
#include <stdexcept>

// An error of the report engine (an unknown field, an unreadable report file); the
// message is meant for the user.
class EReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
