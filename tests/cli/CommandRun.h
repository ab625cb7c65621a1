/*
 * Runs any command callable with arguments and two output streams in-process, returning its status
 * and captured output.
 */
#pragma once
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// What a command run in-process returned and printed.
struct TCommandRun {
    int Status;
    std::string Out;
    std::string Err;
};

template <typename TCommand>
TCommandRun RunCommand(TCommand command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
}
