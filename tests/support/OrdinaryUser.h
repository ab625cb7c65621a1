#pragma once
// Runs a check as an ordinary user, as the club's staff run the tool. Folder permissions
// do not bind root, which the tests run as on the build machines: there the check runs
// in a child process that has given up root for the user "nobody". Files the check uses
// must be reachable by that user.
#include <functional>
#include <sys/types.h>

constexpr uid_t NobodyId = 65534;

// Whether the check returned true. Run by the current user when that is not root.
bool RunAsOrdinaryUser(const std::function<bool()>& check);
